// The example scenes that ship with the program: each opens through the document's open path
// without a refusal and holds what its lesson needs; the deflected mobile charge's walk passes
// between its two charges and leaves through the bottom of the plane.
#include "DocumentFixture.h"

#include "model/CEquipotentiel.h"
#include "model/CMobileCharge.h"
#include "platform/core/AfxHooks.h"

#include <string>
#include <vector>

namespace {

struct Example {
    const char* file;
    int positive;
    int negative;
    int lines;
    bool mobile;
};

class ExampleScenesTest : public DocumentFixture {
protected:
    std::vector<std::string> m_messages;
    void SetUp() override {
        AfxSetMessageBoxHandler([this](const std::string& text, UINT) {
            m_messages.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override { AfxSetMessageBoxHandler(nullptr); }
    bool Open(const char* file) {
        return m_doc.OnOpenDocument(std::string(QUORVANE_EXAMPLES_DIR "/") + file) != FALSE;
    }
};

TEST_F(ExampleScenesTest, EveryExampleOpensWithItsObjects) {
    const Example examples[] = {
        {"dipolo.qvn", 1, 1, 5, false},        {"cargas-iguales.qvn", 2, 0, 4, false},
        {"condensador.qvn", 7, 7, 3, false},   {"cuadrupolo.qvn", 2, 2, 6, false},
        {"carga-desviada.qvn", 2, 0, 2, true},
    };
    for (const Example& e : examples) {
        SCOPED_TRACE(e.file);
        ASSERT_TRUE(Open(e.file));
        EXPECT_TRUE(m_messages.empty()) << m_messages.front();
        int positive = 0;
        int negative = 0;
        for (POSITION pos = m_doc.Charges().GetHeadPosition(); pos;)
            ++(m_doc.Charges().GetNext(pos)->m_sign == ChargeSign::Positive ? positive : negative);
        EXPECT_EQ(positive, e.positive);
        EXPECT_EQ(negative, e.negative);
        EXPECT_EQ(m_doc.Equipotentials().GetCount(), e.lines);
        EXPECT_EQ(m_doc.MobileCharge() != nullptr, e.mobile);
        EXPECT_FALSE(m_doc.IsModified());
        // Every line traced to points, none left as a bare seed.
        m_doc.WaitForIdleForTesting();
        for (POSITION pos = m_doc.Equipotentials().GetHeadPosition(); pos;)
            EXPECT_GT(m_doc.Equipotentials().GetNext(pos)->m_count, 10);
    }
}

TEST_F(ExampleScenesTest, DeflectedChargeFallsBetweenItsChargesAndLeavesAtTheBottom) {
    ASSERT_TRUE(Open("carga-desviada.qvn"));
    const double startX = m_doc.MobileCharge()->m_startPosition.x;
    m_doc.BeginMobileWalk();
    double xBetween = -1.0; // where the walk comes down to the charges' height
    bool leftAtBottom = false;
    for (int step = 0; step < 2000 && !leftAtBottom; ++step) {
        const CQuorvaneDoc::MobileStep result = m_doc.StepMobileCharge();
        ASSERT_NE(result.outcome, CQuorvaneDoc::MobileStep::kNoMobileCharge);
        const CFloatPoint p = m_doc.MobileCharge()->m_position;
        if (xBetween < 0 && p.y < 5000)
            xBetween = p.x;
        // A walk that ends on a fixed charge keeps its trajectory; one that leaves empties it.
        if (result.outcome == CQuorvaneDoc::MobileStep::kEnded) {
            ASSERT_TRUE(m_doc.Trajectory().IsEmpty()) << "the walk ended on a fixed charge";
            leftAtBottom = true;
        }
    }
    EXPECT_TRUE(leftAtBottom);
    EXPECT_GT(xBetween, 3000 + 500);
    EXPECT_LT(xBetween, 7000 - 500);
    EXPECT_GT(xBetween - startX, 1000) << "the repulsion should push it well to the side";
}

} // namespace
