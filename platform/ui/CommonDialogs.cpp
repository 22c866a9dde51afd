#include "platform/ui/CommonDialogs.h"

#include "platform/core/AfxHooks.h"
#include "platform/ui/CSingleDocTemplate.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CWndImpl.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <filesystem>

namespace {

QWidget* MainWidget() {
    CWnd* main = AfxGetMainWnd();
    return main && main->GetImpl() ? main->GetImpl()->widget.data() : nullptr;
}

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
