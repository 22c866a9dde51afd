// The toolkit's own words (the file dialog's, the standard buttons') in Spanish whatever the
// locale the program starts under: the toolkit application installs Qt's Spanish catalogue and
// the words that catalogue lacks, and makes Spanish the default locale, in which the file dialog
// writes its entries' types, sizes and dates. CTest runs these tests under its caller's locale
// and again under LANG=C, es_ES.UTF-8 and en_US.UTF-8.
#include "ScratchFolder.h"
#include "platform/ui/CommonDialogs.h"

#include <QAbstractFileIconProvider>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

QString WithoutMnemonic(QString text) {
    return text.remove(QLatin1Char('&'));
}

TEST(ToolkitWords, TheFileDialogsTypeColumnIsSpanish) {
    const ScratchFolder folder("palabras");
    // The file dialog's type column is the icon provider's type of each entry.
    QAbstractFileIconProvider provider;
    EXPECT_EQ(
        provider.type(QFileInfo(QString::fromStdString(folder.Path().string()))).toStdString(),
        "Carpeta");
}

TEST(ToolkitWords, StandardButtonsAreSpanish) {
    const struct {
        QDialogButtonBox::StandardButton button;
        const char* spanish;
    } kButtons[] = {
        {QDialogButtonBox::Ok, "Aceptar"},   {QDialogButtonBox::Cancel, "Cancelar"},
        {QDialogButtonBox::Open, "Abrir"},   {QDialogButtonBox::Save, "Guardar"},
        {QDialogButtonBox::Yes, "Sí"},       {QDialogButtonBox::No, "No"},
        {QDialogButtonBox::Close, "Cerrar"},
    };
    for (const auto& [button, spanish] : kButtons) {
        QDialogButtonBox box(button);
        ASSERT_NE(box.button(button), nullptr);
        EXPECT_EQ(WithoutMnemonic(box.button(button)->text()).toStdString(), spanish);
    }
}

// What the program's file dialog shows the user: every text of its window (title, labels,
// buttons and their tips, column headers, file types offered, the items of its menus, the
// sidebar's places) but the names of files and folders, and each entry's size, type and date.
struct FileDialogView {
    std::vector<std::string> texts;
    std::map<std::string, std::vector<std::string>> entries; // name -> size, type, date
};

// Opens the program's Abrir (open) or Guardar como dialog on the folder, waits until it lists
// its entries with their types, reads what it shows and cancels it.
FileDialogView ShowFileDialog(bool open, const QString& folder, int entries) {
    FileDialogView view;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        auto* detail = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        const QAbstractItemModel* model = detail->model();
        const QModelIndex root = detail->rootIndex();
        // The model reads the folder, then each entry's type, in a thread of its own.
        constexpr int kTypeColumn = 2;
        bool listed = model->rowCount(root) == entries;
        for (int row = 0; listed && row < entries; ++row)
            listed = !model->index(row, kTypeColumn, root).data().toString().isEmpty();
        if (!listed && clock.elapsed() < 10000)
            return;
        poll.stop();
        auto add = [&](const QString& text) {
            if (!text.isEmpty())
                view.texts.push_back(text.toStdString());
        };
        add(dialog->windowTitle());
        for (int column = 0; column < model->columnCount(root); ++column)
            add(model->headerData(column, Qt::Horizontal).toString());
        for (int row = 0; row < model->rowCount(root); ++row) {
            std::vector<std::string>& shown =
                view.entries[model->index(row, 0, root).data().toString().toStdString()];
            for (int column = 1; column < model->columnCount(root); ++column) {
                shown.push_back(model->index(row, column, root).data().toString().toStdString());
                add(QString::fromStdString(shown.back()));
            }
        }
        for (QWidget* widget : dialog->findChildren<QWidget*>()) {
            add(widget->toolTip());
            add(widget->accessibleName());
            if (auto* label = qobject_cast<QLabel*>(widget))
                add(label->text());
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                add(button->text());
            // The folder combo box lists the path of the folder shown.
            auto* combo = qobject_cast<QComboBox*>(widget);
            for (int i = 0; combo && widget->objectName() != QLatin1String("lookInCombo") &&
                            i < combo->count();
                 ++i)
                add(combo->itemText(i));
        }
        // The sidebar's places: a folder's name (with its path as tip) is not a word.
        if (auto* sidebar = dialog->findChild<QListView*>(QStringLiteral("sidebar")))
            for (int row = 0; row < sidebar->model()->rowCount(); ++row) {
                const QModelIndex place = sidebar->model()->index(row, 0);
                if (place.data(Qt::ToolTipRole).toString().isEmpty())
                    add(place.data().toString());
            }
        for (const QAction* action : dialog->findChildren<QAction*>())
            add(action->text());
        dialog->reject();
    });
    poll.start(10);
    std::string path = folder.toStdString() + "/";
    AfxToolkitPromptForFileName(open, path);
    return view;
}

