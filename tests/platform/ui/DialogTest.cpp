// Dialogs built from a template: layout in dialog units, keyboard, buttons and radio buttons,
// the paint handler, and data exchange with its validation messages.
#include "TestWindows.h"
#include "WaitFor.h"

#include "platform/testing/DialogDriver.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/CDCs.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/VirtualKeys.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// These numbers must match the controls of kPropertiesDialog. The two radio buttons also have to
// stay next to each other, because CheckRadioButton takes them as a range.
constexpr int kCharge = 1006;
constexpr int kWeight = 1007;
constexpr int kPositive = 1008;
constexpr int kNegative = 1009;

// The charge properties dialog as the program uses it: charge 1..10, weight 0..1000, the sign
// through the radio buttons, a preview painted in the client area.
class PropertiesDialog : public CDialogEx {
public:
    PropertiesDialog() : CDialogEx(kPropertiesDialog) {
        // Both commands change m_sign at the click itself, whereas charge and weight wait for the
        // data exchange. They only ask for a repaint; the colour is chosen later in OnPaint. The
        // lambdas hold "this", so the dialog must stay where it was built.
        AddCommand(kPositive, [this] {
            m_sign = 1;
            Invalidate();
        });
        AddCommand(kNegative, [this] {
            m_sign = 2;
            Invalidate();
        });
    }
    BOOL OnInitDialog() override {
        CDialogEx::OnInitDialog();
        // The sign takes no part in DoDataExchange, so the buttons have to be brought in line with
        // m_sign here.
        CheckRadioButton(kPositive, kNegative, m_sign == 1 ? kPositive : kNegative);
        return TRUE;
    }
    // Each range check directly follows the exchange of its own field, because a refusal puts the
    // focus on the control exchanged last. Charge comes first, so it is the one reported when both
    // fields are wrong.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, kCharge, m_charge);
        DDV_MinMaxInt(dx, m_charge, 1, 10);
        DDX_Text(dx, kWeight, m_weight);
        DDV_MinMaxInt(dx, m_weight, 0, 1000);
    }
    void OnPaint() override {
        CPaintDC dc(this);
        // Counted so that a test can wait for a repaint, which arrives some time after Invalidate.
        ++m_paints;
        dc.SelectStockObject(NULL_PEN);
        dc.SelectObject(CBrush(m_sign == 2 ? RGB(0, 0, 255) : RGB(255, 0, 0)));
        // Top and bottom are given in reverse, which describes the same box: x 265 to 295 and y 30
        // to 60, centred on (280, 45). The layout test uses that centre as its preview point.
        dc.Ellipse(265, 60, 295, 30);
    }

    int m_charge = 1;
    int m_weight = 100;
    int m_sign = 1;
    int m_paints = 0;
};

// Runs the dialog, acting on it from inside its modal loop; returns DoModal's result.
int RunDialog(CDialog& dialog, std::function<void(CDialog&)> steps) {
    return RunModalWith(dialog, std::move(steps));
}

using DialogTest = InterfaceTest;

TEST_F(DialogTest, ControlsArePlacedFromDialogUnitsOfTheStandardFont) {
    PropertiesDialog dialog;
    // Filled in while the dialog runs, since its controls exist only then, and compared after it
    // has closed.
    CRect group, positive, negative, ok, charge;
    RunDialog(dialog, [&](CDialog& d) {
        CRect client;
        // The width is 219 * 6 / 4 = 328.5, rounded up to 329; the height is 72 * 13 / 8 = 117
        // exactly.
        d.GetClientRect(&client);
        // 219 x 72 dialog units at 6 x 13 pixels per 4 x 8 units.
        EXPECT_EQ(client, CRect(0, 0, 329, 117));
        EXPECT_EQ(d.GetWindowText(), "Propiedades de la Fuente");
        ok = DialogControlRect(d, IDOK);
        charge = DialogControlRect(d, kCharge);
        positive = DialogControlRect(d, kPositive);
        negative = DialogControlRect(d, kNegative);
        group = DialogControlRect(d, -1); // no id: not reachable by number
        ClickDialogButton(d, IDCANCEL);
    });
    EXPECT_EQ(ok, CRect(71, 83, 146, 106));
    EXPECT_EQ(charge, CRect(99, 18, 164, 41));
    EXPECT_TRUE(group.IsRectNull());
    // The preview point lies to the right of both radio buttons, inside " Signo "
    // (118, 7, 93 x 38 units: pixels 177..317 x 11..73).
    CPoint preview(280, 45);
    EXPECT_GT(preview.x, positive.right);
    EXPECT_GT(preview.x, negative.right);
    // Position and size of the box are rounded separately: 93 units are 139.5, so 140 pixels and a
    // right edge of 177 + 140 = 317; 38 units are 61.75, so 62 pixels and a bottom edge of 11 + 62
    // = 73.
    EXPECT_TRUE(CRect(177, 11, 317, 73).PtInRect(preview));
    EXPECT_TRUE(CRect(177, 11, 317, 73).PtInRect(positive.TopLeft()));
}

