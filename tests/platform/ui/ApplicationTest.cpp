// The application: its message filter in front of every window, the recent-file list and its
// menu, the settings file, the command line and the document template's life cycle.
#include "TestFiles.h"
#include "TestWindows.h"

#include "platform/core/StandardIds.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/CSingleDocTemplate.h"
#include "platform/ui/VirtualKeys.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <sstream>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

namespace fs = std::filesystem;

// Files that exist, in a folder of the test run.
std::string MakeFile(const std::string& name) {
    // The variable must be set before this runs, since fs::path cannot be built from the null that
    // getenv returns for a missing name. The files go beside the settings folder, not into it:
    // with /t/config they land in /t/files.
    fs::path folder = fs::path(std::getenv("XDG_CONFIG_HOME")).parent_path() / "files";
    fs::create_directories(folder);
    fs::path path = folder / name;
    // Opening the stream creates the file, or empties one of that name; the temporary closes at
    // the end of the statement, so the file is complete on disk when its path is returned.
    std::ofstream(path) << "";
    return path.string();
}

using ApplicationTest = InterfaceTest;

TEST_F(ApplicationTest, TheFilterSeesInputFirstAndATrueAnswerConsumesIt) {
    m_app->consume = [](const MSG& msg) {
        return msg.message == WM_LBUTTONDOWN || (msg.message == WM_KEYDOWN && msg.wParam == 'Q');
    };
    AfxSimulateMouse(View(), TestMouse::Move, {10, 20});
    AfxSimulateMouse(View(), TestMouse::LeftDown, {10, 20});
    AfxSimulateKey(View(), 'Q');
    AfxSimulateKey(View(), 'W');
    m_app->consume = nullptr;
    AfxSimulateMouse(View(), TestMouse::LeftUp, {10, 20});
    // The view saw the move and W, not the press nor Q.
    EXPECT_THAT(TestLog(), ElementsAre("cursor 1 512", "move 10,20", "key 87"));

    // Fatal on purpose: the indexes 0 to 2 below would read past the end of a shorter vector.
    ASSERT_GE(m_app->messages.size(), 3u);
    // Consumed messages are recorded like the others, so the indexes follow the input: 0 is the
    // move, 1 the press, 2 the Q.
    const MSG& down = m_app->messages[1];
    EXPECT_EQ(down.message, WM_LBUTTONDOWN);
    EXPECT_EQ(down.hwnd, View());
    EXPECT_TRUE(down.wParam & MK_LBUTTON);
    // The message carries the pointer in screen pixels; the view reads it back in its own.
    EXPECT_EQ(View()->GetCursorPosClient(), CPoint(10, 20));
    // The move and the press were simulated at the same view point, so they must carry the same
    // screen point.
    EXPECT_EQ(m_app->messages[0].pt, down.pt);
    const MSG& key = m_app->messages[2];
    EXPECT_EQ(key.message, WM_KEYDOWN);
    EXPECT_EQ(key.wParam, static_cast<UINT>('Q'));

    // Accelerators are translated only after the filter: a consumed Ctrl+A sends nothing.
    TestLog().clear();
    // "down" and "key" are references into this vector and must not be used from here on.
    m_app->messages.clear();
    m_app->consume = [](const MSG&) { return true; };
    AfxSimulateKey(View(), 'A', MK_CONTROL);
    EXPECT_THAT(TestLog(), IsEmpty());
}

TEST_F(ApplicationTest, RecentFilesAreMostRecentFirstWithoutDuplicatesAndAtMostFour) {
    std::vector<std::string> files;
    for (const char* name : {"a.qvn", "b.qvn", "c.qvn", "d.qvn", "e.qvn"})
        files.push_back(MakeFile(name));
    for (const std::string& f : files)
        m_app->AddToRecentFileList(f);
    // After the five additions the list is e, d, c, b, with a pushed out by the limit of four.
    // Adding c again moves it to the front instead of repeating it: c, e, d, b.
    m_app->AddToRecentFileList(files[2]);
    EXPECT_THAT(m_app->GetRecentFiles(), ElementsAre(files[2], files[4], files[3], files[1]));

    // The list is in the settings file and comes back in a new session.
    std::string ini = ReadFileBytes(m_app->GetProfileFileName());
    EXPECT_THAT(ini, HasSubstr("File1=" + files[2]));
    EXPECT_THAT(ini, HasSubstr("File4=" + files[1]));
    // The first application is still alive here, so the list has to be in the file as soon as it
    // changes, not just when the application ends.
    TestApp next;
    // The key has to come before the load, because the settings file is found through it.
    next.SetRegistryKey("Pruebas de Quorvane");
    next.LoadStdProfileSettings(4);
    EXPECT_EQ(next.GetRecentFiles(), m_app->GetRecentFiles());
}

