// Closing the main window ends the program cleanly whatever is going on at that moment: while
// the grid rebuild and retrace workers are busy, while the mobile charge is animated, in
// the middle of a drag. Each case starts the real application in a fresh process of its own,
// brings it into that state through user input, closes the main window with the exit command,
// and ends as the program does after its message loop; the process must end with exit code 0,
// without a sanitizer report, and before a watchdog alarm would kill a hang.
#include "RunningApplication.h"
#include "ViewInput.h"
#include "WaitFor.h"

#include "app/CMainFrame.h"
#include "model/CQuorvaneDoc.h"
#include "platform/core/AfxHooks.h"
#include "platform/core/StandardIds.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/VirtualKeys.h"
#include "resources/Resource.h"
#include "view/CQuorvaneView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

enum class Moment { WorkersBusy, Animating, DraggingCharge, DraggingSeed, DraggingMobile };

// Exit codes of the case itself: the program did not start, its window did not close, it could
// not be brought into the case's state, or it did not end in time.
constexpr int kNoStart = 3;
constexpr int kNotClosed = 4;
constexpr int kNotInState = 5;
constexpr int kHung = 6;
// A process still running after this long is taken for a hang.
constexpr unsigned kWatchdogSeconds = 20;

// The watchdog's alarm: the case says so and ends with its own code.
void OnWatchdog(int) {
    static const char text[] = "the program did not end: still running after the watchdog's time\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text, sizeof text - 1);
    _exit(kHung);
}

void Click(CPoint at) {
    AfxSimulateMouse(RunningApplication::View(), TestMouse::LeftDown, at);
    AfxSimulateMouse(RunningApplication::View(), TestMouse::LeftUp, at);
}

void Send(UINT id) {
    RunningApplication::Frame()->SendCommand(id);
}

// Places charges of alternating sign on a grid of client points, then lines between them.
// Returns the charges' points.
std::vector<CPoint> PlaceScene(int charges, int lines) {
    CRect client;
    RunningApplication::View()->GetClientRect(&client);
    const int columns = 8;
    const int rows = (charges + columns - 1) / columns;
    std::vector<CPoint> points;
    for (int k = 0; k < charges; ++k) {
        const CPoint at((k % columns + 1) * client.Width() / (columns + 1),
                        (k / columns + 1) * client.Height() / (rows + 1));
        ClickCharge(*RunningApplication::Frame(), *RunningApplication::View(), at, k % 2 == 0);
        points.push_back(at);
    }
    Send(ID_TOOL_EQUIPOTENTIAL);
    for (int k = 0; k < lines; ++k)
        Click(CPoint((k % 5 + 1) * client.Width() / 6 + client.Width() / 19,
                     (k / 5 + 1) * client.Height() / 3 + client.Height() / 17));
    Send(ID_TOOL_MOVE);
    return points;
}

bool Dragging() {
    return RunningApplication::View()->IsDragging();
}

// Runs in the case's own process: brings the program to the moment, closes the main window and
// leaves the process as the program would after its message loop ended.
[[noreturn]] void CloseAt(Moment moment) {
    std::signal(SIGALRM, OnWatchdog);
    alarm(kWatchdogSeconds);
    if (!RunningApplication::Start())
        std::_Exit(kNoStart);
    CMainFrame* frame = RunningApplication::Frame();
    CQuorvaneView* view = RunningApplication::View();
    CQuorvaneDoc* doc = RunningApplication::Doc();
    CRect client;
    view->GetClientRect(&client);
    bool inState = true;

    switch (moment) {
    case Moment::WorkersBusy: {
        const std::vector<CPoint> charges = PlaceScene(40, 10);
        // A burst of drag moves; with the button still down two other charges are deleted, and
        // the window closes right after the last move, while rebuild and retrace run.
        AfxSimulateMouse(view, TestMouse::LeftDown, charges[9]);
        inState = Dragging();
        for (int k = 0; k < 40; ++k)
            AfxSimulateMouse(view, TestMouse::Move,
                             CPoint(charges[9].x + 3 * k, charges[9].y + (k % 7) * 4));
        Send(ID_TOOL_DELETE);
        Click(charges[20]);
        Click(charges[30]);
        Send(ID_TOOL_MOVE);
        for (int k = 0; k < 10; ++k)
            AfxSimulateMouse(view, TestMouse::Move, CPoint(charges[1].x - k, charges[1].y + k));
        inState = inState && doc->Charges().GetCount() == 38;
        break;
    }
    case Moment::Animating: {
        PlaceScene(4, 2);
        // The mobile charge falls from the top left, well away from the fixed charges' boxes.
        Send(ID_TOOL_MOBILE);
        Click(CPoint(client.Width() / 20, client.Height() / 10));
        AfxSimulateKey(view, VK_F5);
        inState = WaitFor([&] { return doc->Trajectory().GetCount() >= 3; }) && view->IsAnimating();
        break;
    }
    case Moment::DraggingCharge:
    case Moment::DraggingSeed:
    case Moment::DraggingMobile: {
        const std::vector<CPoint> charges = PlaceScene(6, 0);
        Send(ID_TOOL_EQUIPOTENTIAL);
        const CPoint seed(client.Width() / 2, client.Height() * 9 / 10);
        Click(seed);
        const CPoint mobile(client.Width() / 10, client.Height() * 9 / 10);
        Send(ID_TOOL_MOBILE);
        Click(mobile);
        Send(ID_TOOL_MOVE);
        const CPoint from = moment == Moment::DraggingCharge ? charges[2]
                            : moment == Moment::DraggingSeed ? seed
                                                             : mobile;
        AfxSimulateMouse(view, TestMouse::LeftDown, from);
        for (int k = 1; k <= 12; ++k)
            AfxSimulateMouse(view, TestMouse::Move, CPoint(from.x + 5 * k, from.y - 3 * k));
        inState = Dragging() && (moment != Moment::DraggingCharge || view->DraggedCharge()) &&
                  (moment != Moment::DraggingSeed || view->DraggedLine()) &&
                  (moment != Moment::DraggingMobile || view->DraggedMobile());
        break;
    }
    }

    // The scene was changed: the question before closing is answered "No".
    int questions = 0;
    AfxSetMessageBoxHandler([&questions](const std::string&, UINT) {
        ++questions;
        return IDNO;
    });
    Send(ID_APP_EXIT);
    const bool closed = !frame->IsWindowVisible() && questions == 1;
    const int code = RunningApplication::Finish();
    std::fflush(stdout);
    std::fflush(stderr);
    if (!closed)
        std::_Exit(kNotClosed);
    if (!inState)
        std::_Exit(kNotInState);
    // The normal end of a process: static objects go and the leak checker runs.
    std::exit(code);
}

// Nothing on standard error that a sanitizer or a failed check of the toolkit writes.
::testing::Matcher<const std::string&> NoReport() {
    using ::testing::HasSubstr;
    using ::testing::Not;
    return ::testing::AllOf(Not(HasSubstr("Sanitizer")), Not(HasSubstr("runtime error")),
                            Not(HasSubstr("ASSERT")));
}

TEST(ShutdownDeathTest, ClosingTheMainWindowEndsTheProgramCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        Moment moment;
        const char* name;
    } cases[] = {
        {Moment::WorkersBusy, "while the workers are busy"},
        {Moment::Animating, "during an animation"},
        {Moment::DraggingCharge, "while a charge is dragged"},
        {Moment::DraggingSeed, "while a seed point is dragged"},
        {Moment::DraggingMobile, "while the mobile charge is dragged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(CloseAt(c.moment), ::testing::ExitedWithCode(0), NoReport());
    }
}

} // namespace