// The words Qt's file dialog and the MIME database show in English when Spanish is missing: the
// dialog's own texts, file types, month names and the 12-hour clock's marks.
const std::set<std::string>& EnglishWords() {
    static const std::set<std::string> words = {
        "look",    "in",        "file",     "files",  "name",   "size",    "type",
        "date",    "of",        "open",     "save",   "cancel", "back",    "forward",
        "parent",  "directory", "create",   "new",    "folder", "list",    "view",
        "detail",  "modified",  "computer", "rename", "delete", "show",    "hidden",
        "sidebar", "document",  "plain",    "text",   "image",  "unknown", "scene",
        "jan",     "feb",       "mar",      "apr",    "may",    "jun",     "jul",
        "aug",     "sep",       "oct",      "nov",    "dec",    "am",      "pm"};
    return words;
}

// The words of a text, lower-cased: runs of letters, the accented ones included.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words(1);
    for (unsigned char c : text) {
        if (std::isalpha(c) || c >= 0x80)
            words.back() += static_cast<char>(std::tolower(c));
        else if (!words.back().empty())
            words.emplace_back();
    }
    if (words.back().empty())
        words.pop_back();
    return words;
}

// Abrir and Guardar como on a folder with a scene, a subfolder, a text and a picture: no English
// word anywhere, the types as the Spanish MIME database names them, and the dates written the
// Spanish way, in digits only (under LANG=C Qt writes "18 Dec 2025 08:40:58", under en_US
// "12/18/25 8:40 AM").
TEST(ToolkitWords, TheFileDialogsShowNoEnglishWord) {
    const ScratchFolder folder("dialogo");
    const QString folderPath = QString::fromStdString(folder.Path().string());
    const QDir dir(folderPath);
    ASSERT_TRUE(dir.mkdir(QStringLiteral("sub")));
    auto write = [&](const char* name, const char* text) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::WriteOnly) && file.write(text) == qint64(qstrlen(text));
    };
    ASSERT_TRUE(write("dipolo.qvn", "quorvane-escena 1\ncarga 4000 5000 + 1\nfin\n"));
    ASSERT_TRUE(write("notas.txt", "hola\n"));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("imagen.png"))));

    for (bool open : {true, false}) {
        SCOPED_TRACE(open ? "Abrir" : "Guardar como");
        const FileDialogView view = ShowFileDialog(open, folderPath, 4);
        ASSERT_EQ(view.entries.size(), 4u);
        for (const std::string& text : view.texts)
            for (const std::string& word : Words(text))
                EXPECT_EQ(EnglishWords().count(word), 0u)
                    << "\"" << word << "\" in \"" << text << "\"";
        EXPECT_EQ(view.entries.at("sub").at(1), "Carpeta");
        EXPECT_EQ(view.entries.at("notas.txt").at(1), "documento de texto sencillo");
        EXPECT_EQ(view.entries.at("imagen.png").at(1), "imagen PNG");
        // A scene is a text file, or a scene where the package's MIME type is installed.
        const std::string scene = view.entries.at("dipolo.qvn").at(1);
        EXPECT_TRUE(scene == "documento de texto sencillo" || scene == "Escena de Quorvane")
            << scene;
        EXPECT_EQ(view.entries.at("notas.txt").at(0), "5 bytes");
        for (const auto& [name, shown] : view.entries)
            EXPECT_TRUE(Words(shown.at(2)).empty()) << name << ": " << shown.at(2);
    }
}

} // namespace
