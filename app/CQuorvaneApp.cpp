#include "app/CQuorvaneApp.h"

#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "model/CQuorvaneDoc.h"
#include "platform/core/StandardIds.h"
#include "platform/ui/CSingleDocTemplate.h"
#include "platform/ui/LayoutReport.h"
#include "platform/ui/VirtualKeys.h"
#include "resources/QuorvaneResources.h"
#include "resources/Resource.h"
#include "splash/CSplashWnd.h"
#include "view/CQuorvaneView.h"
#include "view/PlanePicture.h"

#include <cstdio>

CQuorvaneApp theApp;

CQuorvaneApp::CQuorvaneApp() {
    SetAppID("Quorvane.AppID.NoVersion");
    // The id of the installed desktop entry, metainfo and icons (set by the build).
    SetDesktopFileName(QUORVANE_APP_ID);
    AddCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    AddCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    AddCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
}

BOOL CQuorvaneApp::InitApplication() {
    InstallQuorvaneResources();
    return TRUE;
}

std::string CQuorvaneApp::GetUsageText() const {
    return "Uso: quorvane [opciones] [archivo]\n"
           "     quorvane --export-png ESCENA SALIDA.png\n"
           "Simulador electrostático: cargas fijas, campo, voltaje en color, líneas\n"
           "equipotenciales y una carga móvil con peso.\n"
           "\n"
           "  archivo              abre ese documento al empezar\n"
           "  --export-png ESCENA SALIDA.png\n"
           "                       escribe la imagen del plano de la escena (1400 x 1400\n"
           "                       píxeles) en SALIDA.png sin abrir ninguna ventana\n"
           "  --help               muestra esta ayuda y termina\n"
           "  --version            muestra la versión y termina\n"
           "  --                   lo que sigue es el nombre de un archivo\n"
           "\n"
           "Las opciones de Qt (-style, -platform, -display, -geometry...) se aceptan como\n"
           "en cualquier programa Qt.\n";
}

bool CQuorvaneApp::RunWindowlessCommand(const std::vector<std::string>& arguments, int& exitCode) {
    for (std::size_t i = 1; i < arguments.size() && arguments[i] != "--"; ++i) {
        if (arguments[i] != "--export-png")
            continue;
        if (i + 2 >= arguments.size()) {
            std::fputs("quorvane: --export-png necesita una escena y el archivo PNG que se "
                       "escribe: quorvane --export-png ESCENA SALIDA.png\n",
                       stderr);
            exitCode = 2;
            return true;
        }
        exitCode = ExportScenePicture(arguments[i + 1], arguments[i + 2]) ? 0 : 1;
        return true;
    }
    return false;
}

BOOL CQuorvaneApp::InitInstance() {
    // Menus, strings, pictures and dialog templates must be in place before any window exists.
    InstallQuorvaneResources();

    CWinApp::InitInstance();
    EnableTaskbarInteraction(FALSE);
    SetRegistryKey("Aplicaciones generadas con el Asistente para aplicaciones local");
    LoadStdProfileSettings(4);

    CSingleDocTemplate* docTemplate =
        CSingleDocTemplate::Create<CQuorvaneDoc, CMainFrame, CQuorvaneView>(IDR_MAINFRAME);
    if (docTemplate == nullptr)
        return FALSE;
    AddDocTemplate(docTemplate);

    // A plain start creates the first, untitled document; a file name opens it instead. A file
    // that cannot be opened has been reported already and ends the program.
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;

    m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
    m_pMainWnd->UpdateWindow();
    if (auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd))
        AfxScheduleLayoutReport(&frame->GetToolBar(), frame->GetActiveView());
    return TRUE;
}

BOOL CQuorvaneApp::PreTranslateMessage(MSG* msg) {
    if (CSplashWnd::PreTranslateAppMessage(msg))
        return TRUE;
    return CWinApp::PreTranslateMessage(msg);
}

void CQuorvaneApp::OnAppAbout() {
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
