#include "platform/ui/CWinApp.h"

#include "platform/core/AfxHooks.h"
#include "platform/core/CDocument.h"
#include "platform/core/StandardIds.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CSingleDocTemplate.h"
#include "platform/ui/CToolkitApplication.h"
#include "platform/ui/CWndImpl.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/ResourceCatalogue.h"

#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>

namespace {

CWinApp*& CurrentApp() {
    static CWinApp* app = nullptr;
    return app;
}

const char* const kRecentSection = "Recent File List";

QString Key(const std::string& section, const std::string& entry) {
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(entry);
}

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

// An argument as it may be shown on one line of a terminal: bytes that are not printable
// ASCII or part of valid UTF-8 become '?', and a long argument is cut.
std::string Printable(const std::string& text) {
    constexpr std::size_t kMaxShown = 60;
    std::string out;
    const QString decoded = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    qsizetype shown = 0;
    for (QChar c : decoded) {
        if (shown == static_cast<qsizetype>(kMaxShown)) {
            out += "...";
            break;
        }
        if (c == QChar::ReplacementCharacter || !c.isPrint())
            out += '?';
        else
            out += QString(c).toStdString();
        ++shown;
    }
    return out;
}

// The settings file is outside input: anything but a regular file in its place (a named pipe
// would block the start, a device or a folder cannot be settings) is neither read nor written,
// and the program runs on its defaults. The file is opened alone, without the toolkit's
// organisation-wide and system-wide fallback files.
std::unique_ptr<QSettings> OpenSettings(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return nullptr;
    return std::make_unique<QSettings>(QString::fromStdString(file), QSettings::IniFormat);
}

bool IsHelpOption(const std::string& arg) {
    return arg == "--help" || arg == "-h" || arg == "-help";
}

bool IsVersionOption(const std::string& arg) {
    return arg == "--version";
}

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Whether the toolkit has somewhere to show its windows: a platform that needs no display
// (offscreen, minimal, vnc, a frame buffer ...) is asked for, by the toolkit's -platform option
// or QT_QPA_PLATFORM (a list separated by ";" that the toolkit tries in turn, each entry with
// optional ":" arguments), or an X11 or Wayland display is named. Without any, the toolkit would
// abort the program with its own message.
bool HasDisplay(int argc, char** argv) {
    std::string platforms = IsSet("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
    bool displayOption = false;
    for (int i = 1; i + 1 < argc && argv[i] != nullptr && argv[i + 1] != nullptr; ++i) {
        // The toolkit reads its options with one dash or two.
        const std::string_view arg = argv[i];
        const std::string_view option = arg.starts_with("--") ? arg.substr(1) : arg;
        if (option == "-platform")
            platforms = argv[i + 1];
        else if (option == "-display")
            displayOption = true;
    }
    for (std::size_t start = 0; start <= platforms.size();) {
        const std::size_t end = std::min(platforms.find(';', start), platforms.size());
        const std::string entry = platforms.substr(start, end - start);
        const std::string name = entry.substr(0, entry.find(':'));
        if (!name.empty() && name != "xcb" && !name.starts_with("wayland"))
            return true;
        start = end + 1;
    }
    return displayOption || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("WAYLAND_SOCKET");
}

} // namespace

CWinApp* AfxGetApp() {
    return CurrentApp();
}

CWnd* AfxGetMainWnd() {
    return CurrentApp() ? CurrentApp()->m_pMainWnd : nullptr;
}

CWinApp::CWinApp(const char* appName) : m_appName(appName ? appName : "") {
    if (CurrentApp() == nullptr)
        CurrentApp() = this;
    AfxSetRecentFileHandler([](const std::string& path) {
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(path);
    });
    AddCommand(ID_APP_EXIT, [this] {
        if (m_pMainWnd && m_pMainWnd->GetImpl() && m_pMainWnd->GetImpl()->widget)
            m_pMainWnd->GetImpl()->widget->close();
    });
    // The recent-file item stays grayed while the list is empty.
    AddUpdateRule(ID_FILE_MRU_FILE1, [this](CCmdUI* ui) { ui->Enable(!m_recentFiles.empty()); });
    for (UINT id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_LAST; ++id) {
        int index = static_cast<int>(id - ID_FILE_MRU_FILE1);
        AddCommand(id, [this, index] { OpenRecentFile(index); });
    }
}

CWinApp::~CWinApp() {
    CloseAllDocuments();
    if (CurrentApp() == this) {
        CurrentApp() = nullptr;
        AfxSetRecentFileHandler(nullptr);
    }
}

BOOL CWinApp::InitApplication() {
    return TRUE;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return m_exitCode;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
    return WalkPreTranslateTree(msg);
}

BOOL CWinApp::WalkPreTranslateTree(MSG* msg) {
    for (CWnd* wnd = msg->hwnd; wnd != nullptr; wnd = wnd->GetParent()) {
        if (wnd->PreTranslateMessage(msg))
            return TRUE;
        // The walk ends at the top-level window: a dialog does not reach its owner's keys.
        QWidget* widget = wnd->GetImpl() ? wnd->GetImpl()->widget.data() : nullptr;
        if (widget == nullptr || widget->isWindow())
            break;
    }
    return FALSE;
}

void CWinApp::SetRegistryKey(const std::string& key) {
    m_registryKey = key;
    if (QCoreApplication::instance()) {
        QCoreApplication::setOrganizationName(QString::fromStdString(key));
        QCoreApplication::setApplicationName(QString::fromStdString(GetAppName()));
    }
}

const std::string& CWinApp::GetAppName() const {
    // Before the resource catalogue is installed the name may still be unknown.
    if (m_appName.empty())
        m_appName = AfxLoadString(AFX_IDS_APP_TITLE);
    return m_appName;
}

std::string CWinApp::GetUsageText() const {
    const std::string name = GetAppName().empty() ? std::string("programa") : GetAppName();
    return "Uso: " + name +
           " [opciones] [archivo]\n"
           "  archivo      abre ese documento al empezar\n"
           "  --help       muestra esta ayuda y termina\n"
           "  --version    muestra la versión y termina\n";
}

bool CWinApp::RunWindowlessCommand(const std::vector<std::string>&, int&) {
    return false;
}

std::string CWinApp::GetVersionText() const {
    const VersionResource& version = AfxGetResourceCatalogue().version;
    auto text = [&](const char* key, const std::string& fallback) {
        auto it = version.strings.find(key);
        return it != version.strings.end() && !it->second.empty() ? it->second : fallback;
    };
    return text("ProductName", GetAppName()) + " " + text("ProductVersion", version.productVersion);
}

std::string CWinApp::GetProfileFileName() const {
    // Where the toolkit keeps a user's settings in INI form (the XDG configuration folder).
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const std::string key = m_registryKey.empty() ? "Unknown Organization" : m_registryKey;
    return (std::filesystem::path(folder.toStdString()) / key / (GetAppName() + ".ini")).string();
}

std::string CWinApp::GetProfileString(const std::string& section, const std::string& entry,
                                      const std::string& defaultValue) const {
    const std::unique_ptr<QSettings> settings = OpenSettings(GetProfileFileName());
    QVariant v = settings ? settings->value(Key(section, entry)) : QVariant();
    return v.isValid() ? v.toString().toStdString() : defaultValue;
}

BOOL CWinApp::WriteProfileString(const std::string& section, const std::string& entry,
                                 const std::string& value) {
    const std::unique_ptr<QSettings> settings = OpenSettings(GetProfileFileName());
    if (!settings)
        return FALSE;
    settings->setValue(Key(section, entry), QString::fromStdString(value));
    settings->sync();
    return settings->status() == QSettings::NoError ? TRUE : FALSE;
}

int CWinApp::GetProfileInt(const std::string& section, const std::string& entry,
                           int defaultValue) const {
    const std::unique_ptr<QSettings> settings = OpenSettings(GetProfileFileName());
    bool ok = false;
    int value = settings ? settings->value(Key(section, entry)).toInt(&ok) : 0;
    return ok ? value : defaultValue;
}

BOOL CWinApp::WriteProfileInt(const std::string& section, const std::string& entry, int value) {
    const std::unique_ptr<QSettings> settings = OpenSettings(GetProfileFileName());
    if (!settings)
        return FALSE;
    settings->setValue(Key(section, entry), value);
    settings->sync();
    return settings->status() == QSettings::NoError ? TRUE : FALSE;
}

bool CWinApp::IsPlausibleRecentFile(const std::string& path) {
    constexpr std::size_t kMaxPath = 4096; // the longest path the system opens
    if (path.empty() || path.size() > kMaxPath)
        return false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (c < 0x20 || c == 0x7F)
            return false;
        // U+0080 to U+009F, the second set of control characters, in UTF-8.
        if (c == 0xC2 && i + 1 < path.size() && static_cast<unsigned char>(path[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(path[i + 1]) <= 0x9F)
            return false;
    }
    return true;
}

void CWinApp::LoadStdProfileSettings(UINT maxRecent) {
    m_maxRecent = std::min<UINT>(maxRecent, ID_FILE_MRU_LAST - ID_FILE_MRU_FILE1 + 1);
    m_recentFiles.clear();
    const std::unique_ptr<QSettings> settings = OpenSettings(GetProfileFileName());
    if (!settings)
        return;
    for (UINT i = 1; i <= m_maxRecent; ++i) {
        const std::string path = settings->value(Key(kRecentSection, "File" + std::to_string(i)))
                                     .toString()
                                     .toStdString();
        // An entry that cannot be a file's path is dropped; the others keep their order.
        if (!IsPlausibleRecentFile(path) ||
            std::find(m_recentFiles.begin(), m_recentFiles.end(), path) != m_recentFiles.end())
            continue;
        m_recentFiles.push_back(path);
    }
}

void CWinApp::AddToRecentFileList(const std::string& path) {
    if (m_maxRecent == 0 || path.empty())
        return;
    std::string full = AbsolutePath(path);
    if (!IsPlausibleRecentFile(full))
        return;
    m_recentFiles.erase(std::remove(m_recentFiles.begin(), m_recentFiles.end(), full),
                        m_recentFiles.end());
    m_recentFiles.insert(m_recentFiles.begin(), full);
    if (m_recentFiles.size() > m_maxRecent)
        m_recentFiles.resize(m_maxRecent);
    SaveRecentFileList();
}

void CWinApp::SaveRecentFileList() {
    const std::unique_ptr<QSettings> settings = OpenSettings(GetProfileFileName());
    if (!settings)
        return;
    settings->remove(QString::fromLatin1(kRecentSection));
    for (size_t i = 0; i < m_recentFiles.size(); ++i)
        settings->setValue(Key(kRecentSection, "File" + std::to_string(i + 1)),
                           QString::fromStdString(m_recentFiles[i]));
    settings->sync();
}

BOOL CWinApp::OpenRecentFile(int index) {
    if (index < 0 || index >= static_cast<int>(m_recentFiles.size()))
        return FALSE;
    if (!SaveAllModified())
        return FALSE;
    std::string path = m_recentFiles[index];
    if (OpenDocumentFile(path) != nullptr)
        return TRUE;
    // A file that is gone leaves the list (it has been reported already); one that is there but
    // was refused stays, as every refused open leaves the list as it was.
    std::error_code ec;
    if (std::filesystem::exists(path, ec) || ec)
        return FALSE;
    m_recentFiles.erase(std::remove(m_recentFiles.begin(), m_recentFiles.end(), path),
                        m_recentFiles.end());
    SaveRecentFileList();
    return FALSE;
}

void CWinApp::AddDocTemplate(CSingleDocTemplate* docTemplate) {
    m_template.reset(docTemplate);
}

CSingleDocTemplate* CWinApp::GetDocTemplate() const {
    return m_template.get();
}

void CWinApp::CloseAllDocuments() {
    if (m_template && m_pMainWnd == static_cast<CWnd*>(m_template->GetFrame()))
        m_pMainWnd = nullptr;
    m_template.reset();
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    info.m_nShellCommand = CCommandLineInfo::FileNew;
    info.m_strFileName.clear();
    bool optionsEnded = false;
    for (size_t i = 1; i < m_arguments.size(); ++i) {
        const std::string& arg = m_arguments[i];
        if (arg.empty())
            continue;
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && arg[0] == '-') {
            std::fprintf(stderr, "%s: se ignora la opción desconocida «%s»\n", GetAppName().c_str(),
                         Printable(arg).c_str());
            continue;
        }
        // Only the first file is opened; the single document has room for one.
        if (info.m_nShellCommand == CCommandLineInfo::FileNew) {
            info.m_nShellCommand = CCommandLineInfo::FileOpen;
            info.m_strFileName = arg;
        }
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        return m_template && m_template->OpenDocumentFile(std::string()) != nullptr ? TRUE : FALSE;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName) != nullptr ? TRUE : FALSE;
    case CCommandLineInfo::FileNothing:
        return TRUE;
    }
    return FALSE;
}

