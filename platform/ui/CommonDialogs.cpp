#include "platform/ui/CommonDialogs.h"

#include "platform/core/AfxHooks.h"
#include "platform/ui/CSingleDocTemplate.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CWndImpl.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <filesystem>

namespace {

QWidget* MainWidget() {
    CWnd* main = AfxGetMainWnd();
    return main && main->GetImpl() ? main->GetImpl()->widget.data() : nullptr;
}

// The file dialog's entries as Qt's file model gives them, but for the size and date columns,
// which the model writes in the system's locale ("18 Dec 2025 08:40:58" under LANG=C, "12/18/25
// 8:40 AM" under en_US): here they are written in the default locale, which the toolkit
// application sets to Spanish ("18/12/25 8:40", "1,2 KiB"). Sorting stays the model's own, by
// the real sizes and times.
class CFileColumnsInProgramLocale : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        // The file model's columns: name, size, type, date of the last change.
        constexpr int kSizeColumn = 1, kDateColumn = 3;
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role == Qt::DisplayRole && files != nullptr && index.isValid()) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == kSizeColumn && !files->isDir(source))
                return QLocale().formattedDataSize(files->size(source));
            if (index.column() == kDateColumn)
                return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

int AfxToolkitMessageBox(const std::string& text, UINT type) {
    QString title = AfxGetApp() ? QString::fromStdString(AfxGetApp()->GetAppName()) : QString();
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    if ((type & 0xF0) == MB_ICONERROR)
        icon = QMessageBox::Critical;
    else if ((type & 0xF0) == MB_ICONEXCLAMATION)
        icon = QMessageBox::Warning;
    QMessageBox box(icon, title, QString::fromStdString(text), QMessageBox::NoButton, MainWidget());
    if ((type & MB_TYPEMASK) == MB_YESNOCANCEL) {
        box.addButton(QMessageBox::Yes)->setText(QStringLiteral("&Sí"));
        box.addButton(QMessageBox::No)->setText(QStringLiteral("&No"));
        box.addButton(QMessageBox::Cancel)->setText(QStringLiteral("Cancelar"));
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        default:
            return IDCANCEL;
        }
    }
    box.addButton(QMessageBox::Ok)->setText(QStringLiteral("Aceptar"));
    box.exec();
    return IDOK;
}

bool AfxToolkitPromptForFileName(bool open, std::string& path) {
    std::string filterName;
    std::string extension;
    if (CWinApp* app = AfxGetApp(); app && app->GetDocTemplate()) {
        filterName = app->GetDocTemplate()->GetDocString(CSingleDocTemplate::filterName);
        extension = app->GetDocTemplate()->GetDocString(CSingleDocTemplate::filterExt);
    }
    QStringList filters;
    if (!filterName.empty())
        filters << QString::fromStdString(filterName);
    filters << QStringLiteral("Todos los archivos (*)");

    QFileDialog dialog(MainWidget(),
                       open ? QStringLiteral("Abrir") : QStringLiteral("Guardar como"),
                       QString::fromStdString(path));
    dialog.setProxyModel(new CFileColumnsInProgramLocale(&dialog));
    dialog.setNameFilters(filters);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!open && extension.size() > 1)
        dialog.setDefaultSuffix(QString::fromStdString(extension.substr(1)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    std::string chosen = dialog.selectedFiles().constFirst().toStdString();
    if (chosen.empty())
        return false;
    // Whatever dialog the desktop supplied: a name without an extension gets the document's.
    if (!open && !extension.empty() && std::filesystem::path(chosen).extension().empty())
        chosen += extension;
    path = chosen;
    return true;
}