TEST_F(ApplicationTest, OpeningAFileAddsItToTheRecentListAsAnAbsolutePath) {
    std::string file = MakeFile("campo.qvn");
    fs::path previous = fs::current_path();
    // A bare file name resolves against the current folder, so the folder is changed for this one
    // call.
    fs::current_path(fs::path(file).parent_path());
    // A non-fatal check, so the line that restores the current folder runs even when the open
    // fails; otherwise later tests would start in the wrong folder.
    EXPECT_NE(m_app->OpenDocumentFile("campo.qvn"), nullptr);
    fs::current_path(previous);
    EXPECT_THAT(m_app->GetRecentFiles(), ElementsAre(file));
    EXPECT_EQ(Frame()->GetWindowText(), "campo.qvn - Prueba");
}

TEST_F(ApplicationTest, RecentFileMenuIsGrayedWhileEmptyAndOpensItsFiles) {
    std::vector<TestMenuItem> file = AfxOpenMenu(Frame(), 0);
    ASSERT_EQ(file.size(), 5u);
    EXPECT_EQ(file[2].id, ID_FILE_MRU_FILE1);
    EXPECT_EQ(file[2].text, "Archivo reciente");
    EXPECT_FALSE(file[2].enabled);

    // The ampersand is there for the menu text, where a single one would mark the next character
    // as the shortcut.
    std::string first = MakeFile("uno & dos.qvn");
    std::string second = MakeFile("tres.qvn");
    m_app->AddToRecentFileList(first);
    m_app->AddToRecentFileList(second);
    file = AfxOpenMenu(Frame(), 0);
    // Two files make seven items out of five, since the placeholder is hidden and not removed: the
    // files take positions 2 and 3 and push it to 4.
    ASSERT_EQ(file.size(), 7u);
    EXPECT_EQ(file[2].text, "&1 " + second);
    EXPECT_EQ(file[2].id, ID_FILE_MRU_FILE1);
    EXPECT_TRUE(file[2].enabled);
    // The number's ampersand stays single and the one in the name is doubled, as in "&2
    // /t/files/uno && dos.qvn". The search takes the first ampersand of the whole path, so the
    // folder must not contain one.
    EXPECT_EQ(file[3].text,
              "&2 " + first.substr(0, first.find('&')) + "&&" + first.substr(first.find('&') + 1));
    EXPECT_EQ(file[3].id, ID_FILE_MRU_FILE1 + 1);
    EXPECT_FALSE(file[4].visible); // "Archivo reciente" gives way to the files

    ASSERT_TRUE(AfxChooseMenuItem(Frame(), ID_FILE_MRU_FILE1 + 1));
    EXPECT_EQ(Document()->GetPathName(), first);
    // Opening the second entry moved it to the front, which leaves the other file second. The next
    // step relies on this when it uses the same command number again.
    EXPECT_THAT(m_app->GetRecentFiles(), ElementsAre(first, second));

    // An entry that can no longer be opened is reported and leaves the list.
    fs::remove(second);
    ASSERT_TRUE(AfxChooseMenuItem(Frame(), ID_FILE_MRU_FILE1 + 1));
    EXPECT_EQ(m_messages.size(), 1u);
    EXPECT_THAT(m_app->GetRecentFiles(), ElementsAre(first));
    EXPECT_EQ(Document()->GetPathName(), first);
}