void CWinApp::OnFileNew() {
    if (m_template && SaveAllModified())
        m_template->OpenDocumentFile(std::string());
}

void CWinApp::OnFileOpen() {
    // The question comes before the file dialog: Cancelar there ends the command at once.
    if (!SaveAllModified())
        return;
    std::string path;
    if (AfxPromptForFileName(true, path))
        OpenDocumentFile(path);
}

BOOL CWinApp::SaveAllModified() {
    CDocument* doc = m_template ? m_template->GetDocument() : nullptr;
    return doc ? doc->SaveModified() : TRUE;
}

CDocument* CWinApp::OpenDocumentFile(const std::string& path) {
    return m_template ? m_template->OpenDocumentFile(path) : nullptr;
}

int AfxWinMain(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr || argc < 0 || argv == nullptr)
        return 1;
    if (!app->InitApplication())
        return 1;
    // Help and version are answered before the toolkit starts: they need no display.
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        const std::string arg = argv[i];
        if (arg == "--")
            break;
        if (IsHelpOption(arg) || IsVersionOption(arg)) {
            const std::string text =
                IsHelpOption(arg) ? app->GetUsageText() : app->GetVersionText() + "\n";
            std::fputs(text.c_str(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
    }

    {
        std::vector<std::string> arguments;
        for (int i = 0; i < argc && argv[i] != nullptr; ++i)
            arguments.emplace_back(argv[i]);
        int exitCode = 0;
        if (app->RunWindowlessCommand(arguments, exitCode))
            return exitCode;
    }

    if (!HasDisplay(argc, argv)) {
        std::fprintf(stderr,
                     "%s: no hay pantalla en la que abrir la ventana (ni DISPLAY ni "
                     "WAYLAND_DISPLAY están definidas); arránquelo dentro de una sesión "
                     "gráfica\n",
                     app->GetAppName().c_str());
        return 1;
    }

    // The toolkit takes its own options out of argv and lowers the count to match.
    static int toolkitArgc = argc;
    CToolkitApplication toolkit(toolkitArgc, argv);
    if (!app->GetDesktopFileName().empty())
        QGuiApplication::setDesktopFileName(QString::fromStdString(app->GetDesktopFileName()));

    AfxSetMessageBoxHandler(AfxToolkitMessageBox);
    AfxSetFilePromptHandler(AfxToolkitPromptForFileName);

    app->m_arguments.clear();
    for (int i = 0; i < toolkitArgc && argv[i] != nullptr; ++i)
        app->m_arguments.emplace_back(argv[i]);
    int code = 1;
    if (app->InitInstance()) {
        app->m_exitCode = QApplication::exec();
        code = app->ExitInstance();
    } else {
        app->ExitInstance();
    }
    // Windows go while the toolkit still runs.
    app->CloseAllDocuments();
    app->m_pMainWnd = nullptr;
    AfxSetMessageBoxHandler(nullptr);
    AfxSetFilePromptHandler(nullptr);
    return code;
}
