#include "app/CQuorvaneApp.h"

#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "model/CQuorvaneDoc.h"
#include "model/SceneFile.h"
#include "platform/core/AfxHooks.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/StandardIds.h"
#include "platform/core/TextEscape.h"
#include "platform/gdi/CBitmap.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CSingleDocTemplate.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/LayoutReport.h"
#include "platform/ui/VirtualKeys.h"
#include "resources/QuorvaneResources.h"
#include "resources/Resource.h"
#include "splash/CSplashWnd.h"
#include "view/CQuorvaneView.h"
#include "view/PlanePicture.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

CQuorvaneApp theApp;

namespace {

constexpr std::string_view kExportOption = "--export-png";
constexpr std::string_view kPlainTextType = "text/plain";
constexpr std::string_view kPngExtension = ".png";
constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

// Exit code of a command line that does not have the form its command needs.
constexpr int kUsageExitCode = 2;

bool IsExportOption(std::string_view arg) {
    return arg == kExportOption ||
           (arg.starts_with(kExportOption) && arg[kExportOption.size()] == '=');
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The name the picture is written to: the name given, with ".png" added when its file name has
// no extension at all (and it is not a folder, which the export refuses as such).
std::string PictureName(const std::string& output) {
    const std::filesystem::path path(output);
    std::error_code ec;
    if (!path.has_filename() || path.has_extension() ||
        Lower(path.filename().string()) == kPngExtension || std::filesystem::is_directory(path, ec))
        return output;
    return output + std::string(kPngExtension);
}

// Why the picture may not be written to output (the name PictureName gives), or an empty string.
// It is never the scene itself, however named (the same file through a symbolic or a hard link
// is the same device and inode); its name ends in .png, in any case; and a file already there is
// replaced only when it is a PNG picture (its first bytes are the PNG signature) or empty (as a
// script's fresh temporary file is), so that a mistyped name never destroys a scene or a
// document.
std::string OutputProblem(const std::string& scene, const std::string& output) {
    struct stat sceneStat {};
    struct stat outputStat {};
    const bool outputExists = ::stat(output.c_str(), &outputStat) == 0;
    if (outputExists && ::stat(scene.c_str(), &sceneStat) == 0 &&
        sceneStat.st_dev == outputStat.st_dev && sceneStat.st_ino == outputStat.st_ino)
        return "es el mismo archivo que la escena que se lee";
    const std::filesystem::path path(output);
    if (path.has_extension() && !Lower(path.filename().string()).ends_with(kPngExtension))
        return "la imagen se escribe en formato PNG y el nombre acaba en «" +
               AfxEscapeText(path.extension().string()) + "»; use la extensión .png";
    if (!outputExists || S_ISDIR(outputStat.st_mode))
        return {}; // a folder is refused by the export itself
    if (!S_ISREG(outputStat.st_mode))
        return "ya existe y no es una imagen PNG; no se sobrescribe";
    if (outputStat.st_size == 0)
        return {}; // nothing in it to lose
    const int fd = ::open(output.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return "ya existe y no se puede comprobar que sea una imagen PNG: " +
               AfxSystemErrorReason(errno, false);
    char head[kPngSignature.size()] = {};
    ssize_t got = 0;
    do
        got = ::read(fd, head, sizeof head);
    while (got < 0 && errno == EINTR);
    ::close(fd);
    if (got != static_cast<ssize_t>(sizeof head) ||
        std::string_view(head, sizeof head) != kPngSignature)
        return "ya existe y no es una imagen PNG; no se sobrescribe";
    return {};
}

} // namespace

CQuorvaneApp::CQuorvaneApp() {
    // The id of the installed desktop entry, metainfo and icons (set by the build).
    SetDesktopFileName(QUORVANE_APP_ID);
    AddCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    AddCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    AddCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    AddCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
    AddUpdateRule(ID_EDIT_COPY, [this](CCmdUI* ui) { ui->Enable(CurrentDocument() != nullptr); });
    AddCommand(ID_EDIT_PASTE, [this] { OnEditPaste(); });
    AddUpdateRule(ID_EDIT_PASTE, [](CCmdUI* ui) { ui->Enable(ClipboardHoldsScene()); });
    for (UINT id = ID_FILE_EXAMPLE_FIRST; id <= ID_FILE_EXAMPLE_LAST; ++id) {
        const std::size_t index = id - ID_FILE_EXAMPLE_FIRST;
        AddCommand(id, [this, index] { OpenExampleScene(index); });
        AddUpdateRule(id, [this, index](CCmdUI* ui) { ui->Enable(index < m_examples.size()); });
    }
}

CQuorvaneDoc* CQuorvaneApp::CurrentDocument() const {
    CSingleDocTemplate* docTemplate = GetDocTemplate();
    return docTemplate ? dynamic_cast<CQuorvaneDoc*>(docTemplate->GetDocument()) : nullptr;
}

BOOL CQuorvaneApp::InitApplication() {
    // Menus, strings, pictures and dialog templates must be in place before any window exists,
    // and the version before --version is answered.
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
           "  --export-png ESCENA SALIDA.png, --export-png=ESCENA SALIDA.png\n"
           "                       escribe la imagen del plano de la escena (1400 x 1400\n"
           "                       píxeles) en SALIDA.png sin abrir ninguna ventana; se\n"
           "                       añade .png a un nombre sin extensión; no se\n"
           "                       sobrescribe la escena ni un archivo que no sea PNG\n"
           "                       (salvo uno vacío)\n"
           "  --help               muestra esta ayuda y termina\n"
           "  --version            muestra la versión y termina\n"
           "  --                   lo que sigue es el nombre de un archivo\n"
           "\n"
           "Las opciones de Qt (-style, -platform, -display, -geometry...) se aceptan como\n"
           "en cualquier programa Qt.\n";
}

bool CQuorvaneApp::RunWindowlessCommand(const std::vector<std::string>& arguments, int& exitCode) {
    std::size_t at = 1;
    while (at < arguments.size() && arguments[at] != "--" && !IsExportOption(arguments[at]))
        ++at;
    if (at >= arguments.size() || arguments[at] == "--")
        return false;

    // --export-png ESCENA SALIDA or --export-png=ESCENA SALIDA, and nothing else.
    const std::string& option = arguments[at];
    std::vector<std::string> values; // ESCENA and SALIDA
    if (option.size() > kExportOption.size())
        values.push_back(option.substr(kExportOption.size() + 1));
    std::size_t next = at + 1;
    while (values.size() < 2 && next < arguments.size())
        values.push_back(arguments[next++]);
    auto usageError = [&](const std::string& problem) {
        const std::string text = "quorvane: " + problem + "\n\n" + GetUsageText();
        std::fputs(text.c_str(), stderr);
        exitCode = kUsageExitCode;
        return true;
    };
    if (values.size() < 2 || values[0].empty() || values[1].empty())
        return usageError(std::string(kExportOption) +
                          " necesita una escena y el archivo PNG que se escribe");
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (i < at || i >= next)
            return usageError("sobra el argumento «" + AfxEscapeText(arguments[i]) + "» con " +
                              std::string(kExportOption));
    }
    const std::string& scene = values[0];
    const std::string& output = values[1];

    const std::string picture = PictureName(output);
    if (const std::string problem = OutputProblem(scene, picture); !problem.empty()) {
        AfxMessageBox("No se puede guardar el archivo «" + AfxEscapeText(picture) +
                          "»: " + problem + ".",
                      MB_ICONEXCLAMATION);
        exitCode = 1;
        return true;
    }
    exitCode = ExportScenePicture(scene, picture) ? 0 : 1;
    return true;
}

BOOL CQuorvaneApp::InitInstance() {
    CWinApp::InitInstance();
    SetRegistryKey("Aplicaciones generadas con el Asistente para aplicaciones local");
    LoadStdProfileSettings(4);

    CSingleDocTemplate* docTemplate =
        CSingleDocTemplate::Create<CQuorvaneDoc, CMainFrame, CQuorvaneView>(IDR_MAINFRAME);
    if (docTemplate == nullptr)
        return FALSE;
    AddDocTemplate(docTemplate);

    // A plain start creates the first, untitled document; a file name opens it instead. A file
    // that cannot be opened has been reported already and ends the program.
    // The main window is shown maximized from its first show on.
    m_nCmdShow = SW_SHOWMAXIMIZED;
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;
    SetExampleScenes(ExampleScenesFolder());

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

void CQuorvaneApp::OnEditCopy() {
    CQuorvaneDoc* doc = CurrentDocument();
    if (doc == nullptr)
        return;
    const std::string text = WriteSceneFile(doc->SceneData());
    CBitmap picture;
    if (!DrawScenePicture(text, picture))
        return;
    AfxSetClipboard(&picture,
                    {{std::string(kSceneMimeType), text}, {std::string(kPlainTextType), text}});
}

bool CQuorvaneApp::ClipboardHoldsScene() {
    if (AfxGetClipboardData(std::string(kSceneMimeType)))
        return true;
    const std::optional<std::string> text = AfxGetClipboardData(std::string(kPlainTextType));
    return text && StartsAsSceneFile(*text);
}

void CQuorvaneApp::OnEditPaste() {
    std::optional<std::string> text = AfxGetClipboardData(std::string(kSceneMimeType));
    if (!text) {
        text = AfxGetClipboardData(std::string(kPlainTextType));
        if (!text || !StartsAsSceneFile(*text))
            return;
    }
    CSingleDocTemplate* docTemplate = GetDocTemplate();
    if (docTemplate == nullptr || !SaveAllModified())
        return;
    docTemplate->OpenDocumentBytes(*text, "la escena del Portapapeles");
}

void CQuorvaneApp::SetExampleScenes(const std::string& folder) {
    constexpr std::size_t kMostExamples = ID_FILE_EXAMPLE_LAST - ID_FILE_EXAMPLE_FIRST + 1;
    m_examples =
        folder.empty() ? std::vector<CExampleScene>() : FindExampleScenes(folder, kMostExamples);
    auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    if (frame == nullptr)
        return;
    std::vector<std::string> titles;
    for (const CExampleScene& example : m_examples)
        titles.push_back(example.title);
    frame->SetMenuItems(ID_FILE_EXAMPLE_FIRST, titles);
}

void CQuorvaneApp::OpenExampleScene(std::size_t index) {
    CSingleDocTemplate* docTemplate = GetDocTemplate();
    if (docTemplate == nullptr || index >= m_examples.size() || !SaveAllModified())
        return;
    docTemplate->OpenDocumentCopy(m_examples[index].path);
}
