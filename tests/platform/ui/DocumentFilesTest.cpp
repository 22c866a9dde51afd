// Files through the interface, with the real message box and file dialogs: the question before
// unsaved changes would be lost (New, Open, a recent file, Salir, the close button), the
// template's filter and extension in both file dialogs, refused files that change nothing, and a
// settings file that is not what it should be.
#include "../LineDocument.h"
#include "NamedPipe.h"
#include "ScratchFolder.h"
#include "TestFiles.h"
#include "TestWindows.h"

#include "platform/core/StandardIds.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/CSingleDocTemplate.h"
#include "platform/ui/CommonDialogs.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <random>
#include <sstream>

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

namespace {

namespace fs = std::filesystem;

// The test application with a LineDocument, and the toolkit's own message box and file dialogs,
// which the tests answer through the dialog driver.
class DocumentFilesTest : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        // Set after the base SetUp so that nothing installed there replaces them. StartDocument
        // comes last and already runs with the real boxes.
        AfxSetMessageBoxHandler(AfxToolkitMessageBox);
        AfxSetFilePromptHandler(AfxToolkitPromptForFileName);
        StartDocument();
    }
    void TearDown() override {
        // The handler belongs to the whole process, not to the fixture; left in place it would
        // still be there for the next test.
        AfxSetFilePromptHandler(nullptr);
        InterfaceTest::TearDown();
    }

    // A fresh template, document and shown frame.
    void StartDocument() {
        m_app->AddDocTemplate(
            CSingleDocTemplate::Create<LineDocument, TestFrame, TestView>(kMainResource));
        // Cleared so that the frame created below can become the main window, as on a first start.
        m_app->m_pMainWnd = nullptr;
        // Left at its defaults, the info asks for a new document, so an untitled, empty scene is
        // created.
        CCommandLineInfo info;
        ASSERT_TRUE(m_app->ProcessShellCommand(info));
        AfxPumpMessages();
    }

    // An unchecked cast. It holds because StartDocument registers a template that creates
    // LineDocument; a test that adds another template must not use this.
    LineDocument* Doc() const { return static_cast<LineDocument*>(Document()); }

    // A file holding one line.
    fs::path Scene(const std::string& name, const std::string& line) {
        // The same name in the same test is written again, which gives each pass of a loop its
        // original content back.
        const fs::path path = m_folder / name;
        WriteFileBytes(path, line + "\n");
        return path;
    }

    ScratchFolder m_folder{"escenas"};
};

const std::vector<std::string> kThreeAnswers = {"Sí", "No", "Cancelar"};

// The trace prints the position in this list, so "command 2" in a failure is Exit; a new value in
// the middle would shift the numbers.
enum class Command { New, Open, Exit, CloseButton };

