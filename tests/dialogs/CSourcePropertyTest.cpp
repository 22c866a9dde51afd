// The source properties dialog driven as the user would: typing into the edits, clicking the
// sign buttons and "Aceptar"/"Cancelar", on the offscreen platform with the program's resources.

#include "dialogs/CSourceProperty.h"

#include "platform/core/AfxHooks.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CMemoryDC.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/VirtualKeys.h"
#include "resources/QuorvaneResources.h"
#include "resources/Resource.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

class SourcePropertyTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallQuorvaneResources();
        AfxSetMessageBoxHandler([this](const std::string& text, UINT) {
            messages.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override { AfxSetMessageBoxHandler(nullptr); }

    // Runs the dialog with steps that act on it from inside its modal loop; a dialog that they
    // leave open is cancelled.
    int Run(CSourceProperty& dlg, std::function<void(CDialog&)> steps) {
        return RunModalWith(dlg, std::move(steps));
    }

    std::vector<std::string> messages;
};

// Colour of the preview drawn by the dialog at one client pixel.
COLORREF PreviewPixel(const CSourceProperty& dlg, int x, int y) {
    CMemoryDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 400, 120));
    dc.SelectObject(&bitmap);
    dc.PatBlt(0, 0, 400, 120, WHITENESS);
    dlg.DrawPreview(&dc);
    return bitmap.GetPixel(x, y);
}

// The labels show a colon after their words, for the eye: a screen reader reads the words alone,
// as the names of the edit fields they label.
TEST_F(SourcePropertyTest, TheLabelsAreReadWithoutTheirColon) {
    CSourceProperty dlg;
    Run(dlg, [&](CDialog& d) {
        std::map<std::string, std::string> names;
        for (const TestDialogStatic& s : AfxGetDialogStatics(&d))
            if (!s.picture)
                names[s.text] = s.accessibleName;
        const std::map<std::string, std::string> expected = {
            {"Nano Coulombs :", "Nano Coulombs"}, {"Peso en gramos :", "Peso en gramos"}};
        EXPECT_EQ(names, expected);
    });
}

// Given nothing, the dialog shows its own starting values: 0 nC, 1 g with the weight enabled,
// positive. 0 nC is out of range, so the user types a charge; the rest is given back as shown.
TEST_F(SourcePropertyTest, GivenNothingItShowsItsStartingValues) {
    CSourceProperty dlg;
    const int result = Run(dlg, [&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_NANOCOULOMBS), "0");
        EXPECT_EQ(d.GetDlgItemText(IDC_WEIGHT), "1");
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_POSITIVE), 1u);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_NEGATIVE), 0u);
        ASSERT_NE(d.GetDlgItem(IDC_WEIGHT), nullptr);
        EXPECT_TRUE(d.GetDlgItem(IDC_WEIGHT)->IsWindowEnabled());
        d.SetDlgItemText(IDC_NANOCOULOMBS, "5");
        PressDialogKey(d, VK_RETURN);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_nanoCoulombs, 5);
    EXPECT_EQ(dlg.m_weightGrams, 1);
    EXPECT_EQ(dlg.m_sign, ChargeSign::Positive);
    EXPECT_TRUE(messages.empty());
}

