// Saving and opening scenes in the real application, with the toolkit's own message box and file
// dialogs answered as the user would: a scene saved, renewed and opened again is the same model
// bit for bit and draws the same picture; New, Open and closing the window ask first whether to
// save a modified scene and follow each answer; damaged files opened through Abrir or the recent
// list are refused with a message naming the file and the line and change nothing; a save that
// cannot be written keeps the document modified and the old file whole.
#include "ModelImage.h"
#include "NamedPipe.h"
#include "RunningApplication.h"
#include "ScratchFolder.h"
#include "TestFiles.h"
#include "ViewInput.h"
#include "ViewPicture.h"
#include "WaitFor.h"

#include "app/CMainFrame.h"
#include "app/CQuorvaneApp.h"
#include "model/CElectricCharge.h"
#include "model/CMobileCharge.h"
#include "model/CQuorvaneDoc.h"
#include "model/DocumentTestAccess.h"
#include "model/SceneFile.h"
#include "platform/core/AfxHooks.h"
#include "platform/core/StandardIds.h"
#include "platform/gdi/CBitmap.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/CommonDialogs.h"
#include "resources/Resource.h"
#include "view/CQuorvaneView.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

namespace {

namespace fs = std::filesystem;

// Charges in the file at path, or -1 when it holds no valid scene.
int ChargesInFile(const fs::path& path) {
    const std::optional<CSceneData> scene = ReadSceneFile(ReadFileBytes(path), nullptr);
    return scene ? int(scene->m_charges.size()) : -1;
}

// A scene of n charges in a row.
CSceneData Row(int n) {
    CSceneData scene;
    for (int k = 0; k < n; ++k)
        scene.m_charges.push_back({1000.0 + 800.0 * k, 5000.0,
                                   k % 2 ? ChargeSign::Negative : ChargeSign::Positive, 1.0 + k});
    return scene;
}

// The real application with the toolkit's message box and file dialogs, starting each test from
// an unmodified new scene.
class SceneFilesTest : public StartedApplication {
protected:
    void SetUp() override {
        StartedApplication::SetUp();
        Doc()->SetModifiedFlag(FALSE);
        theApp.OnFileNew();
        AfxSetMessageBoxHandler(AfxToolkitMessageBox);
        AfxSetFilePromptHandler(AfxToolkitPromptForFileName);
    }
    void TearDown() override {
        AfxSetFilePromptHandler(nullptr);
        RunningApplication::RecordMessageBoxes();
    }

    // The file dialog of a command answered with path (empty: cancelled).
    static void Command(UINT id, const fs::path& path = {}) {
        FileDialogAnswer chooser(path.string());
        Frame()->SendCommand(id);
        AfxPumpMessages();
    }
    // A saved scene of n charges at m_folder / name, open and unmodified.
    fs::path OpenScene(const std::string& name, int n) {
        const fs::path path = m_folder / name;
        WriteFileBytes(path, WriteSceneFile(Row(n)));
        EXPECT_NE(theApp.OpenDocumentFile(path.string()), nullptr);
        EXPECT_FALSE(Doc()->IsModified());
        return path;
    }