TEST_F(DocumentFilesTest, TheQuestionBeforeChangesWouldBeLostFollowsTheAnswer) {
    struct Case {
        Command command;
        int answer;
    };
    // Four commands with three answers each make twelve cases.
    std::vector<Case> cases;
    for (Command command : {Command::New, Command::Open, Command::Exit, Command::CloseButton})
        for (int answer : {IDYES, IDNO, IDCANCEL})
            cases.push_back({command, answer});

    for (const Case& c : cases) {
        SCOPED_TRACE("command " + std::to_string(static_cast<int>(c.command)) + ", answer " +
                     std::to_string(c.answer));
        // An earlier case may have closed the window or left a modified scene, so each starts from
        // a new document. This comes before the answers are set up, which keeps the box count to
        // the command alone.
        StartDocument();
        const fs::path saved = Scene("a.prb", "original");
        const fs::path other = Scene("b.prb", "otro");
        ASSERT_NE(m_app->OpenDocumentFile(saved.string()), nullptr);
        Doc()->line = "cambiado";
        // The line is a plain member and changing it does not mark the document, so the flag has
        // to be set by hand.
        Doc()->SetModifiedFlag();

        // Both answers must be in place before the command runs, because the boxes are modal and
        // would otherwise wait for a user. The file dialog is prepared in every case, so that one
        // opened against the rules is recorded instead of blocking.
        MessageBoxAnswer question(c.answer);
        FileDialogAnswer chooser(other.string());
        switch (c.command) {
        case Command::New:
            m_app->OnFileNew();
            break;
        case Command::Open:
            m_app->OnFileOpen();
            break;
        case Command::Exit:
            Frame()->SendCommand(ID_APP_EXIT);
            AfxPumpMessages();
            break;
        case Command::CloseButton:
            AfxCloseWindowAsUser(Frame());
            break;
        }

        // Fatal, since the next lines read the first box.
        ASSERT_EQ(question.Boxes().size(), 1u);
        EXPECT_EQ(question.Boxes()[0].text, "¿Desea guardar los cambios en «a.prb»?");
        EXPECT_THAT(question.Boxes()[0].buttons, UnorderedElementsAreArray(kThreeAnswers));
        // Only Sí writes, and it writes to the path the scene came from; after No and Cancelar the
        // file on disk is untouched.
        EXPECT_EQ(ReadFileBytes(saved), c.answer == IDYES ? "cambiado\n" : "original\n");
        if (c.answer == IDCANCEL) {
            // Nothing more happens: no file dialog, the scene and the window stay.
            EXPECT_TRUE(chooser.Dialogs().empty());
            EXPECT_EQ(Doc()->line, "cambiado");
            EXPECT_TRUE(Doc()->IsModified());
            EXPECT_EQ(Doc()->GetPathName(), saved.string());
            EXPECT_TRUE(Frame()->IsWindowVisible());
            continue;
        }
        // Reached after Sí or No, where the command must have run to its end in the same way.
        switch (c.command) {
        case Command::New:
            EXPECT_EQ(Doc()->line, "");
            EXPECT_EQ(Doc()->GetTitle(), CDocument::UntitledName());
            EXPECT_FALSE(Doc()->IsModified());
            break;
        case Command::Open:
            // One dialog even after Sí: the scene already has a path, so saving it asks for none.
            EXPECT_EQ(chooser.Dialogs().size(), 1u);
            EXPECT_EQ(Doc()->line, "otro");
            EXPECT_EQ(Doc()->GetPathName(), other.string());
            EXPECT_FALSE(Doc()->IsModified());
            break;
        case Command::Exit:
        case Command::CloseButton:
            EXPECT_FALSE(Frame()->IsWindowVisible());
            break;
        }
    }
}

TEST_F(DocumentFilesTest, AnUnmodifiedSceneIsNotAskedAbout) {
    const fs::path saved = Scene("a.prb", "original");
    ASSERT_NE(m_app->OpenDocumentFile(saved.string()), nullptr);
    // If the question did appear, Cancelar would also stop New and the closing, so the checks in
    // between would fail as well as the count.
    MessageBoxAnswer question(IDCANCEL);
    m_app->OnFileNew();
    EXPECT_EQ(Doc()->GetTitle(), CDocument::UntitledName());
    AfxCloseWindowAsUser(Frame());
    EXPECT_FALSE(Frame()->IsWindowVisible());
    EXPECT_TRUE(question.Boxes().empty());
}

TEST_F(DocumentFilesTest, SiOnAnUntitledSceneAsksForANameAndACancelledSaveStops) {
    // The document made by SetUp has no path yet, so saving it has to ask for one.
    Doc()->line = "primera";
    Doc()->SetModifiedFlag();
    {
        MessageBoxAnswer question(IDYES);
        // Typed without an extension, so the template's ".prb" has to be added.
        FileDialogAnswer chooser((m_folder / "escena").string());
        m_app->OnFileNew();
        ASSERT_EQ(question.Boxes().size(), 1u);
        EXPECT_EQ(question.Boxes()[0].text, "¿Desea guardar los cambios en «Sin título»?");
        ASSERT_EQ(chooser.Dialogs().size(), 1u);
        EXPECT_FALSE(chooser.Dialogs()[0].open);
    }
    // Saved under the chosen name with the extension added; then New went on.
    EXPECT_EQ(ReadFileBytes(m_folder / "escena.prb"), "primera\n");
    EXPECT_EQ(Doc()->line, "");
    EXPECT_FALSE(Doc()->IsModified());
    // Saving under a new name puts the full path in the recent list, just as opening a file does.
    EXPECT_THAT(m_app->GetRecentFiles(), ElementsAre((m_folder / "escena.prb").string()));

    Doc()->line = "segunda";
    Doc()->SetModifiedFlag();
    {
        // Sí followed by a cancelled file dialog means nothing was saved. New has to stop as well,
        // or the text would be lost.
        MessageBoxAnswer question(IDYES);
        FileDialogAnswer cancel("");
        m_app->OnFileNew();
        EXPECT_EQ(cancel.Dialogs().size(), 1u);
    }
    EXPECT_EQ(Doc()->line, "segunda");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Doc()->GetTitle(), CDocument::UntitledName());
}

