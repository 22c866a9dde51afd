#include "platform/core/CDocument.h"

#include "platform/core/AfxHooks.h"
#include "platform/core/StandardIds.h"

#include <filesystem>
#include <fstream>

CDocument::CDocument() : m_title(UntitledName()) {
    AddCommand(ID_FILE_SAVE, [this] { DoFileSave(); });
    AddCommand(ID_FILE_SAVE_AS, [this] { DoSave(std::string()); });
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_pathName.clear();
    SetTitle(UntitledName());
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        AfxMessageBox("No se puede abrir «" + path + "»: es una carpeta, no un archivo.",
                      MB_ICONEXCLAMATION);
        return FALSE;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        AfxMessageBox("No se puede abrir el archivo «" + path +
                          "»: no existe o no se tiene permiso para leerlo.",
                      MB_ICONEXCLAMATION);
        return FALSE;
    }
    DeleteContents();
    CArchive ar(in);
    Serialize(ar);
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        AfxMessageBox("No se puede guardar en «" + path + "»: es una carpeta.", MB_ICONEXCLAMATION);
        return FALSE;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        AfxMessageBox("No se puede guardar el archivo «" + path +
                          "»: la carpeta no existe o no se tiene permiso para escribir en ella.",
                      MB_ICONEXCLAMATION);
        return FALSE;
    }
    CArchive ar(out);
    Serialize(ar);
    out.close();
    if (!out) {
        AfxMessageBox("No se pudo terminar de escribir el archivo «" + path + "».",
                      MB_ICONEXCLAMATION);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::SetPathName(const std::string& path, BOOL addToRecentList) {
    m_pathName = path;
    SetTitle(std::filesystem::path(path).filename().string());
    if (addToRecentList)
        AfxAddToRecentFileList(path);
}

void CDocument::SetTitle(const std::string& title) {
    m_title = title;
    if (m_titleChanged)
        m_titleChanged();
}

BOOL CDocument::DoFileSave() {
    if (m_pathName.empty())
        return DoSave(std::string());
    return DoSave(m_pathName);
}

BOOL CDocument::DoSave(const std::string& path) {
    std::string target = path;
    if (target.empty()) {
        target = m_pathName.empty() ? m_title : m_pathName;
        if (!AfxPromptForFileName(false, target))
            return FALSE;
    }
    if (!OnSaveDocument(target))
        return FALSE;
    SetPathName(target);
    return TRUE;
}
