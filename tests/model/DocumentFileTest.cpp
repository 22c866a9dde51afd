// The document keeps nothing in files: New and Open leave the model alone, Save writes nothing.
#include "DocumentFixture.h"
#include "ModelChecks.h"

#include "model/CMobileCharge.h"
#include "platform/core/AfxHooks.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DocumentFileTest : public ::testing::Test {
protected:
    ScopedVisibleBlock m_block{kGridNodes, kGridNodes};
    CQuorvaneDoc m_doc;
    fs::path m_dir = fs::temp_directory_path() / ("quorvane-doc-" + std::to_string(::getpid()));
    std::vector<std::string> m_messages;

    void SetUp() override {
        fs::create_directories(m_dir);
        AfxSetMessageBoxHandler([this](const std::string& text, UINT) {
            m_messages.push_back(text);
            return IDOK;
        });
        auto* c = new CElectricCharge(2, CFloatPoint(4000, 6000), 3.0);
        m_doc.AddCharge(c);
        m_doc.AddToGrid(c);
        m_doc.CreateEquipotential(CFloatPoint(4000, 7000));
        m_doc.CreateMobileCharge()->PlaceAt(CFloatPoint(100, 200));
        m_doc.m_trajectory.AddTail(CPoint(100, 200));
        m_doc.m_showField = TRUE;
    }
    void TearDown() override {
        AfxSetMessageBoxHandler(nullptr);
        fs::remove_all(m_dir);
    }

    void ExpectModelUnchanged(const std::vector<NodeValues>& grid) {
        EXPECT_EQ(m_doc.m_charges.GetCount(), 1u);
        EXPECT_EQ(m_doc.m_equipotentials.GetCount(), 1u);
        ASSERT_NE(m_doc.m_mobileCharge, nullptr);
        EXPECT_EQ(m_doc.m_mobileCharge->m_startPosition, CFloatPoint(100, 200));
        EXPECT_EQ(m_doc.m_trajectory.GetCount(), 1u);
        EXPECT_EQ(m_doc.m_showField, TRUE);
        const auto now = CopyGrid(m_doc);
        for (std::size_t k = 0; k < now.size(); ++k)
            ASSERT_TRUE(SameValues(now[k], grid[k]));
        EXPECT_FALSE(m_doc.IsModified());
    }
};

TEST_F(DocumentFileTest, NewAndOpenLeaveTheModelAndSaveWritesAnEmptyFile) {
    const auto grid = CopyGrid(m_doc);
    EXPECT_EQ(m_doc.OnNewDocument(), TRUE);
    EXPECT_EQ(m_doc.GetTitle(), CDocument::UntitledName());
    ExpectModelUnchanged(grid);

    const fs::path other = m_dir / "otro.qvn";
    std::ofstream(other) << "cualquier contenido\n";
    EXPECT_EQ(m_doc.OnOpenDocument(other.string()), TRUE);
    ExpectModelUnchanged(grid);

    const fs::path saved = m_dir / "guardado.qvn";
    EXPECT_EQ(m_doc.DoSave(saved.string()), TRUE);
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(fs::file_size(saved), 0u);
    EXPECT_EQ(m_doc.GetPathName(), saved.string());
    ExpectModelUnchanged(grid);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(DocumentFileTest, OpeningAFolderOrAMissingFileFails) {
    const auto grid = CopyGrid(m_doc);
    EXPECT_EQ(m_doc.OnOpenDocument(m_dir.string()), FALSE);
    EXPECT_EQ(m_doc.OnOpenDocument((m_dir / "no-existe.qvn").string()), FALSE);
    EXPECT_EQ(m_messages.size(), 2u);
    ExpectModelUnchanged(grid);
}

} // namespace