    ScratchFolder m_folder{"escenas"};
};

// A random scene made through the document's operations and the view's commands, the way the
// user builds one: charges of both signs and every magnitude, lines, a mobile charge with its
// own values, toggles and a speed.
void BuildRandomScene(unsigned seed) {
    std::mt19937 rng(seed);
    auto uniform = [&rng](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    };
    auto coordinate = [&] { return std::uniform_real_distribution<double>(200.0, 9800.0)(rng); };
    CQuorvaneDoc* doc = RunningApplication::Doc();
    const int charges = uniform(1, 25);
    for (int k = 0; k < charges; ++k) {
        CElectricCharge* c = doc->PlaceCharge(static_cast<ChargeSign>(uniform(1, 2)),
                                              CFloatPoint(coordinate(), coordinate()));
        doc->EditCharge(c, c->m_sign, uniform(1, 10));
        if (uniform(0, 3) == 0)
            doc->MoveCharge(c, CFloatPoint(coordinate(), coordinate()));
    }
    // A line's seed is a clicked point: whole world units.
    for (int k = uniform(0, 6); k > 0; --k)
        doc->PlaceEquipotential(CFloatPoint(uniform(200, 9800), uniform(200, 9800)));
    if (uniform(0, 1) == 1) {
        doc->NewMobileCharge();
        doc->PlaceMobileCharge(CFloatPoint(coordinate(), coordinate()));
        doc->EditMobileCharge(static_cast<ChargeSign>(uniform(1, 2)), uniform(1, 10),
                              uniform(0, 1000));
    }
    for (UINT toggle : {ID_SHOW_GRID_LINES, ID_SHOW_VOLTAGE, ID_SHOW_FIELD, ID_SHOW_FORCES,
                        ID_SHOW_EQUIPOTENTIALS, ID_SHOW_CONTROL_POINTS})
        if (uniform(0, 1) == 1)
            RunningApplication::Frame()->SendCommand(toggle);
    for (int k = uniform(0, 8); k > 0; --k)
        RunningApplication::Frame()->SendCommand(ID_SLOW_DOWN);
}

TEST_F(SceneFilesTest, ASavedSceneOpensAgainBitForBitAndDrawsTheSamePicture) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const fs::path path = m_folder / ("campo" + std::to_string(seed) + ".qvn");
        BuildRandomScene(seed);
        CQuorvaneDoc* doc = Doc();
        ASSERT_TRUE(doc->IsModified());
        // Adding and subtracting tables as the scene was built leaves rounding in the grid that
        // the fresh sum an opened scene makes does not have: the grid is rebuilt whole first.
        DocumentTestAccess::RequestGridRecompute(*doc);
        doc->WaitForIdleForTesting();
        const ModelImage saved = CaptureModel(*doc);
        const std::unique_ptr<CBitmap> savedPicture = DrawViewPicture(*View());
        ASSERT_NE(savedPicture, nullptr);

        MessageBoxAnswer boxes(IDCANCEL);
        Command(ID_FILE_SAVE_AS, path);
        EXPECT_FALSE(doc->IsModified());
        Command(ID_FILE_NEW);
        EXPECT_EQ(doc->Charges().GetCount(), 0u);
        EXPECT_EQ(doc->Equipotentials().GetCount(), 0u);
        EXPECT_EQ(doc->MobileCharge(), nullptr);
        EXPECT_EQ(doc->GetTitle(), "Sin título");
        Command(ID_FILE_OPEN, path);
        doc->WaitForIdleForTesting();
        EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].text;

        EXPECT_EQ(ModelImageDifference(saved, CaptureModel(*doc)), "");
        const std::unique_ptr<CBitmap> openedPicture = DrawViewPicture(*View());
        ASSERT_NE(openedPicture, nullptr);
        EXPECT_TRUE(AfxSamePixels(*savedPicture, *openedPicture));
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(doc->GetTitle(), path.filename().string());
        ASSERT_FALSE(theApp.GetRecentFiles().empty());
        EXPECT_EQ(theApp.GetRecentFiles().front(), path.string());
    }
}

enum class Action { New, Open, Close };

