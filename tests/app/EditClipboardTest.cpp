// Edición > Copiar and Pegar in the running application, on the offscreen platform's clipboard:
// Copy puts the plane's picture (the picture export's, pixel for pixel) and the scene's text (under
// the scene's media type and as plain text); Paste is offered only for a scene, asks first to
// save the changes, opens the scene as a new untitled one, and refuses a damaged scene with the
// message a damaged file gets, changing nothing.
#include "MenuItems.h"
#include "RunningApplication.h"
#include "ScratchFolder.h"
#include "TestFiles.h"

#include "app/CMainFrame.h"
#include "app/CQuorvaneApp.h"
#include "model/CQuorvaneDoc.h"
#include "model/SceneFile.h"
#include "platform/core/AfxHooks.h"
#include "platform/core/StandardIds.h"
#include "platform/gdi/CBitmap.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/VirtualKeys.h"
#include "resources/Resource.h"
#include "view/CQuorvaneView.h"
#include "view/PlanePicture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <optional>

using ::testing::Contains;

namespace {

namespace fs = std::filesystem;

const std::string kSceneType(kSceneMimeType);

// A scene of two charges and a line, as the program writes it.
std::string TwoChargesText() {
    CSceneData scene;
    scene.m_charges = {{3000.0, 5000.0, ChargeSign::Positive, 2.0},
                       {7000.0, 5000.0, ChargeSign::Positive, 3.0}};
    scene.m_lines = {{5000, 2000}};
    scene.m_display.showEquipotentials = true;
    return WriteSceneFile(scene);
}

class EditClipboardTest : public StartedApplication {
protected:
    void SetUp() override {
        StartedApplication::SetUp();
        m_recent = theApp.GetRecentFiles();
        Doc()->SetModifiedFlag(FALSE);
        theApp.OnFileNew();
        AfxSetClipboard(nullptr, {{"text/plain", "nada que pegar"}});
    }
    void TearDown() override {
        RunningApplication::QuestionAnswer() = IDCANCEL;
        RunningApplication::SetRecentFiles(m_recent);
    }

    static bool PasteOffered() {
        return MenuItemOf(AfxOpenMenu(Frame(), 1), ID_EDIT_PASTE).enabled;
    }

