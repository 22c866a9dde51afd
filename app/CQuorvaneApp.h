// CQuorvaneApp: the application. Its one global object theApp registers the single-document
// template that ties the simulation document, the main frame and the simulation view to the main
// resource, processes the command line and shows the main window maximized; --export-png
// writes a scene's picture instead, without any window. Every message passes
// the splash window's filter first. It answers File New, File Open, the examples, Copy, Paste
// and the about command.
// Interface thread only.
#pragma once

#include "app/ExampleScenes.h"
#include "platform/ui/CWinApp.h"

#include <vector>

class CQuorvaneDoc;

class CQuorvaneApp : public CWinApp {
public:
    CQuorvaneApp();

    // Installs the resource catalogue, before the toolkit starts; InitInstance relies on it.
    BOOL InitApplication() override;
    BOOL InitInstance() override;
    std::string GetUsageText() const override;
    // --export-png ESCENA SALIDA.png (or --export-png=ESCENA SALIDA.png) and no other argument:
    // writes the scene's picture without opening a window, exit code 0. A missing or extra
    // argument: the usage text on standard error, exit code 2. An output that is the scene
    // itself, has another extension than .png (".png" is added to a name without one) or is an
    // existing file that is neither a PNG picture nor empty, or a scene that cannot be opened:
    // the message on standard error, exit code 1, nothing written.
    bool RunWindowlessCommand(const std::vector<std::string>& arguments, int& exitCode) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // Shows the about box modally.
    void OnAppAbout();

    // Puts on the clipboard the scene's picture, as --export-png draws it, and the scene as a
    // scene file's text (under the scene's media type and as plain text).
    void OnEditCopy();
    // Whether the clipboard holds a scene: text under the scene's media type, or plain text
    // that starts as a scene file does.
    static bool ClipboardHoldsScene();
    // Asks whether to save the changes (Cancelar stops), then opens the clipboard's scene as a
    // new untitled scene; a damaged scene is refused as a damaged file is, and changes nothing.
    void OnEditPaste();

    // The examples Archivo > Ejemplos lists (folder: where they are; empty: none), put into the
    // menu of the main frame when there is one.
    void SetExampleScenes(const std::string& folder);
    const std::vector<CExampleScene>& GetExampleScenes() const { return m_examples; }
    // Asks whether to save the changes (Cancelar stops), then opens example index as an
    // untitled copy, which Save never writes back.
    void OpenExampleScene(std::size_t index);

private:
    // The document of the main window, or null before it exists.
    CQuorvaneDoc* CurrentDocument() const;

    std::vector<CExampleScene> m_examples;
};

extern CQuorvaneApp theApp;