TEST_F(SceneFilesTest, NewOpenAndClosingAskFirstAndFollowTheAnswer) {
    struct Case {
        Action action;
        int answer;
    };
    std::vector<Case> cases;
    for (Action action : {Action::New, Action::Open})
        for (int answer : {IDYES, IDNO, IDCANCEL})
            cases.push_back({action, answer});
    // Sí and No to closing end the program: ClosingTheWindowAsksFirst runs them in a process of
    // their own.
    cases.push_back({Action::Close, IDCANCEL});

    for (const Case& c : cases) {
        SCOPED_TRACE("action " + std::to_string(int(c.action)) + ", answer " +
                     std::to_string(c.answer));
        const fs::path saved = OpenScene("a.qvn", 1);
        const fs::path other = m_folder / "b.qvn";
        WriteFileBytes(other, WriteSceneFile(Row(3)));
        ClickCharge(600, 300);
        ASSERT_TRUE(Doc()->IsModified());

        MessageBoxAnswer question(c.answer);
        FileDialogAnswer chooser(other.string());
        switch (c.action) {
        case Action::New:
            Frame()->SendCommand(ID_FILE_NEW);
            break;
        case Action::Open:
            Frame()->SendCommand(ID_FILE_OPEN);
            break;
        case Action::Close:
            AfxCloseWindowAsUser(Frame());
            break;
        }
        AfxPumpMessages();

        ASSERT_EQ(question.Boxes().size(), 1u);
        EXPECT_EQ(question.Boxes()[0].text, "¿Desea guardar los cambios en «a.qvn»?");
        EXPECT_THAT(question.Boxes()[0].buttons, UnorderedElementsAre("Sí", "No", "Cancelar"));
        EXPECT_EQ(ChargesInFile(saved), c.answer == IDYES ? 2 : 1);
        if (c.answer == IDCANCEL) {
            EXPECT_TRUE(chooser.Dialogs().empty());
            EXPECT_EQ(ChargeCount(), 2u);
            EXPECT_TRUE(Doc()->IsModified());
            EXPECT_EQ(Doc()->GetTitle(), "a.qvn");
            EXPECT_TRUE(Frame()->IsWindowVisible());
            continue;
        }
        EXPECT_FALSE(Doc()->IsModified());
        if (c.action == Action::New) {
            EXPECT_EQ(ChargeCount(), 0u);
            EXPECT_EQ(Doc()->GetTitle(), "Sin título");
        } else {
            EXPECT_EQ(chooser.Dialogs().size(), 1u);
            EXPECT_EQ(ChargeCount(), 3u);
            EXPECT_EQ(Doc()->GetTitle(), "b.qvn");
        }
    }
}

TEST_F(SceneFilesTest, AnUnmodifiedSceneIsReplacedWithoutAQuestion) {
    const fs::path path = m_folder / "c.qvn";
    WriteFileBytes(path, WriteSceneFile(Row(2)));
    MessageBoxAnswer question(IDCANCEL);
    // Just new, just opened, just saved: New and Open (cancelled at its file dialog) ask nothing.
    for (int state = 0; state < 3; ++state) {
        SCOPED_TRACE("state " + std::to_string(state));
        if (state == 0) {
            Command(ID_FILE_NEW);
        } else if (state == 1) {
            Command(ID_FILE_OPEN, path);
            EXPECT_EQ(ChargeCount(), 2u);
        } else {
            Command(ID_FILE_OPEN, path);
            ClickCharge(600, 300);
            Command(ID_FILE_SAVE);
            EXPECT_EQ(ChargesInFile(path), 3);
        }
        EXPECT_FALSE(Doc()->IsModified());
        Command(ID_FILE_OPEN);
        Command(ID_FILE_NEW);
        EXPECT_TRUE(question.Boxes().empty());
        EXPECT_EQ(ChargeCount(), 0u);
    }
}

// In a process of its own: a modified scene (or, with answer 0, an unmodified one) and the
// window's close button; the process ends 0 when the window closed after the question due and
// the file holds what the answer saved.
[[noreturn]] void CloseWithAnswer(int answer) {
    if (!RunningApplication::Start())
        std::_Exit(3);
    AfxSetMessageBoxHandler(AfxToolkitMessageBox);
    const fs::path path = fs::path(std::getenv("XDG_CONFIG_HOME")).parent_path() / "cierre.qvn";
    WriteFileBytes(path, WriteSceneFile(Row(1)));
    if (theApp.OpenDocumentFile(path.string()) == nullptr)
        std::_Exit(4);
    if (answer != 0)
        ::ClickCharge(*RunningApplication::Frame(), *RunningApplication::View(), CPoint(600, 300));
    std::size_t questions = 0;
    {
        MessageBoxAnswer question(answer == 0 ? IDCANCEL : answer);
        AfxCloseWindowAsUser(RunningApplication::Frame());
        questions = question.Boxes().size();
    }
    const bool closed = !RunningApplication::Frame()->IsWindowVisible();
    const int charges = ChargesInFile(path);
    RunningApplication::Finish();
    std::fflush(stdout);
    if (!closed)
        std::_Exit(5);
    if (questions != (answer == 0 ? 0u : 1u))
        std::_Exit(6);
    if (charges != (answer == IDYES ? 2 : 1))
        std::_Exit(7);
    std::_Exit(0);
}

