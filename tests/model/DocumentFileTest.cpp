// The document in files: Save writes the scene, Open replaces the scene with a file's or refuses
// it and changes nothing, New empties the scene.
#include "DocumentFixture.h"
#include "ModelChecks.h"
#include "ScratchFolder.h"

#include "model/CEquipotentiel.h"
#include "model/CMobileCharge.h"
#include "model/DocumentTestAccess.h"
#include "platform/core/AfxHooks.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Fills one document with charges, an equipotential line, a mobile charge and changed display
// settings, then compares its state before and after file operations. Take waits until the
// document is idle and copies the scene data, grid and line points into a Picture; ExpectSame
// compares two such copies. Message boxes are diverted into m_messages, so a test can read why a
// file was refused or check that nothing was reported.
class DocumentFileTest : public ::testing::Test {
protected:
    CQuorvaneDoc m_doc{CVisibleBlock::Whole()};
    ScratchFolder m_dir{"doc"};
    std::vector<std::string> m_messages;

    void SetUp() override {
        // The handler captures this, so it has to be taken away before the fixture is destroyed;
        // TearDown does that.
        AfxSetMessageBoxHandler([this](const std::string& text, UINT) {
            m_messages.push_back(text);
            return IDOK;
        });
        m_doc.PlaceCharge(ChargeSign::Negative, CFloatPoint(4000, 6000));
        // Runs while the list holds a single charge, so the head is the negative one whichever end
        // new charges go to.
        m_doc.EditCharge(m_doc.Charges().GetHead(), ChargeSign::Negative, 3.0);
        // The fractions .5 and .25 are exact in binary, and a file that dropped decimals would
        // fail the comparison of scenes.
        m_doc.PlaceCharge(ChargeSign::Positive, CFloatPoint(6100.5, 2000.25));
        m_doc.PlaceEquipotential(CFloatPoint(4000, 7000));
        m_doc.NewMobileCharge();
        m_doc.PlaceMobileCharge(CFloatPoint(100, 200));
        m_doc.EditMobileCharge(ChargeSign::Negative, 4.0, 250.0);
        DisplaySettings display = m_doc.GetDisplay();
        display.showField = true;
        display.showGridLines = true;
        display.animationPeriod = 12;
        m_doc.SetDisplay(display);
        // The grid rebuilt from scratch, as opening a file builds it.
        DocumentTestAccess::RequestGridRecompute(m_doc);
        m_doc.WaitForIdleForTesting();
    }
    void TearDown() override { AfxSetMessageBoxHandler(nullptr); }

    // What a file keeps, and every derived value: tables, grid and line points bit for bit.
    struct Picture {
        CSceneData scene;
        std::vector<NodeValues> grid;
        std::vector<std::vector<CPoint>> lines;
    };
    Picture Take() {
        // Waits before anything is read, so the copy holds finished values and not a half-rebuilt
        // grid.
        m_doc.WaitForIdleForTesting();
        Picture p{m_doc.SceneData(), CopyGrid(m_doc), {}};
        for (POSITION pos = m_doc.Equipotentials().GetHeadPosition(); pos;) {
            const CEquipotentiel* line = m_doc.Equipotentials().GetNext(pos);
            std::vector<CPoint> points;
            // Runs to the array's size and not to m_count, so whatever the array holds past the
            // count is compared too.
            for (int k = 0; k < line->m_points.GetSize(); ++k)
                points.push_back(line->m_points[k]);
            p.lines.push_back(points);
        }
        return p;
    }
    void ExpectSame(const Picture& a, const Picture& b) {
        EXPECT_EQ(a.scene, b.scene);
        // Both grids are indexed below by the size of the first. A failed ASSERT leaves this
        // helper but not the calling test.
        ASSERT_EQ(a.grid.size(), b.grid.size());
        for (std::size_t k = 0; k < a.grid.size(); ++k)
            ASSERT_TRUE(SameValues(a.grid[k], b.grid[k])) << "node " << k;
        EXPECT_EQ(a.lines, b.lines);
    }
};

TEST_F(DocumentFileTest, SaveThenNewThenOpenGivesTheSavedScene) {
    const Picture saved = Take();
    const fs::path file = m_dir / "escena.qvn";
    ASSERT_EQ(m_doc.DoSave(file.string()), TRUE);
    EXPECT_FALSE(m_doc.IsModified());

    // Emptying the document first makes Open rebuild everything from the file; otherwise an Open
    // that did nothing would pass.
    EXPECT_EQ(m_doc.OnNewDocument(), TRUE);
    EXPECT_TRUE(m_doc.Charges().IsEmpty());
    EXPECT_TRUE(m_doc.Equipotentials().IsEmpty());
    EXPECT_EQ(m_doc.MobileCharge(), nullptr);
    EXPECT_EQ(m_doc.SceneData(), CSceneData());
    EXPECT_TRUE(ExpectModelSettled(m_doc));

    ASSERT_EQ(m_doc.OnOpenDocument(file.string()), TRUE);
    EXPECT_FALSE(m_doc.IsModified());
    ExpectSame(Take(), saved);
    EXPECT_TRUE(ExpectModelSettled(m_doc));
    ASSERT_NE(m_doc.MobileCharge(), nullptr);
    EXPECT_EQ(m_doc.MobileCharge()->m_position, CFloatPoint(100, 200));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(DocumentFileTest, AZeroLengthFileOpensAsAnEmptyScene) {
    const fs::path file = m_dir / "antiguo.qvn";
    // The unnamed stream creates the file and closes it within this statement.
    std::ofstream{file};
    ASSERT_EQ(m_doc.OnOpenDocument(file.string()), TRUE);
    EXPECT_EQ(m_doc.SceneData(), CSceneData());
    EXPECT_TRUE(ExpectModelSettled(m_doc));
}

TEST_F(DocumentFileTest, AFileThatIsNotAValidSceneIsRefusedAndChangesNothing) {
    const Picture before = Take();
    const struct {
        const char* content;
        const char* reason;
    } cases[] = {
        {"cualquier contenido\n", "línea 1"},
        {"quorvane-escena 1\ncarga 1 2 + 1,5\n", "línea 2"},
        {"quorvane-escena 1\ncarga 1 2 + 1\n", "fin"}, // cut short
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.content);
        // Keeps the count of one message below to the current case.
        m_messages.clear();
        const fs::path file = m_dir / "mala.qvn";
        std::ofstream(file) << k.content;
        EXPECT_EQ(m_doc.OnOpenDocument(file.string()), FALSE);
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_NE(m_messages[0].find(file.string()), std::string::npos) << m_messages[0];
        EXPECT_NE(m_messages[0].find(k.reason), std::string::npos) << m_messages[0];
        ExpectSame(Take(), before);
    }
    EXPECT_EQ(m_doc.OnOpenDocument(m_dir.Path().string()), FALSE);
    EXPECT_EQ(m_doc.OnOpenDocument((m_dir / "no-existe.qvn").string()), FALSE);
    ExpectSame(Take(), before);
}

} // namespace
