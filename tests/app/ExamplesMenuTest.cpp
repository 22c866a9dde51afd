// Archivo > Ejemplos in the running application: the examples of the source tree (the program
// finds them from the build tree) listed by title; each opens as an untitled copy, and Guardar
// asks for a name and never writes the example.
#include "MenuItems.h"
#include "RunningApplication.h"
#include "ScratchFolder.h"
#include "TestFiles.h"

#include "app/CMainFrame.h"
#include "app/CQuorvaneApp.h"
#include "app/ExampleScenes.h"
#include "model/CQuorvaneDoc.h"
#include "model/SceneFile.h"
#include "platform/core/AfxHooks.h"
#include "platform/core/StandardIds.h"
#include "platform/testing/TestSupport.h"
#include "resources/Resource.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <optional>

using ::testing::ElementsAre;

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = QUORVANE_EXAMPLES_DIR;

// Hidden items are left out and menu order is kept, so the lists compared with ElementsAre are
// what a user reads from top to bottom.
std::vector<std::string> Texts(const std::vector<TestMenuItem>& items) {
    std::vector<std::string> texts;
    for (const TestMenuItem& item : items) {
        if (item.visible)
            texts.push_back(item.text);
    }
    return texts;
}

// theApp is global and outlives a test, so the example list and the recent files that a test
// changes in it are put back in TearDown.
class ExamplesMenuTest : public StartedApplication {
protected:
    void SetUp() override {
        StartedApplication::SetUp();
        m_recent = theApp.GetRecentFiles();
        // Cleared before OnFileNew, which would otherwise ask whether to save the changes.
        Doc()->SetModifiedFlag(FALSE);
        theApp.OnFileNew();
    }
    void TearDown() override {
        // The handler a test installs refers to that test's local variables, which are gone by
        // now, so it must not stay installed.
        AfxSetFilePromptHandler(nullptr);
        theApp.SetExampleScenes(ExampleScenesFolder());
        RunningApplication::SetRecentFiles(m_recent);
    }

    ScratchFolder m_folder{"ejemplos"};
    std::vector<std::string> m_recent; // the recent files before the test, given back after it
};

TEST_F(ExamplesMenuTest, TheSourceTreesExamplesAreListedByTitle) {
    // The two folders may be spelled differently; canonical resolves links and dots so that equal
    // places compare equal. It throws when a folder does not exist, which also fails the test.
    EXPECT_EQ(fs::canonical(ExampleScenesFolder()), fs::canonical(kExamples));
    const std::vector<TestMenuItem> items = AfxOpenSubmenu(Frame(), 0, "&Ejemplos");
    EXPECT_THAT(Texts(items), ElementsAre("Carga desviada", "Condensador", "Cuadrupolo", "Dipolo",
                                          "Dos cargas positivas iguales"));
    for (const TestMenuItem& item : items) {
        if (item.visible) {
            EXPECT_TRUE(item.enabled) << item.text;
        }
    }
}