// Opening shows the values and the sign it was given; the weight is enabled for the mobile
// charge and shows 0, disabled, for a fixed one. The focus starts on the charge's value; Enter
// (through the default button) or a click on "Aceptar" takes what is shown, 0 g included since
// it is in range.
TEST_F(SourcePropertyTest, AcceptingTakesTheShownValuesOfAMobileOrAFixedCharge) {
    struct Case {
        const char* what;
        int charge, weight;
        ChargeSign sign;
        BOOL weightDisabled;
        bool byEnter;
    } cases[] = {
        {"mobile charge with its defaults", 1, 100, ChargeSign::Positive, FALSE, true},
        {"fixed charge", 3, 0, ChargeSign::Negative, TRUE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        CSourceProperty dlg;
        dlg.m_nanoCoulombs = c.charge;
        dlg.m_weightGrams = c.weight;
        dlg.m_sign = c.sign;
        dlg.m_weightDisabled = c.weightDisabled;
        const int result = Run(dlg, [&](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_NANOCOULOMBS), std::to_string(c.charge));
            EXPECT_EQ(d.GetDlgItemText(IDC_WEIGHT), std::to_string(c.weight));
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_POSITIVE), c.sign == ChargeSign::Positive ? 1u : 0u);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_NEGATIVE), c.sign == ChargeSign::Negative ? 1u : 0u);
            ASSERT_NE(d.GetDlgItem(IDC_WEIGHT), nullptr);
            EXPECT_EQ(d.GetDlgItem(IDC_WEIGHT)->IsWindowEnabled() != FALSE, !c.weightDisabled);
            EXPECT_EQ(FocusedDialogControl(d), IDC_NANOCOULOMBS);
            if (c.byEnter)
                PressDialogKey(d, VK_RETURN);
            else
                ClickDialogButton(d, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dlg.m_nanoCoulombs, c.charge);
        EXPECT_EQ(dlg.m_weightGrams, c.weight);
        EXPECT_EQ(dlg.m_sign, c.sign);
        EXPECT_TRUE(messages.empty());
    }
}

struct Entry {
    const char* charge;
    const char* weight;
    int expectedCharge; // when accepted
    int expectedWeight;
};