TEST(SceneFilesDeathTest, ClosingTheWindowAsksFirst) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int answer : {IDYES, IDNO, 0}) {
        SCOPED_TRACE("answer " + std::to_string(answer));
        EXPECT_EXIT(CloseWithAnswer(answer), ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(SceneFilesTest, DamagedFilesAreRefusedAndChangeNothing) {
    std::string badNumber = WriteSceneFile(Row(3));
    // The second charge's x on line 3 written with a decimal comma.
    const std::size_t at = badNumber.find("1800");
    ASSERT_NE(at, std::string::npos);
    badNumber.replace(at, 4, "1800,5");
    const int badLine = 1 + int(std::count(badNumber.begin(), badNumber.begin() + long(at), '\n'));
    const std::string whole = WriteSceneFile(Row(4));
    const struct {
        const char* name;
        std::string bytes; // empty: a named pipe
        std::string said;
    } cases[] = {
        {"otro.qvn", "P3\n2 2\n255\n", "línea 1: no es un archivo de escena de Quorvane"},
        {"coma.qvn", badNumber, "línea " + std::to_string(badLine) + ": número no válido «1800,5»"},
        {"cortado.qvn", whole.substr(0, whole.rfind('\n', whole.size() / 2) + 1),
         "archivo incompleto"},
        {"tuberia.qvn", "", "es una tubería con nombre"},
    };
    for (const auto& c : cases) {
        for (bool recent : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (recent ? " from the recent list" : " by Abrir"));
            // The file is valid while it is opened once, so that it enters the recent list; then
            // it is damaged, and another scene is open when it is opened again.
            const fs::path path = OpenScene(c.name, 1);
            if (c.bytes.empty()) {
                fs::remove(path);
                ASSERT_TRUE(MakeNamedPipe(path.string()));
            } else {
                WriteFileBytes(path, c.bytes);
            }
            OpenScene("actual.qvn", 2);
            const CSceneData scene = Doc()->SceneData();
            const std::vector<std::string> recentFiles = theApp.GetRecentFiles();
            ASSERT_EQ(recentFiles.size() >= 2 ? recentFiles[1] : "", path.string());

            MessageBoxAnswer answer(IDOK);
            {
                std::optional<StuckPipeGuard> guard;
                if (c.bytes.empty())
                    guard.emplace(path.string());
                if (recent)
                    EXPECT_TRUE(AfxChooseMenuItem(Frame(), ID_FILE_MRU_FILE1 + 1));
                else
                    Command(ID_FILE_OPEN, path);
                EXPECT_FALSE(guard && guard->Released()) << "the open waited on the pipe";
            }
            ASSERT_EQ(answer.Boxes().size(), 1u);
            EXPECT_THAT(answer.Boxes()[0].text, HasSubstr("«" + path.string() + "»"));
            EXPECT_THAT(answer.Boxes()[0].text, HasSubstr(c.said));
            EXPECT_TRUE(Doc()->SceneData() == scene);
            EXPECT_EQ(Doc()->GetTitle(), "actual.qvn");
            EXPECT_EQ(Frame()->GetWindowText(), "actual.qvn - Quorvane");
            EXPECT_EQ(theApp.GetRecentFiles(), recentFiles);
            fs::remove(path);
        }
    }
}

TEST_F(SceneFilesTest, AZeroLengthFileOpensAsAnEmptyScene) {
    OpenScene("actual.qvn", 2);
    Frame()->SendCommand(ID_SHOW_GRID_LINES);
    Command(ID_FILE_SAVE);
    const fs::path empty = m_folder / "antiguo.qvn";
    WriteFileBytes(empty, "");
    MessageBoxAnswer answer(IDOK);
    Command(ID_FILE_OPEN, empty);
    EXPECT_TRUE(answer.Boxes().empty());
    EXPECT_TRUE(Doc()->SceneData() == CSceneData{});
    EXPECT_EQ(Doc()->GetTitle(), "antiguo.qvn");
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(SceneFilesTest, ASaveThatCannotBeWrittenKeepsTheSceneModifiedAndTheOldFile) {
    const fs::path saved = OpenScene("a.qvn", 1);
    const std::string before = ReadFileBytes(saved);
    ClickCharge(600, 300);
    const struct {
        fs::path target;
        const char* reason;
    } cases[] = {
        {m_folder / "falta" / "b.qvn", "la carpeta no existe"},
        {saved / "b.qvn", "una parte de la ruta no es una carpeta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.string());
        MessageBoxAnswer answer(IDOK);
        Command(ID_FILE_SAVE_AS, c.target);
        ASSERT_EQ(answer.Boxes().size(), 1u);
        EXPECT_THAT(answer.Boxes()[0].text, HasSubstr("«" + c.target.string() + "»"));
        EXPECT_THAT(answer.Boxes()[0].text, HasSubstr(c.reason));
        EXPECT_TRUE(Doc()->IsModified());
        EXPECT_EQ(Doc()->GetPathName(), saved.string());
        EXPECT_EQ(ReadFileBytes(saved), before);
        EXPECT_FALSE(fs::exists(c.target));
    }
}

// Guardar to the scene's own path, whose folder can no longer be written (here it is gone, which
// also stops root), says why and that another place will be asked, then opens the Save As
// dialog: a name chosen there keeps the scene; a cancelled dialog keeps it modified and unsaved.
TEST_F(SceneFilesTest, ASaveThatCannotWriteItsFileOffersAnotherPlace) {
    for (const bool chosen : {true, false}) {
        SCOPED_TRACE(chosen ? "a place chosen" : "the dialog cancelled");
        const fs::path folder = m_folder / "clase";
        fs::create_directories(folder);
        const fs::path saved = folder / "a.qvn";
        WriteFileBytes(saved, WriteSceneFile(Row(1)));
        ASSERT_NE(theApp.OpenDocumentFile(saved.string()), nullptr);
        ClickCharge(600, 300);
        const CSceneData scene = Doc()->SceneData();
        fs::rename(folder, m_folder / "clase-movida");
        const fs::path elsewhere = m_folder / "otro.qvn";

        MessageBoxAnswer answer(IDOK);
        FileDialogAnswer chooser(chosen ? elsewhere.string() : "");
        Frame()->SendCommand(ID_FILE_SAVE);
        AfxPumpMessages();
        ASSERT_EQ(answer.Boxes().size(), 1u);
        EXPECT_THAT(answer.Boxes()[0].text, HasSubstr("«" + saved.string() + "»"));
        EXPECT_THAT(answer.Boxes()[0].text, HasSubstr("Elija otro lugar donde guardarlo."));
        ASSERT_EQ(chooser.Dialogs().size(), 1u);
        EXPECT_FALSE(chooser.Dialogs()[0].open);
        EXPECT_EQ(ReadFileBytes(m_folder / "clase-movida" / "a.qvn"), WriteSceneFile(Row(1)));
        if (chosen) {
            EXPECT_FALSE(Doc()->IsModified());
            EXPECT_EQ(Doc()->GetPathName(), elsewhere.string());
            EXPECT_EQ(ReadFileBytes(elsewhere), WriteSceneFile(scene));
        } else {
            EXPECT_TRUE(Doc()->IsModified());
            EXPECT_EQ(Doc()->GetPathName(), saved.string());
        }
        fs::remove_all(m_folder / "clase-movida");
        fs::remove(elsewhere);
        Doc()->SetModifiedFlag(FALSE);
    }
}

} // namespace
