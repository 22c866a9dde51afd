// CQuorvaneApp: the application. Its one global object theApp registers the single-document
// template that ties the simulation document, the main frame and the simulation view to the main
// resource, processes the command line and shows the main window maximized; --export-png
// writes a scene's picture instead, without any window. Every message passes
// the splash window's filter first. It answers File New, File Open and the about command.
// Interface thread only.
#pragma once

#include "platform/ui/CWinApp.h"

class CQuorvaneApp : public CWinApp {
public:
    CQuorvaneApp();

    // Installs the resource catalogue, before the toolkit starts.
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
};

extern CQuorvaneApp theApp;