TEST_F(SourcePropertyTest, ValuesAtTheEdgesOfTheRangesAreAccepted) {
    const Entry cases[] = {{"1", "0", 1, 0}, {"10", "1000", 10, 1000}};
    for (const Entry& e : cases) {
        SCOPED_TRACE(std::string(e.charge) + " / " + e.weight);
        CSourceProperty dlg;
        dlg.m_nanoCoulombs = 5;
        dlg.m_weightGrams = 5;
        const int result = Run(dlg, [&](CDialog& d) {
            d.SetDlgItemText(IDC_NANOCOULOMBS, e.charge);
            d.SetDlgItemText(IDC_WEIGHT, e.weight);
            ClickDialogButton(d, IDOK);
            if (IsDialogOpen(d))
                ClickDialogButton(d, IDCANCEL);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dlg.m_nanoCoulombs, e.expectedCharge);
        EXPECT_EQ(dlg.m_weightGrams, e.expectedWeight);
        EXPECT_TRUE(messages.empty());
    }
}

// A refused value keeps the dialog open with a message, puts the focus back on the offending
// edit and keeps every text as typed; correcting it then closes the dialog with the values.
TEST_F(SourcePropertyTest, RefusedValuesKeepTheDialogOpenOnTheField) {
    struct Refusal {
        int field;
        const char* text;
    };
    const Refusal cases[] = {
        {IDC_NANOCOULOMBS, "0"},   {IDC_NANOCOULOMBS, "11"}, {IDC_WEIGHT, "1001"},
        {IDC_NANOCOULOMBS, "abc"}, {IDC_NANOCOULOMBS, ""},   {IDC_NANOCOULOMBS, "99999999999"},
        {IDC_WEIGHT, "abc"},       {IDC_WEIGHT, ""},         {IDC_WEIGHT, "-1"},
        {IDC_NANOCOULOMBS, "2.5"},
    };
    for (const Refusal& r : cases) {
        SCOPED_TRACE(std::to_string(r.field) + " '" + r.text + "'");
        messages.clear();
        CSourceProperty dlg;
        dlg.m_nanoCoulombs = 4;
        dlg.m_weightGrams = 40;
        const int other = r.field == IDC_WEIGHT ? IDC_NANOCOULOMBS : IDC_WEIGHT;
        const int result = Run(dlg, [&](CDialog& d) {
            d.SetDlgItemText(other, other == IDC_WEIGHT ? "60" : "6");
            d.SetDlgItemText(r.field, r.text);
            ClickDialogButton(d, IDOK);
            EXPECT_TRUE(IsDialogOpen(d));
            EXPECT_EQ(messages.size(), 1u);
            EXPECT_EQ(FocusedDialogControl(d), r.field);
            EXPECT_EQ(d.GetDlgItemText(r.field), r.text);
            EXPECT_EQ(d.GetDlgItemText(other), other == IDC_WEIGHT ? "60" : "6");
            d.SetDlgItemText(r.field, r.field == IDC_WEIGHT ? "70" : "7");
            ClickDialogButton(d, IDOK);
            if (IsDialogOpen(d))
                ClickDialogButton(d, IDCANCEL);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dlg.m_nanoCoulombs, r.field == IDC_WEIGHT ? 6 : 7);
        EXPECT_EQ(dlg.m_weightGrams, r.field == IDC_WEIGHT ? 70 : 60);
    }
}

// The sign buttons set the sign and recolour the disc; the white plus stays in both colours.
TEST_F(SourcePropertyTest, SignButtonsRecolourThePreview) {
    CSourceProperty dlg;
    dlg.m_nanoCoulombs = 1;
    dlg.m_weightGrams = 100;
    EXPECT_EQ(PreviewPixel(dlg, 280 - 13, 45), RGB(255, 0, 0));
    EXPECT_EQ(PreviewPixel(dlg, 280, 45 + 13), RGB(255, 0, 0));
    EXPECT_EQ(PreviewPixel(dlg, 280, 45), RGB(255, 255, 255));
    EXPECT_EQ(PreviewPixel(dlg, 280 + 9, 45), RGB(255, 255, 255));
    EXPECT_EQ(PreviewPixel(dlg, 280, 45 - 9), RGB(255, 255, 255));
    EXPECT_EQ(PreviewPixel(dlg, 280 + 18, 45), RGB(255, 255, 255)); // outside the disc

    ChargeSign signAfterNegative = ChargeSign::Positive;
    COLORREF negativePixel = 0;
    COLORREF negativeCentre = 0;
    const int result = Run(dlg, [&](CDialog& d) {
        auto& self = static_cast<CSourceProperty&>(d);
        ClickDialogButton(d, IDC_NEGATIVE);
        signAfterNegative = self.m_sign;
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_NEGATIVE), 1u);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_POSITIVE), 0u);
        negativePixel = PreviewPixel(self, 280 - 13, 45);
        negativeCentre = PreviewPixel(self, 280, 45);
        ClickDialogButton(d, IDC_POSITIVE);
        EXPECT_EQ(self.m_sign, ChargeSign::Positive);
        EXPECT_EQ(PreviewPixel(self, 280 - 13, 45), RGB(255, 0, 0));
        ClickDialogButton(d, IDC_NEGATIVE);
        ClickDialogButton(d, IDOK);
    });
    EXPECT_EQ(signAfterNegative, ChargeSign::Negative);
    EXPECT_EQ(negativePixel, RGB(0, 0, 255));
    EXPECT_EQ(negativeCentre, RGB(255, 255, 255));
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_sign, ChargeSign::Negative);
}

// "Cancelar", Escape: the caller gets IDCANCEL and reads nothing, whatever was typed or clicked.
TEST_F(SourcePropertyTest, CancelReturnsNothing) {
    for (UINT how : {UINT(IDCANCEL), VK_ESCAPE}) {
        CSourceProperty dlg;
        dlg.m_nanoCoulombs = 2;
        dlg.m_weightGrams = 20;
        const int result = Run(dlg, [&](CDialog& d) {
            ClickDialogButton(d, IDC_NEGATIVE);
            d.SetDlgItemText(IDC_NANOCOULOMBS, "9");
            if (how == VK_ESCAPE)
                PressDialogKey(d, VK_ESCAPE);
            else
                ClickDialogButton(d, IDCANCEL);
            EXPECT_FALSE(IsDialogOpen(d));
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(dlg.m_nanoCoulombs, 2);
        EXPECT_EQ(dlg.m_weightGrams, 20);
    }
}

} // namespace
