// Every static text and picture of the about box and of the source properties dialog shows
// whole: its box is at least as high as its font's line (descenders included) and as wide as
// its text, or as large as its picture, at 100 % and at 200 % scaling. The scaling is fixed
// when the toolkit starts, so each runs in a fresh process of its own.
#include "app/CAboutDlg.h"
#include "dialogs/CSourceProperty.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/TestSupport.h"
#include "resources/QuorvaneResources.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// Opens the dialog and counts the statics that do not show whole, each told on standard error.
int CutStatics(CDialog& dialog, const char* name) {
    int cut = 0;
    int seen = 0;
    RunModalWith(dialog, [&](CDialog& d) {
        for (const TestDialogStatic& s : AfxGetDialogStatics(&d)) {
            ++seen;
            if (s.box.Height() < s.needed.cy || s.box.Width() < s.needed.cx) {
                ++cut;
                std::fprintf(stderr, "%s: \"%s\"%s in %d x %d, needs %d x %d\n", name,
                             s.text.c_str(), s.picture ? " (picture)" : "", s.box.Width(),
                             s.box.Height(), static_cast<int>(s.needed.cx),
                             static_cast<int>(s.needed.cy));
            }
        }
        d.EndDialog(IDCANCEL);
    });
    if (seen == 0) {
        std::fprintf(stderr, "%s: no static text or picture found\n", name);
        return 1;
    }
    return cut;
}

[[noreturn]] void CheckBothDialogs() {
    InstallQuorvaneResources();
    CAboutDlg about;
    CSourceProperty properties;
    const int cut = CutStatics(about, "Acerca de") + CutStatics(properties, "Propiedades");
    std::fflush(stderr);
    std::_Exit(cut == 0 ? 0 : 1);
}

TEST(DialogLayoutDeathTest, StaticTextsAndPicturesShowWholeAtBothScalings) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* scale : {"1", "2"}) {
        SCOPED_TRACE(std::string("QT_SCALE_FACTOR=") + scale);
        setenv("QT_SCALE_FACTOR", scale, 1);
        EXPECT_EXIT(CheckBothDialogs(), ::testing::ExitedWithCode(0), "");
    }
    unsetenv("QT_SCALE_FACTOR");
}

} // namespace