    ScratchFolder m_folder{"portapapeles"};
    std::vector<std::string> m_recent; // the recent files before the test, given back after it
};

TEST_F(EditClipboardTest, CopyPutsTheExportsPictureAndTheScenesTextOnTheClipboard) {
    ASSERT_NE(theApp.OpenDocumentFile(QUORVANE_EXAMPLES_DIR "/dipolo.qvn"), nullptr);
    ClickCharge(300, 300); // the scene is no longer the file's
    const CSceneData scene = Doc()->SceneData();

    const std::vector<TestMenuItem> edit = AfxOpenMenu(Frame(), 1);
    EXPECT_TRUE(MenuItemOf(edit, ID_EDIT_COPY).enabled);
    EXPECT_FALSE(MenuItemOf(edit, ID_EDIT_CUT).enabled);
    ASSERT_TRUE(AfxChooseMenuItem(Frame(), ID_EDIT_COPY));

    const std::vector<std::string> formats = AfxGetClipboardFormats();
    EXPECT_THAT(formats, Contains("image/png"));
    EXPECT_THAT(formats, Contains(kSceneType));
    EXPECT_THAT(formats, Contains("text/plain"));
    const std::optional<std::string> text = AfxGetClipboardData(kSceneType);
    ASSERT_TRUE(text);
    EXPECT_EQ(AfxGetClipboardData("text/plain"), text);
    const std::optional<CSceneData> copied = ReadSceneFile(*text, nullptr);
    ASSERT_TRUE(copied);
    EXPECT_TRUE(*copied == scene);

    // The picture is what the export writes for that scene.
    const fs::path sceneFile = m_folder / "copia.qvn";
    const fs::path pngFile = m_folder / "copia.png";
    WriteFileBytes(sceneFile, *text);
    ASSERT_TRUE(ExportScenePicture(sceneFile.string(), pngFile.string()));
    CBitmap expected;
    ASSERT_TRUE(expected.LoadFromFile(pngFile.string()));
    CBitmap picture;
    ASSERT_TRUE(AfxGetClipboardPicture(picture));
    EXPECT_TRUE(AfxSamePixels(picture, expected));

    // Copying changes nothing on screen.
    EXPECT_TRUE(Doc()->SceneData() == scene);
    EXPECT_EQ(Doc()->GetTitle(), "dipolo.qvn");
    EXPECT_TRUE(Messages().empty());
}

// What the clipboard holds decides whether Pegar is offered.
TEST_F(EditClipboardTest, PasteIsOfferedOnlyForAScene) {
    const std::string scene = TwoChargesText();
    const struct {
        const char* what;
        std::vector<CClipboardText> texts;
        bool offered;
    } cases[] = {
        {"a scene under its type", {{kSceneType, scene}}, true},
        {"a scene as plain text", {{"text/plain", scene}}, true},
        {"a damaged scene as plain text",
         {{"text/plain", "quorvane-escena 1\nmapa quizá\n"}},
         true},
        {"other text", {{"text/plain", "Hola, clase"}}, false},
        {"a word that only starts like the header",
         {{"text/plain", "quorvane-escenas 1\n"}},
         false},
        {"nothing", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AfxSetClipboard(nullptr, c.texts);
        EXPECT_EQ(PasteOffered(), c.offered);
        EXPECT_EQ(Frame()->SendCommand(ID_EDIT_PASTE) != FALSE, c.offered);
    }
}

// Each key of Copiar and of Pegar, with the delete tool current and the pointer on a charge:
// a copy leaves the scene, a paste opens the clipboard's scene as a new untitled one.
TEST_F(EditClipboardTest, TheKeysOfCopyAndPasteDoTheirCommands) {
    const std::string twoCharges = TwoChargesText();
    const struct {
        UINT virtualKey;
        UINT modifiers;
        bool pastes;
    } keys[] = {
        {'C', MK_CONTROL, false},
        {VK_INSERT, MK_CONTROL, false},
        {'V', MK_CONTROL, true},
        {VK_INSERT, MK_SHIFT, true},
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(std::to_string(key.virtualKey) + " " + std::to_string(key.modifiers));
        RemoveAllCharges();
        ClickCharge(300, 300);
        Doc()->SetModifiedFlag(FALSE);
        Frame()->SendCommand(ID_TOOL_DELETE);
        AfxSimulateMouse(View(), TestMouse::Move, {300, 300});
        AfxSetClipboard(nullptr, {{"text/plain", twoCharges}});
        AfxSimulateKey(View(), key.virtualKey, key.modifiers);
        AfxPumpMessages(0);
        if (key.pastes) {
            EXPECT_TRUE(Doc()->SceneData() == *ReadSceneFile(twoCharges, nullptr));
        } else {
            EXPECT_EQ(ChargeCount(), 1u);
            const std::optional<std::string> copied = AfxGetClipboardData(kSceneType);
            ASSERT_TRUE(copied);
            EXPECT_TRUE(*ReadSceneFile(*copied, nullptr) == Doc()->SceneData());
        }
        EXPECT_EQ(Doc()->GetTitle(), "Sin título");
        EXPECT_FALSE(Doc()->IsModified());
        Frame()->SendCommand(ID_TOOL_MOVE);
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(EditClipboardTest, PasteAsksToSaveTheChangesThenOpensTheSceneUntitled) {
    const fs::path file = m_folder / "clase.qvn";
    WriteFileBytes(file, "");
    ASSERT_NE(theApp.OpenDocumentFile(file.string()), nullptr);
    ClickCharge(300, 300);
    ASSERT_TRUE(Doc()->IsModified());
    const std::string twoCharges = TwoChargesText();
    AfxSetClipboard(nullptr, {{kSceneType, twoCharges}});

    // Cancelar: nothing changes.
    RunningApplication::QuestionAnswer() = IDCANCEL;
    ASSERT_TRUE(AfxChooseMenuItem(Frame(), ID_EDIT_PASTE));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "¿Desea guardar los cambios en «clase.qvn»?");
    EXPECT_EQ(ChargeCount(), 1u);
    EXPECT_EQ(Doc()->GetTitle(), "clase.qvn");
    EXPECT_TRUE(Doc()->IsModified());

    // No: the clipboard's scene, untitled, and the file as it was.
    RunningApplication::QuestionAnswer() = IDNO;
    ASSERT_TRUE(AfxChooseMenuItem(Frame(), ID_EDIT_PASTE));
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_TRUE(Doc()->SceneData() == *ReadSceneFile(twoCharges, nullptr));
    EXPECT_EQ(Doc()->GetPathName(), "");
    EXPECT_EQ(Frame()->GetWindowText(), "Sin título - Quorvane");
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(ReadFileBytes(file), "");
}

TEST_F(EditClipboardTest, ADamagedSceneIsRefusedWithTheFilesMessageAndNothingChanges) {
    ASSERT_NE(theApp.OpenDocumentFile(QUORVANE_EXAMPLES_DIR "/dipolo.qvn"), nullptr);
    const CSceneData scene = Doc()->SceneData();
    const std::string damaged = "quorvane-escena 1\nmapa si\ncarga 1,5 2000 + 1\n";

    // The message opening the same text as a file gives, after the file's name.
    const fs::path file = m_folder / "rota.qvn";
    WriteFileBytes(file, damaged);
    {
        CQuorvaneDoc other;
        ASSERT_FALSE(other.OnOpenDocument(file.string()));
    }
    ASSERT_EQ(Messages().size(), 1u);
    const std::string fileMessage = Messages()[0];
    const std::string reason =
        fileMessage.substr(fileMessage.find("»: ") + std::string("»: ").size());
    EXPECT_EQ(reason, "línea 3: número no válido «1,5».");
    Messages().clear();

    for (const std::string& type : {kSceneType, std::string("text/plain")}) {
        SCOPED_TRACE(type);
        AfxSetClipboard(nullptr, {{type, damaged}});
        ASSERT_TRUE(AfxChooseMenuItem(Frame(), ID_EDIT_PASTE));
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0], "No se puede abrir la escena del Portapapeles: " + reason);
        Messages().clear();
        EXPECT_TRUE(Doc()->SceneData() == scene);
        EXPECT_EQ(Doc()->GetPathName(), QUORVANE_EXAMPLES_DIR "/dipolo.qvn");
        EXPECT_EQ(Doc()->GetTitle(), "dipolo.qvn");
        EXPECT_FALSE(Doc()->IsModified());
    }
}

} // namespace