TEST_F(ApplicationTest, SettingsLiveInAnIniFileNamedAfterTheKeyAndTheApplication) {
    fs::path expected =
        fs::path(std::getenv("XDG_CONFIG_HOME")) / "Pruebas de Quorvane" / "Prueba.ini";
    EXPECT_EQ(m_app->GetProfileFileName(), expected.string());
    EXPECT_TRUE(m_app->WriteProfileInt("Ajustes", "Velocidad", 7));
    EXPECT_TRUE(m_app->WriteProfileString("Ajustes", "Nombre", "campo"));
    EXPECT_TRUE(fs::exists(expected));
    const std::string ini = ReadFileBytes(expected.string());
    EXPECT_THAT(ini, HasSubstr("[Ajustes]"));
    EXPECT_THAT(ini, HasSubstr("Velocidad=7"));
    EXPECT_THAT(ini, HasSubstr("Nombre=campo"));
    // The values come back from the file in a new session.
    TestApp next;
    next.SetRegistryKey("Pruebas de Quorvane");
    EXPECT_EQ(next.GetProfileInt("Ajustes", "Velocidad", 0), 7);
    EXPECT_EQ(next.GetProfileString("Ajustes", "Nombre"), "campo");
    // A missing entry gives the caller's default; -3 cannot be mistaken for a stored 7 or for a
    // plain zero.
    EXPECT_EQ(next.GetProfileInt("Ajustes", "Falta", -3), -3);
}

TEST_F(ApplicationTest, TheCommandLineNamesTheFileToOpen) {
    // The program name and the option are passed over and the first plain argument wins, so
    // "otro.qvn" has no effect.
    m_app->m_arguments = {"quorvane", "-x", "plano.qvn", "otro.qvn"};
    CCommandLineInfo info;
    m_app->ParseCommandLine(info);
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
    EXPECT_EQ(info.m_strFileName, "plano.qvn");

    m_app->m_arguments = {"quorvane"};
    // The same info object is passed again while it still says FileOpen, so parsing has to set the
    // command back to FileNew when no file is named.
    m_app->ParseCommandLine(info);
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileNew);
}

TEST_F(ApplicationTest, LaterNewAndOpenReuseTheDocumentAndAFailedOpenChangesNothing) {
    CDocument* doc = Document();
    std::string file = MakeFile("uno.qvn");
    // Comparing with the pointer taken at the start shows that the document object is reused, not
    // just replaced by an equal one.
    EXPECT_EQ(m_app->OpenDocumentFile(file), doc);
    EXPECT_EQ(doc->GetTitle(), "uno.qvn");

    EXPECT_EQ(m_app->OpenDocumentFile(file + ".falta"), nullptr);
    EXPECT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(Document(), doc);
    EXPECT_EQ(doc->GetPathName(), file);

    m_app->OnFileNew();
    EXPECT_EQ(Document(), doc);
    EXPECT_EQ(doc->GetTitle(), "Sin título");
    EXPECT_EQ(Frame()->GetWindowText(), "Sin título - Prueba");
    // Counts the living documents: neither the failed open nor New may leave a second one behind.
    EXPECT_EQ(TestDocument::s_alive, 1);
}

TEST_F(ApplicationTest, AFailingFirstOpenLeavesNoDocumentNorWindow) {
    // The new template takes the place of the fixture's one and has no document yet, so the open
    // below is a first open. The zero count at the end also covers the fixture's own document.
    m_app->AddDocTemplate(
        CSingleDocTemplate::Create<TestDocument, TestFrame, TestView>(kMainResource));
    // Without this the main window would still be the fixture's frame, and the check for null
    // after the failed open would say nothing about the new one.
    m_app->m_pMainWnd = nullptr;
    CCommandLineInfo info;
    info.m_nShellCommand = CCommandLineInfo::FileOpen;
    info.m_strFileName = MakeFile("x.qvn") + ".falta";
    EXPECT_FALSE(m_app->ProcessShellCommand(info));
    EXPECT_EQ(m_app->GetDocTemplate()->GetFrame(), nullptr);
    EXPECT_EQ(m_app->GetDocTemplate()->GetDocument(), nullptr);
    EXPECT_EQ(TestDocument::s_alive, 0);
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    EXPECT_EQ(m_messages.size(), 1u);
}

TEST_F(ApplicationTest, TheFirstFrameBecomesTheMainWindowAndExitClosesIt) {
    EXPECT_EQ(AfxGetMainWnd(), Frame());
    EXPECT_TRUE(Frame()->IsWindowVisible());
    EXPECT_TRUE(Frame()->SendCommand(ID_APP_EXIT));
    // Lets what the command has queued run before the frame is examined.
    AfxPumpMessages();
    EXPECT_FALSE(Frame()->IsWindowVisible());
}

} // namespace