TEST_F(DialogTest, EnterRightAfterOpeningAcceptsTheShownValues) {
    PropertiesDialog dialog;
    // Values other than the defaults, so the text shown must come from the members. Zero is the
    // lowest weight allowed and has to appear as "0", not as a blank field.
    dialog.m_charge = 4;
    dialog.m_weight = 0;
    int result = RunDialog(dialog, [](CDialog& d) {
        EXPECT_EQ(FocusedDialogControl(d), IDOK);
        EXPECT_EQ(d.GetDlgItemText(kCharge), "4");
        EXPECT_EQ(d.GetDlgItemText(kWeight), "0");
        EXPECT_EQ(d.IsDlgButtonChecked(kPositive), 1u);
        EXPECT_EQ(d.IsDlgButtonChecked(kNegative), 0u);
        PressDialogKey(d, VK_RETURN);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_charge, 4);
    EXPECT_EQ(dialog.m_weight, 0);
    EXPECT_FALSE(dialog.IsWindow());
}

TEST_F(DialogTest, TabFollowsTheTemplateOrderOfTheTabStops) {
    PropertiesDialog dialog;
    std::vector<int> order;
    RunDialog(dialog, [&](CDialog& d) {
        // The focus starts on IDOK, so five presses go once round the four other stops and back to
        // it.
        for (int i = 0; i < 5; ++i) {
            PressDialogKey(d, VK_TAB);
            order.push_back(FocusedDialogControl(d));
        }
        ClickDialogButton(d, IDCANCEL);
    });
    // "Negativo" is no tab stop; after the last stop the focus comes back to "Aceptar".
    EXPECT_THAT(order, ElementsAre(IDCANCEL, kCharge, kWeight, kPositive, IDOK));
}

TEST_F(DialogTest, EscapeAndCancelCloseWithoutTakingTheValues) {
    for (bool escape : {true, false}) {
        PropertiesDialog dialog;
        int result = RunDialog(dialog, [escape](CDialog& d) {
            // A charge that would pass the check, so the member can stay at 1 only because
            // cancelling skips the exchange.
            d.SetDlgItemText(kCharge, "7");
            if (escape)
                PressDialogKey(d, VK_ESCAPE);
            else
                ClickDialogButton(d, IDCANCEL);
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(dialog.m_charge, 1);
    }
}

TEST_F(DialogTest, RadioButtonsRunTheirCommandsAndStayExclusive) {
    PropertiesDialog dialog;
    int paints = 0;
    RunDialog(dialog, [&](CDialog& d) {
        auto& self = static_cast<PropertiesDialog&>(d);
        // The first paint must be over before the count is taken, or it could pass for the repaint
        // that the click causes.
        EXPECT_TRUE(WaitFor([&] { return self.m_paints >= 1; }));
        paints = self.m_paints;
        ClickDialogButton(d, kNegative);
        // Checked without waiting: the command runs inside the click, and only the painting comes
        // later.
        EXPECT_EQ(self.m_sign, 2);
        EXPECT_EQ(d.IsDlgButtonChecked(kPositive), 0u);
        EXPECT_EQ(d.IsDlgButtonChecked(kNegative), 1u);
        // The click invalidated the dialog: the preview is painted again.
        EXPECT_TRUE(WaitFor([&] { return self.m_paints > paints; }));
        ClickDialogButton(d, kPositive);
        EXPECT_EQ(self.m_sign, 1);
        EXPECT_EQ(d.IsDlgButtonChecked(kNegative), 0u);
        ClickDialogButton(d, IDCANCEL);
    });
}

TEST_F(DialogTest, RefusedValuesKeepTheDialogOpenWithTheMessageAndTheFocus) {
    // The texts fail in different ways: just outside the range, no number at all, empty, too large
    // for a 32-bit int, or not whole. All get the message with the range, even where no number
    // could be read; the plain message belongs to fields without a range check.
    struct Case {
        int control;
        const char* text;
        const char* message;
    } cases[] = {
        {kCharge, "0", "Escriba un número entero entre 1 y 10."},
        {kCharge, "11", "Escriba un número entero entre 1 y 10."},
        {kCharge, "abc", "Escriba un número entero entre 1 y 10."},
        {kCharge, "", "Escriba un número entero entre 1 y 10."},
        {kCharge, "99999999999", "Escriba un número entero entre 1 y 10."},
        {kCharge, "3.5", "Escriba un número entero entre 1 y 10."},
        {kWeight, "1001", "Escriba un número entero entre 0 y 1000."},
        {kWeight, "-1", "Escriba un número entero entre 0 y 1000."},
    };
    for (const Case& c : cases) {
        // The fixture lasts for the whole loop, so messages of earlier cases have to go before
        // exactly one is expected.
        m_messages.clear();
        PropertiesDialog dialog;
        int result = RunDialog(dialog, [&](CDialog& d) {
            // Lets the weight cases get past the charge; the charge cases overwrite it on the next
            // line.
            d.SetDlgItemText(kCharge, "5");
            d.SetDlgItemText(c.control, c.text);
            ClickDialogButton(d, IDOK);
            EXPECT_TRUE(IsDialogOpen(d)) << c.text;
            EXPECT_EQ(FocusedDialogControl(d), c.control) << c.text;
            // The refused text stays as typed for the user to correct.
            EXPECT_EQ(d.GetDlgItemText(c.control), c.text);
            ClickDialogButton(d, IDCANCEL);
        });
        EXPECT_EQ(result, IDCANCEL) << c.text;
        EXPECT_THAT(m_messages, ElementsAre(c.message)) << c.text;
    }
}

TEST_F(DialogTest, BoundsAndBlanksAroundANumberAreAccepted) {
    // Both ends of each range belong to it. Blanks or a tab around the number and a leading plus
    // sign are skipped, so " +7 " gives 7 and a tab followed by 25 gives 25.
    struct Case {
        const char* charge;
        const char* weight;
        int expectedCharge;
        int expectedWeight;
    } cases[] = {{"1", "0", 1, 0}, {"10", "1000", 10, 1000}, {" +7 ", "\t25", 7, 25}};
    for (const Case& c : cases) {
        PropertiesDialog dialog;
        int result = RunDialog(dialog, [&](CDialog& d) {
            d.SetDlgItemText(kCharge, c.charge);
            d.SetDlgItemText(kWeight, c.weight);
            ClickDialogButton(d, IDOK);
        });
        EXPECT_EQ(result, IDOK) << c.charge;
        EXPECT_EQ(dialog.m_charge, c.expectedCharge);
        EXPECT_EQ(dialog.m_weight, c.expectedWeight);
    }
    EXPECT_THAT(m_messages, IsEmpty());
}

TEST_F(DialogTest, ACorrectedValueIsAcceptedAfterARefusal) {
    PropertiesDialog dialog;
    int result = RunDialog(dialog, [&](CDialog& d) {
        d.SetDlgItemText(kWeight, "2000");
        ClickDialogButton(d, IDOK);
        // A fatal check leaves only this lambda, not the test. The dialog would then still be open
        // and end with IDCANCEL, which the check on the result reports.
        ASSERT_TRUE(IsDialogOpen(d));
        d.SetDlgItemText(kWeight, "900");
        // The refusal left the focus in the weight field, so this also shows that Enter accepts
        // from inside an edit.
        PressDialogKey(d, VK_RETURN);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_weight, 900);
    EXPECT_EQ(m_messages.size(), 1u);
}

TEST_F(DialogTest, ANumberWithoutRangeCheckIsStillRequired) {
    // Shares the template but exchanges the fields without range checks, so what is refused here
    // is refused by DDX_Text itself.
    struct Plain : CDialog {
        Plain() : CDialog(kPropertiesDialog) {}
        void DoDataExchange(CDataExchange* dx) override {
            DDX_Text(dx, kCharge, charge);
            DDX_Text(dx, kWeight, weight);
        }
        int charge = 0;
        int weight = 0;
    } dialog;
    int result = RunDialog(dialog, [](CDialog& d) {
        d.SetDlgItemText(kCharge, "x");
        ClickDialogButton(d, IDOK);
        EXPECT_TRUE(IsDialogOpen(d));
        EXPECT_EQ(FocusedDialogControl(d), kCharge);
        d.SetDlgItemText(kCharge, "12");
        // The charge is valid now, so the exchange gets as far as the weight, and the second
        // refusal moves the focus there.
        d.SetDlgItemText(kWeight, "");
        ClickDialogButton(d, IDOK);
        EXPECT_EQ(FocusedDialogControl(d), kWeight);
        ClickDialogButton(d, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_THAT(m_messages, ElementsAre("Escriba un número entero.", "Escriba un número entero."));
}

TEST_F(DialogTest, ADisabledEditKeepsItsValueAndADialogLeftOpenByATestEnds) {
    struct Disabling : PropertiesDialog {
        BOOL OnInitDialog() override {
            // The base call comes first so that the dialog is set up as usual and the weight is
            // the one thing changed.
            PropertiesDialog::OnInitDialog();
            GetDlgItem(kWeight)->EnableWindow(FALSE);
            return TRUE;
        }
    } dialog;
    dialog.m_weight = 0;
    // These steps close nothing. The expected IDCANCEL shows that the driver ends a dialog still
    // open when its steps return, so a forgotten close cannot hang the run.
    int result = RunDialog(dialog, [](CDialog& d) {
        EXPECT_FALSE(d.GetDlgItem(kWeight)->IsWindowEnabled());
        EXPECT_EQ(d.GetDlgItemText(kWeight), "0");
    });
    EXPECT_EQ(result, IDCANCEL);
    // The same object runs again with fresh controls.
    EXPECT_EQ(RunDialog(dialog, [](CDialog& d) { ClickDialogButton(d, IDOK); }), IDOK);
}

} // namespace