TEST_F(ExamplesMenuTest, EveryListedExampleOpensUntitled) {
    const std::vector<CExampleScene> examples = theApp.GetExampleScenes();
    ASSERT_EQ(examples.size(), 5u);
    const std::vector<std::string> recent = theApp.GetRecentFiles();
    for (std::size_t i = 0; i < examples.size(); ++i) {
        SCOPED_TRACE(examples[i].title);
        // Emptied on each round, so that the charges compared below cannot be left over from the
        // example before.
        RemoveAllCharges();
        // The command of an example is the first identifier plus its index in the list: i = 3
        // sends ID_FILE_EXAMPLE_FIRST + 3 and must open examples[3].
        ASSERT_TRUE(AfxChooseMenuItem(Frame(), ID_FILE_EXAMPLE_FIRST + static_cast<UINT>(i)));
        const std::optional<CSceneData> scene =
            ReadSceneFile(ReadFileBytes(examples[i].path), nullptr);
        ASSERT_TRUE(scene);
        EXPECT_TRUE(Doc()->SceneData() == *scene);
        EXPECT_EQ(Doc()->GetPathName(), "");
        EXPECT_EQ(Frame()->GetWindowText(), "Sin título - Quorvane");
        EXPECT_FALSE(Doc()->IsModified());
    }
    // An untitled copy has no path to remember, so opening examples leaves the recent files as
    // they were.
    EXPECT_EQ(theApp.GetRecentFiles(), recent);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ExamplesMenuTest, SaveOfAnExampleAsksForANameAndNeverWritesTheExample) {
    const std::vector<CExampleScene>& examples = theApp.GetExampleScenes();
    const auto dipole = std::find_if(examples.begin(), examples.end(),
                                     [](const CExampleScene& e) { return e.title == "Dipolo"; });
    ASSERT_NE(dipole, examples.end());
    // Path and bytes are taken before the example is opened, so that the comparison at the end
    // shows any write made since.
    const std::string examplePath = dipole->path;
    const std::string exampleBytes = ReadFileBytes(examplePath);
    ASSERT_TRUE(AfxChooseMenuItem(Frame(), ID_FILE_EXAMPLE_FIRST +
                                               static_cast<UINT>(dipole - examples.begin())));
    // The added charge makes the document modified, which gives the checks of the flag after each
    // save their meaning.
    ClickCharge(300, 300);

    std::vector<std::string> asked; // the name the dialog was offered, per question
    std::string answer;             // empty: the dialog is cancelled
    // The handler stands in for the file dialog: path comes in as the offered name and goes out as
    // the chosen one, and false means cancelled. It holds answer by reference, so setting answer
    // between two saves changes what the next dialog returns.
    AfxSetFilePromptHandler([&](bool open, std::string& path) {
        EXPECT_FALSE(open);
        asked.push_back(path);
        if (answer.empty())
            return false;
        path = answer;
        return true;
    });
    // The command runs, hence TRUE, although the dialog is cancelled; the document stays untitled
    // and modified.
    ASSERT_TRUE(AfxChooseMenuItem(Frame(), ID_FILE_SAVE));
    EXPECT_THAT(asked, ElementsAre("Sin título"));
    EXPECT_TRUE(Doc()->IsModified());

    answer = (m_folder / "mi-dipolo.qvn").string();
    // The cancelled save left no path, so this one asks again, which makes two questions in all.
    ASSERT_TRUE(AfxChooseMenuItem(Frame(), ID_FILE_SAVE));
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(Doc()->GetTitle(), "mi-dipolo.qvn");
    const std::optional<CSceneData> saved = ReadSceneFile(ReadFileBytes(answer), nullptr);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(*saved == Doc()->SceneData());
    EXPECT_EQ(ReadFileBytes(examplePath), exampleBytes);
    EXPECT_TRUE(Messages().empty());
}

// Titles come from a file's first comment or, without one, from its name; without examples the
// menu shows its grayed placeholder.
TEST_F(ExamplesMenuTest, TitlesFallBackToTheFileNameAndAnEmptyFolderShowsThePlaceholder) {
    // The first title is the comment's text up to the colon, "Alfa". The comment in beta.qvn comes
    // after a scene line and does not count, so the title is the file name without its extension.
    // notas.txt is not listed because of its extension. The order follows the titles, not the file
    // names: zeta.qvn comes first as "Alfa".
    WriteFileBytes(m_folder / "zeta.qvn", "quorvane-escena 1\n# Alfa: la primera\nmapa si\n");
    WriteFileBytes(m_folder / "beta.qvn", "quorvane-escena 1\nmapa si\n# Tarde: no cuenta\n");
    WriteFileBytes(m_folder / "notas.txt", "quorvane-escena 1\n# No es una escena\n");
    theApp.SetExampleScenes(m_folder.Path().string());
    EXPECT_THAT(Texts(AfxOpenSubmenu(Frame(), 0, "&Ejemplos")), ElementsAre("Alfa", "beta"));

    const struct {
        const char* what;
        std::string folder;
    } empty[] = {{"no folder", ""}, {"an empty folder", (m_folder / "vacía").string()}};
    // Only the path was built above; the folder must exist before the loop reaches it. It lies
    // inside the scratch folder, whose own scenes must not show up in its list.
    fs::create_directories(m_folder / "vacía");
    for (const auto& c : empty) {
        SCOPED_TRACE(c.what);
        theApp.SetExampleScenes(c.folder);
        const std::vector<TestMenuItem> items = AfxOpenSubmenu(Frame(), 0, "&Ejemplos");
        ASSERT_EQ(Texts(items).size(), 1u);
        // The placeholder carries the identifier of the first example, so that command must do
        // nothing while the list is empty.
        const TestMenuItem placeholder = MenuItemOf(items, ID_FILE_EXAMPLE_FIRST);
        EXPECT_EQ(placeholder.text, "No hay ejemplos instalados");
        EXPECT_FALSE(placeholder.enabled);
        EXPECT_FALSE(AfxChooseMenuItem(Frame(), ID_FILE_EXAMPLE_FIRST));
    }
}

} // namespace
