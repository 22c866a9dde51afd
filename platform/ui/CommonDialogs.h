// The toolkit's message box and file dialogs behind AfxMessageBox and AfxPromptForFileName.
// AfxWinMain installs them; interface tests may install them too, to drive the real dialogs.
// Interface thread only.
#pragma once

#include "platform/core/Types.h"

#include <string>

// A modal message box over the main window with the application's name as its caption. MB_OK
// shows "Aceptar" and returns IDOK; MB_YESNOCANCEL shows "Sí", "No" and "Cancelar" (Sí the
// default, Escape and closing the box mean Cancelar) and returns IDYES, IDNO or IDCANCEL.
int AfxToolkitMessageBox(const std::string& text, UINT type);

// The Open (open true) or Save As dialog. Both offer the document template's filter ("Escenas de
// Quorvane (*.qvn)") first and "Todos los archivos (*)" second, so Open accepts any name. Save As
// adds the template's extension to a chosen name that has none. path: the name to start from,
// then the chosen one. Returns false when cancelled.
bool AfxToolkitPromptForFileName(bool open, std::string& path);