TEST_F(DocumentFilesTest, BothFileDialogsOfferTheTemplateFilterAndSaveAddsItsExtension) {
    const std::vector<std::string> filters = {"Pruebas (*.prb)", "Todos los archivos (*)"};
    struct Case {
        const char* typed;
        const char* written;
    };
    // The extension is added only to a name that has none. ".txt" stays, ".prb" is not doubled,
    // and a name ending in a dot counts as complete.
    const Case cases[] = {{"nombre", "nombre.prb"},
                          {"notas.txt", "notas.txt"},
                          {"otra.prb", "otra.prb"},
                          {"con punto.final.", "con punto.final."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Doc()->line = c.typed;
        // One per pass, so the count of dialogs starts again from zero.
        FileDialogAnswer chooser((m_folder / c.typed).string());
        ASSERT_TRUE(Frame()->SendCommand(ID_FILE_SAVE_AS));
        ASSERT_EQ(chooser.Dialogs().size(), 1u);
        EXPECT_FALSE(chooser.Dialogs()[0].open);
        EXPECT_EQ(chooser.Dialogs()[0].filters, filters);
        EXPECT_EQ(Doc()->GetPathName(), (m_folder / c.written).string());
        EXPECT_EQ(ReadFileBytes(m_folder / c.written), std::string(c.typed) + "\n");
    }
    // Open takes any name, whatever its extension.
    FileDialogAnswer chooser((m_folder / "notas.txt").string());
    // The last save left the scene unmodified, so no question comes before the dialog. The current
    // scene holds another text, so reading "notas.txt" back shows that the file was really loaded.
    m_app->OnFileOpen();
    ASSERT_EQ(chooser.Dialogs().size(), 1u);
    EXPECT_TRUE(chooser.Dialogs()[0].open);
    EXPECT_EQ(chooser.Dialogs()[0].filters, filters);
    EXPECT_EQ(Doc()->line, "notas.txt");
    EXPECT_EQ(Doc()->GetPathName(), (m_folder / "notas.txt").string());
}

TEST_F(DocumentFilesTest, ARefusedFileChangesNeitherSceneNorTitleNorRecentList) {
    const fs::path good = Scene("buena.prb", "buena");
    const fs::path bad = m_folder / "mala.prb";
    WriteFileBytes(bad, "uno\ndos\n");
    // Added by hand, since a refused file would not get into the list by being opened. Opening the
    // good file then moves this one to index 1.
    m_app->AddToRecentFileList(bad.string());
    ASSERT_NE(m_app->OpenDocumentFile(good.string()), nullptr);
    const std::vector<std::string> recent = m_app->GetRecentFiles();
    ASSERT_THAT(recent, ElementsAre(good.string(), bad.string()));

    MessageBoxAnswer answer(IDOK);
    {
        FileDialogAnswer chooser(bad.string());
        m_app->OnFileOpen();
    }
    // The index counts from zero, so this is the bad file. It still exists and is merely refused,
    // so it keeps its place, unlike a deleted file, which is dropped from the list.
    EXPECT_FALSE(m_app->OpenRecentFile(1));
    // And from the command line's path, straight through the template.
    EXPECT_EQ(m_app->OpenDocumentFile(bad.string()), nullptr);

    // One box for each way in: the file dialog, the recent list and the direct call.
    ASSERT_EQ(answer.Boxes().size(), 3u);
    for (const MessageBoxAnswer::Shown& box : answer.Boxes()) {
        EXPECT_EQ(box.text,
                  "No se puede abrir el archivo «" + bad.string() + "»: línea 2: sobra texto.");
        EXPECT_EQ(box.buttons, std::vector<std::string>{"Aceptar"});
    }
    EXPECT_EQ(Doc()->line, "buena");
    EXPECT_EQ(Doc()->GetPathName(), good.string());
    EXPECT_EQ(Frame()->GetWindowText(), "buena.prb - Prueba");
    EXPECT_EQ(m_app->GetRecentFiles(), recent);

    // Cancelar before a recent file: nothing is opened and the list stays.
    Doc()->SetModifiedFlag();
    // The earlier answer is still alive; the newer one takes the box while it exists, which is why
    // its own count is 1.
    MessageBoxAnswer cancel(IDCANCEL);
    // The question comes before the file is read: exactly one box appears, and no second one about
    // the bad content.
    EXPECT_FALSE(m_app->OpenRecentFile(1));
    EXPECT_EQ(cancel.Boxes().size(), 1u);
    EXPECT_EQ(Doc()->GetPathName(), good.string());
    EXPECT_EQ(m_app->GetRecentFiles(), recent);
}

// The settings file of a new session started by the test application.
std::string SettingsFile(TestApp& app) {
    // The folder of the file is named after this key, so it must be set before the path is asked
    // for. The key is the fixture's own, which makes a second application share its file.
    app.SetRegistryKey("Pruebas de Quorvane");
    return app.GetProfileFileName();
}

TEST_F(DocumentFilesTest, ASettingsFileThatIsNotARegularFileIsNeitherWaitedOnNorWritten) {
    const std::string file = m_app->GetProfileFileName();
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        bool (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"named pipe", [](const std::string& path) { return MakeNamedPipe(path); }},
        {"folder", [](const std::string& path) { return fs::create_directory(path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears whatever stands there, be it the fixture's own file or the pipe of the previous
        // case; creating over an existing entry would fail.
        fs::remove_all(file);
        // Both makers create just the last part of the path, so the folder has to be there first.
        fs::create_directories(fs::path(file).parent_path());
        ASSERT_TRUE(c.make(file));
        TestApp next;
        ASSERT_EQ(SettingsFile(next), file);
        {
            // Opening a named pipe for reading normally blocks until somebody opens it for
            // writing. The guard keeps such a wait from hanging the test, and Released() tells
            // whether it was needed.
            StuckPipeGuard guard(file);
            next.LoadStdProfileSettings(4);
            // The caller's default comes back because nothing could be read; the write that
            // follows must report its failure.
            EXPECT_EQ(next.GetProfileInt("Ajustes", "Velocidad", 3), 3);
            EXPECT_FALSE(next.WriteProfileInt("Ajustes", "Velocidad", 7));
            // The list still works in memory for this session even though it cannot be stored.
            next.AddToRecentFileList("/ruta/escena.prb");
            EXPECT_FALSE(guard.Released()) << "the settings file was waited on";
        }
        EXPECT_THAT(next.GetRecentFiles(), ElementsAre("/ruta/escena.prb"));
        EXPECT_FALSE(fs::is_regular_file(file)); // left as it was
    }
    fs::remove_all(file);
}

TEST_F(DocumentFilesTest, RecentEntriesThatCannotBePathsAreDroppedAndTheRestKept) {
    const std::string longest = "/" + std::string(4095, 'b'); // 4096 bytes: kept
    // Written as plain settings and not through AddToRecentFileList, so it is the loading that has
    // to sort them out. Entries 2 and 3 are dropped, and 1 and 4 move together in their old order.
    ASSERT_TRUE(m_app->WriteProfileString("Recent File List", "File1", "/ruta/uno.prb"));
    ASSERT_TRUE(
        m_app->WriteProfileString("Recent File List", "File3", "/ruta/salto\nde línea.prb"));
    ASSERT_TRUE(m_app->WriteProfileString("Recent File List", "File4", longest));
    // The entry of 20 million characters that made the File menu take seconds to open.
    ASSERT_TRUE(
        m_app->WriteProfileString("Recent File List", "File2", "/" + std::string(20'000'000, 'a')));
    TestApp next;
    // Called for its effect, setting the key; the returned path is not needed here.
    SettingsFile(next);
    next.LoadStdProfileSettings(4);
    EXPECT_THAT(next.GetRecentFiles(), ElementsAre("/ruta/uno.prb", longest));

    // Garbage bytes in place of the settings: whatever comes out is a plausible path, and the
    // settings work again afterwards.
    std::mt19937 random(7);
    // The fixed seed gives the same bytes on every run, so a failure can be repeated. The valid
    // section and key in front make the loader take the first random bytes as a recent file
    // instead of skipping them as unknown text.
    std::string garbage = "[Recent%20File%20List]\nFile1=";
    for (int i = 0; i < 100000; ++i)
        garbage += static_cast<char>(random() & 0xFF);
    WriteFileBytes(m_app->GetProfileFileName(), garbage);
    TestApp again;
    SettingsFile(again);
    again.LoadStdProfileSettings(4);
    // The list may well be empty here, and then nothing is checked; the lines after the loop hold
    // in either case.
    for (const std::string& path : again.GetRecentFiles())
        EXPECT_TRUE(CWinApp::IsPlausibleRecentFile(path)) << path.size();
    again.AddToRecentFileList("/ruta/dos.prb");
    // Just the front is compared, because entries that came out of the garbage may still follow
    // it.
    EXPECT_EQ(again.GetRecentFiles().front(), "/ruta/dos.prb");
    // The damaged file must not block later writes, and the value has to be readable again.
    EXPECT_TRUE(again.WriteProfileInt("Ajustes", "Velocidad", 7));
    EXPECT_EQ(again.GetProfileInt("Ajustes", "Velocidad", 0), 7);
}

} // namespace
