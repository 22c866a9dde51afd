#include "InteractionFuzzer.h"

#include "ModelChecks.h"
#include "ModelImage.h"
#include "RunningApplication.h"
#include "TestFiles.h"
#include "ViewPicture.h"
#include "ViewStateChecks.h"
#include "WaitFor.h"
#include "WorldPixels.h"

#include "app/CMainFrame.h"
#include "model/CElectricCharge.h"
#include "model/CEquipotentiel.h"
#include "model/CMobileCharge.h"
#include "model/CQuorvaneDoc.h"
#include "model/CVisibleBlock.h"
#include "model/DocumentTestAccess.h"
#include "model/PlaneGeometry.h"
#include "model/SceneFile.h"
#include "model/Truncate.h"
#include "platform/core/AfxHooks.h"
#include "platform/core/StandardIds.h"
#include "platform/gdi/CBitmap.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/VirtualKeys.h"
#include "resources/Resource.h"
#include "view/CQuorvaneView.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Past this many charges or lines, the run deletes rather than adds, so that the workers' jobs
// stay of a size that lets a sequence hold many events.
constexpr int kManyCharges = 24;
constexpr int kManyLines = 12;
// Events of the current sequence kept for the report of a failure.
constexpr std::size_t kRecentEvents = 60;

CQuorvaneView* View() {
    return RunningApplication::View();
}
CQuorvaneDoc* Doc() {
    return RunningApplication::Doc();
}
CMainFrame* Frame() {
    return RunningApplication::Frame();
}

template <class T> T* Nth(const CList<T*, T*>& list, int index) {
    POSITION pos = list.GetHeadPosition();
    for (int k = 0; k < index && pos; ++k)
        list.GetNext(pos);
    return pos ? list.GetAt(pos) : nullptr;
}

std::string CommandName(unsigned id) {
    switch (id) {
    case ID_TOOL_MOVE:
        return "move tool";
    case ID_TOOL_POSITIVE:
        return "positive charge tool";
    case ID_TOOL_NEGATIVE:
        return "negative charge tool";
    case ID_TOOL_DELETE:
        return "delete tool";
    case ID_TOOL_EQUIPOTENTIAL:
        return "line tool";
    case ID_TOOL_MOBILE:
        return "new mobile charge";
    case ID_DELETE_EQUIPOTENTIALS:
        return "delete all lines";
    case ID_ANIMATION:
        return "animation";
    case ID_SPEED_UP:
        return "speed up";
    case ID_SLOW_DOWN:
        return "slow down";
    case ID_SHOW_GRID_LINES:
        return "toggle grid lines";
    case ID_SHOW_VOLTAGE:
        return "toggle potential";
    case ID_SHOW_FIELD:
        return "toggle field";
    case ID_SHOW_FORCES:
        return "toggle forces";
    case ID_SHOW_EQUIPOTENTIALS:
        return "toggle lines";
    case ID_SHOW_CONTROL_POINTS:
        return "toggle seed points";
    case ID_FILE_NEW:
        return "File New";
    case ID_FILE_OPEN:
        return "File Open";
    case ID_FILE_SAVE:
        return "File Save";
    case ID_FILE_SAVE_AS:
        return "File Save As";
    case ID_APP_ABOUT:
        return "about";
    case ID_EDIT_UNDO:
        return "Deshacer";
    case ID_EDIT_REDO:
        return "Rehacer";
    default:
        return "command " + std::to_string(id);
    }
}

std::string At(CPoint p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

bool IsQuestion(const std::string& message) {
    return message.rfind("¿Desea guardar los cambios", 0) == 0;
}

// What the history keeps of a scene and gives back: no display.
CSceneData SceneWithoutDisplay(const CSceneData& scene) {
    CSceneData kept;
    kept.m_charges = scene.m_charges;
    kept.m_lines = scene.m_lines;
    kept.m_mobile = scene.m_mobile;
    return kept;
}

} // namespace

InteractionFuzzer::InteractionFuzzer(const std::string& folder)
    : m_folder(folder), m_savedFile((fs::path(folder) / "campo.qvn").string()),
      m_otherFile((fs::path(folder) / "otro.bin").string()),
      m_missingFile((fs::path(folder) / "no-existe" / "campo.qvn").string()),
      m_dialogs([this](CDialog& dialog) { AnswerDialog(dialog); }) {
    AfxSetFilePromptHandler(
        [this](bool open, std::string& path) { return AnswerPrompt(open, path); });
}

InteractionFuzzer::~InteractionFuzzer() {
    AfxSetFilePromptHandler(nullptr);
}

int InteractionFuzzer::Uniform(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(m_rng);
}

bool InteractionFuzzer::Chance(int percent) {
    return Uniform(1, 100) <= percent;
}

// ---- Start of a sequence --------------------------------------------------------------------

void InteractionFuzzer::BeginSequence(unsigned seed) {
    m_seed = seed;
    m_rng.seed(seed);
    m_recent.clear();
    m_problem.clear();
    m_sequenceEvents = 0;
    CMainFrame* frame = Frame();
    CQuorvaneView* view = View();
    CQuorvaneDoc* doc = Doc();

    // Any drag ends with a release; Escape with the move tool stops the animation.
    AfxSimulateMouse(view, TestMouse::LeftUp, m_pointer);
    frame->SendCommand(ID_TOOL_MOVE);
    AfxSimulateKey(view, VK_ESCAPE);

    // The model is emptied through the document: with no drag left, nothing in the view names
    // it.
    while (!doc->Charges().IsEmpty())
        doc->DeleteCharge(doc->Charges().GetHead());
    doc->DeleteAllEquipotentials();
    doc->DeleteMobile();
    doc->RestartMobileWalk();

    // Toggles back to their start values through their own commands.
    const struct {
        UINT id;
        bool DisplaySettings::*setting;
    } toggles[] = {
        {ID_SHOW_GRID_LINES, &DisplaySettings::showGridLines},
        {ID_SHOW_FIELD, &DisplaySettings::showField},
        {ID_SHOW_VOLTAGE, &DisplaySettings::showVoltage},
        {ID_SHOW_FORCES, &DisplaySettings::showForces},
        {ID_SHOW_EQUIPOTENTIALS, &DisplaySettings::showEquipotentials},
        {ID_SHOW_CONTROL_POINTS, &DisplaySettings::showControlPoints},
    };
    const DisplaySettings atStart;
    for (const auto& t : toggles)
        if (doc->GetDisplay().*t.setting != atStart.*t.setting)
            frame->SendCommand(t.id);
    // The speed commands never reach the start period again; the animation is stopped.
    DisplaySettings display = doc->GetDisplay();
    display.animationPeriod = 2;
    doc->SetDisplay(display);
    frame->SendCommand(ID_TOOL_POSITIVE);
    frame->SendCommand(ID_TOOL_MOVE);
    RunningApplication::QuestionAnswer() = IDNO;
    frame->SendCommand(ID_FILE_NEW);
    RunningApplication::QuestionAnswer() = IDCANCEL;
    m_historyScenes.clear();
    RecordHistoryScene();

    // A view sized as at start-up. It first takes its size while painted, so that no step on the
    // way fixes anything; then it gets the size event of a start-up, before a first paint, which
    // fixes the visible block of the grid; and the sequence starts from the painted view, as the
    // user first sees it (no input can come earlier). The sizes give the whole grid, a block cut
    // on both axes, and one cut on x only.
    static const CPoint kStartSizes[] = {{1400, 1400}, {1000, 700}, {700, 1420}};
    const CPoint size = kStartSizes[seed % 3];
    AfxResizeClient(view, size.x, size.y);
    CRect client;
    view->GetClientRect(&client);
    view->ForgetFirstPaintForTesting();
    view->OnSize(SIZE_RESTORED, client.Width(), client.Height());
    if (!WaitFor([view] { return view->HasPainted(); }))
        Fail("the view was not painted at the start of the sequence");
    // What the start size gives: 100 world units per column and four columns to spare, every
    // row whose cell reaches into the view.
    const CPoint corner = view->ClientToWorld(CPoint(client.Width(), client.Height()));
    const CVisibleBlock block = CVisibleBlock::ForArea(corner.x, kWorldSize - corner.y);
    const int columns = block.columns;
    const int rows = block.rows;
    if (client.Width() != size.x || client.Height() != size.y ||
        doc->VisibleBlock().columns != columns || doc->VisibleBlock().rows != rows)
        Fail("the sequence starts with a view of " + std::to_string(client.Width()) + " x " +
             std::to_string(client.Height()) + " and a visible block of " +
             std::to_string(doc->VisibleBlock().columns) + " x " +
             std::to_string(doc->VisibleBlock().rows) + "; " + std::to_string(size.x) + " x " +
             std::to_string(size.y) + " gives " + std::to_string(columns) + " x " +
             std::to_string(rows));
    doc->WaitForIdleForTesting();

    std::error_code ec;
    fs::remove(m_savedFile, ec);
    {
        std::ofstream other(m_otherFile, std::ios::binary | std::ios::trunc);
        for (int k = 0; k < 512; ++k)
            other.put(static_cast<char>(Uniform(0, 255)));
    }
    RunningApplication::Messages().clear();
    m_pointer = CPoint(size.x / 2, size.y / 2);
    m_recent.push_back("start: view " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                       ", visible block " + std::to_string(doc->VisibleBlock().columns) + " x " +
                       std::to_string(doc->VisibleBlock().rows));
}

std::string InteractionFuzzer::RecentEvents() const {
    std::string text;
    for (const std::string& e : m_recent)
        text += "  " + e + "\n";
    return text;
}

// ---- Primitive events -----------------------------------------------------------------------

void InteractionFuzzer::Fail(const std::string& what) {
    if (m_problem.empty())
        m_problem = "after event " + std::to_string(m_sequenceEvents) + ": " + what;
}

void InteractionFuzzer::Event(const std::string& what, const std::function<void()>& action) {
    if (!m_problem.empty())
        return;
    ++m_sequenceEvents;
    ++m_events;
    m_recent.push_back(std::to_string(m_sequenceEvents) + ". " + what + " [tool " +
                       std::to_string(View()->Tool()) + (View()->IsDragging() ? ", dragging" : "") +
                       "]");
    if (m_recent.size() > kRecentEvents)
        m_recent.pop_front();
    action();
    const std::string problem = ViewStateProblem(*View(), *Doc());
    if (!problem.empty())
        Fail(problem);
    RecordHistoryScene();
}

void InteractionFuzzer::RecordHistoryScene() {
    const CQuorvaneDoc* doc = Doc();
    m_historyScenes.try_emplace(doc->HistoryStateForTesting(),
                                SceneWithoutDisplay(doc->SceneData()));
}

void InteractionFuzzer::Command(unsigned id) {
    Event(CommandName(id), [id] { Frame()->SendCommand(id); });
}

void InteractionFuzzer::Press(CPoint pixel) {
    // With many objects already, a press that would add one more is made with the delete tool.
    const CQuorvaneView* view = View();
    const CQuorvaneDoc* doc = Doc();
    if ((view->Tool() == CQuorvaneView::kToolCharge &&
         int(doc->Charges().GetCount()) >= kManyCharges) ||
        (view->Tool() == CQuorvaneView::kToolEquipotential &&
         int(doc->Equipotentials().GetCount()) >= kManyLines))
        Command(ID_TOOL_DELETE);
    m_pointer = pixel;
    Event("press " + At(pixel), [pixel] { AfxSimulateMouse(View(), TestMouse::LeftDown, pixel); });
}

void InteractionFuzzer::Move(CPoint pixel) {
    m_pointer = pixel;
    Event("move " + At(pixel), [pixel] { AfxSimulateMouse(View(), TestMouse::Move, pixel); });
}

void InteractionFuzzer::Release(CPoint pixel) {
    m_pointer = pixel;
    Event("release " + At(pixel), [pixel] { AfxSimulateMouse(View(), TestMouse::LeftUp, pixel); });
}

void InteractionFuzzer::Key(unsigned virtualKey, unsigned modifiers) {
    std::ostringstream name;
    name << "key 0x" << std::hex << virtualKey;
    if (modifiers)
        name << " with modifiers 0x" << modifiers;
    Event(name.str(), [=] { AfxSimulateKey(View(), virtualKey, modifiers); });
}

void InteractionFuzzer::Ticks(int count) {
    Event(std::to_string(count) + " timer ticks", [count] {
        for (int k = 0; k < count; ++k)
            View()->OnTimer(CQuorvaneView::ANIMATION_TIMER_ID);
    });
}

void InteractionFuzzer::Pump(int ms) {
    Event("events for " + std::to_string(ms) + " ms", [ms] { AfxPumpMessages(ms); });
}

void InteractionFuzzer::Resize(int width, int height) {
    Event("resize to " + std::to_string(width) + " x " + std::to_string(height),
          [=] { AfxResizeClient(View(), width, height); });
}

// A right click, with what it must do: on a fixed charge or the mobile charge with the move tool
// it opens the properties dialog with the object's values; "Aceptar" takes the values typed,
// anything else leaves the object as it was; elsewhere no dialog opens.
void InteractionFuzzer::RightClick(CPoint pixel) {
    CQuorvaneView* view = View();
    CQuorvaneDoc* doc = Doc();
    const CPoint world = view->ClientToWorld(pixel);
    CElectricCharge* charge = nullptr;
    CMobileCharge* mobile = nullptr;
    if (view->Tool() == CQuorvaneView::kToolMove) {
        charge = doc->ChargeAt(world, view->Reach());
        if (!charge)
            mobile = doc->MobileChargeAt(world, view->Reach());
    }
    const double chargeBefore = charge ? charge->m_charge : mobile ? mobile->m_charge : 0.0;
    const ChargeSign signBefore = charge   ? charge->m_sign
                                  : mobile ? mobile->m_sign
                                           : ChargeSign::Positive;
    const double weightBefore = mobile ? mobile->m_weight : 0.0;

    m_dialog = {};
    Event("right click " + At(pixel),
          [pixel] { AfxSimulateMouse(View(), TestMouse::RightDown, pixel); });
    if (!m_problem.empty())
        return;
    if (!charge && !mobile) {
        if (m_dialog.shown != 0)
            Fail("a right click on nothing opened a dialog");
        return;
    }
    if (m_dialog.shown != 1 || m_dialog.templateId != IDD_SOURCE_PROPERTY) {
        Fail("a right click on a charge showed " + std::to_string(m_dialog.shown) + " dialogs");
        return;
    }
    const std::string shownCharge = std::to_string(TruncateToInt(chargeBefore));
    const std::string shownWeight = charge ? "0" : std::to_string(TruncateToInt(weightBefore));
    if (m_dialog.chargeText != shownCharge || m_dialog.weightText != shownWeight ||
        m_dialog.weightEnabled != (mobile != nullptr))
        Fail("the dialog showed \"" + m_dialog.chargeText + "\" and \"" + m_dialog.weightText +
             "\" (weight " + (m_dialog.weightEnabled ? "enabled" : "disabled") + ") for " +
             shownCharge + " nC and " + shownWeight + " g");
    if (charge) {
        if (!doc->HasCharge(charge)) {
            Fail("the edited charge is gone");
            return;
        }
        const double wantCharge = m_dialog.accepted ? m_dialog.charge : chargeBefore;
        const ChargeSign wantSign = m_dialog.accepted ? m_dialog.sign : signBefore;
        if (charge->m_charge != wantCharge || charge->m_sign != wantSign)
            Fail("after the dialog the charge holds " + std::to_string(charge->m_charge) +
                 " nC, sign " + std::to_string(int(charge->m_sign)) + "; expected " +
                 std::to_string(wantCharge) + ", sign " + std::to_string(int(wantSign)));
    } else {
        if (doc->MobileCharge() != mobile) {
            Fail("the edited mobile charge is gone");
            return;
        }
        const double wantCharge = m_dialog.accepted ? m_dialog.charge : chargeBefore;
        const double wantWeight = m_dialog.accepted ? m_dialog.weight : weightBefore;
        const ChargeSign wantSign = m_dialog.accepted ? m_dialog.sign : signBefore;
        if (mobile->m_charge != wantCharge || mobile->m_weight != wantWeight ||
            mobile->m_sign != wantSign)
            Fail("after the dialog the mobile charge holds " + std::to_string(mobile->m_charge) +
                 " nC, " + std::to_string(mobile->m_weight) + " g, sign " +
                 std::to_string(int(mobile->m_sign)));
    }
}

// A file command by toolbar routing or by its accelerator, with what it must do. New and Open
// on a modified scene first ask whether to save it, and the run answers Sí, No or Cancelar:
// Cancelar, or a save that fails or whose name is not given, ends the command there. A save
// writes the scene file of the scene as it was, becomes the document's path and leaves it
// unmodified; one into a folder or a missing folder shows one message and changes nothing. New
// empties the scene. Open takes the scene of a valid scene file and refuses anything else with one
// message, changing nothing. Nothing else changes the scene.
void InteractionFuzzer::FileCommand(unsigned id, bool byKey) {
    CQuorvaneDoc* doc = Doc();
    const CSceneData before = doc->SceneData();
    const bool modifiedBefore = doc->IsModified() != FALSE;
    const std::string pathBefore = doc->GetPathName();
    const std::size_t messagesBefore = RunningApplication::Messages().size();
    static const int kAnswers[] = {IDYES, IDNO, IDCANCEL};
    const int answer = kAnswers[Uniform(0, 2)];
    m_prompts.clear();
    const UINT key = id == ID_FILE_NEW ? 'N' : id == ID_FILE_OPEN ? 'O' : 'S';
    RunningApplication::QuestionAnswer() = answer;
    if (byKey)
        Event("Ctrl+" + std::string(1, char(key)),
              [key] { AfxSimulateKey(View(), key, MK_CONTROL); });
    else
        Command(id);
    RunningApplication::QuestionAnswer() = IDCANCEL;
    if (!m_problem.empty())
        return;
    m_recent.back() += std::string(" (answer ") +
                       (answer == IDYES  ? "Sí"
                        : answer == IDNO ? "No"
                                         : "Cancelar") +
                       ")";

    // What the command must have done, step by step, taking the prompts in the order asked.
    CSceneData scene = before;
    std::string path = pathBefore;
    bool modified = modifiedBefore;
    int errors = 0;
    std::size_t prompt = 0;
    std::vector<std::string> written;
    std::string problem;
    auto takePrompt = [&](bool open) -> const Prompt* {
        if (prompt >= m_prompts.size() || m_prompts[prompt].open != open) {
            problem = std::string("no ") + (open ? "open" : "save") + " dialog where one was due";
            return nullptr;
        }
        return &m_prompts[prompt++];
    };
    auto save = [&](bool asking) {
        std::string target = path;
        if (asking) {
            const Prompt* p = takePrompt(false);
            if (p == nullptr || !p->answered)
                return false;
            target = p->path;
        }
        if (target != m_savedFile && target != m_otherFile) {
            ++errors;
            return false;
        }
        written.push_back(target);
        path = target;
        modified = false;
        return true;
    };
    bool go = true;
    const bool asks = (id == ID_FILE_NEW || id == ID_FILE_OPEN) && modifiedBefore;
    if (asks)
        go = answer == IDNO || (answer == IDYES && save(path.empty()));
    if (go) {
        switch (id) {
        case ID_FILE_NEW:
            scene = CSceneData{};
            path.clear();
            modified = false;
            break;
        case ID_FILE_OPEN:
            if (const Prompt* p = takePrompt(true); p != nullptr && p->answered) {
                if (p->scene) {
                    scene = *p->scene;
                    path = p->path;
                    modified = false;
                } else {
                    ++errors;
                }
            }
            break;
        case ID_FILE_SAVE:
            save(path.empty());
            break;
        default:
            save(true);
            break;
        }
    }
    if (problem.empty() && prompt != m_prompts.size())
        problem = std::to_string(m_prompts.size() - prompt) + " file dialogs more than due";

    int questions = 0, messages = 0;
    for (std::size_t k = messagesBefore; k < RunningApplication::Messages().size(); ++k)
        ++(IsQuestion(RunningApplication::Messages()[k]) ? questions : messages);
    if (problem.empty() && questions != (asks ? 1 : 0))
        problem = "asked " + std::to_string(questions) + " times whether to save";
    if (problem.empty() && messages != errors)
        problem =
            "showed " + std::to_string(messages) + " messages, " + std::to_string(errors) + " due";
    if (problem.empty() && !(doc->SceneData() == scene))
        problem = "left another scene than due";
    if (problem.empty() && doc->GetPathName() != path)
        problem = "left the path \"" + doc->GetPathName() + "\", due \"" + path + "\"";
    if (problem.empty() && (doc->IsModified() != FALSE) != modified)
        problem = modified ? "left the scene unmodified" : "left the scene modified";
    const std::string expected = WriteSceneFile(before);
    for (const std::string& file : written)
        if (problem.empty() && ReadFileBytes(file) != expected)
            problem = "\"" + file + "\" does not hold the saved scene";
    if (!problem.empty())
        Fail(CommandName(id) + ": " + problem);
}

// A scene at rest (no drag or animation, the mobile charge at its start with its forces, the grid
// rebuilt) is saved with Guardar como, then Nuevo, then Abrir of the file: the model equals the
// one saved bit for bit, and the view draws the same picture. The grid is rebuilt whole before the
// save because adding and subtracting tables during the session leaves rounding in it that a
// fresh sum, as opening makes, does not have.
void InteractionFuzzer::RoundTrip() {
    Event("save as, new and open again", [this] {
        CQuorvaneView* view = View();
        CQuorvaneDoc* doc = Doc();
        AfxSimulateMouse(view, TestMouse::LeftUp, m_pointer);
        if (view->IsAnimating())
            Frame()->SendCommand(ID_ANIMATION);
        doc->RestartMobileWalk();
        if (doc->MobileCharge() != nullptr)
            doc->PlaceMobileCharge(doc->MobileCharge()->m_startPosition);
        DocumentTestAccess::RequestGridRecompute(*doc);
        doc->WaitForIdleForTesting();
        // A view of no size has no picture: it is left out.
        const std::unique_ptr<CBitmap> savedPicture = DrawViewPicture(*view);
        const ModelImage saved = CaptureModel(*doc);
        const std::size_t messages = RunningApplication::Messages().size();

        m_forcedPath = m_savedFile;
        Frame()->SendCommand(ID_FILE_SAVE_AS);
        Frame()->SendCommand(ID_FILE_NEW);
        if (doc->Charges().GetCount() != 0 || doc->Equipotentials().GetCount() != 0 ||
            doc->MobileCharge() != nullptr) {
            Fail("New after the save left a scene");
            return;
        }
        m_forcedPath = m_savedFile;
        Frame()->SendCommand(ID_FILE_OPEN);
        m_forcedPath.clear();
        doc->WaitForIdleForTesting();
        if (RunningApplication::Messages().size() != messages) {
            Fail("the round trip showed \"" + RunningApplication::Messages().back() + "\"");
            return;
        }
        if (doc->IsModified() || doc->GetPathName() != m_savedFile) {
            Fail("the opened scene is modified or has another path");
            return;
        }
        if (const std::string diff = ModelImageDifference(saved, CaptureModel(*doc));
            !diff.empty()) {
            Fail("the opened model is not the one saved: " + diff);
            return;
        }
        const std::unique_ptr<CBitmap> openedPicture = DrawViewPicture(*view);
        if (savedPicture && (!openedPicture || !AfxSamePixels(*savedPicture, *openedPicture)))
            Fail("the opened scene is drawn differently from the one saved");
    });
}

ModelImage InteractionFuzzer::SettledModel() {
    CQuorvaneDoc* doc = Doc();
    doc->WaitForIdleForTesting();
    DocumentTestAccess::RequestGridRecompute(*doc);
    doc->WaitForIdleForTesting();
    return CaptureModel(*doc);
}

void InteractionFuzzer::TriggerUndoRedo(bool undo) {
    const int way = Uniform(0, 2);
    if (way == 2) {
        const UINT id = undo ? ID_EDIT_UNDO : ID_EDIT_REDO;
        Event(std::string("menu ") + CommandName(id), [id] { AfxChooseMenuItem(Frame(), id); });
    } else if (undo) {
        Key(way == 0 ? 'Z' : VK_BACK, way == 0 ? MK_CONTROL : MK_ALT);
    } else {
        Key(way == 0 ? 'Y' : 'Z', way == 0 ? MK_CONTROL : MK_CONTROL | MK_SHIFT);
    }
}

void InteractionFuzzer::UndoRedo(bool undo) {
    CQuorvaneDoc* doc = Doc();
    const char* what = undo ? "undo" : "redo";
    const bool possible = undo ? doc->CanUndo() : doc->CanRedo();
    const std::uint64_t state = doc->HistoryStateForTesting();
    if (!possible) {
        // Offered by no item and no key: nothing happens.
        TriggerUndoRedo(undo);
        if (doc->HistoryStateForTesting() != state)
            Fail(std::string(what) + " with no step to take changed the history");
        return;
    }
    const ModelImage before = SettledModel();
    TriggerUndoRedo(undo);
    if (!m_problem.empty())
        return;
    if (View()->IsAnimating() || View()->IsDragging()) {
        Fail(std::string(what) + " left the animation running or a drag open");
        return;
    }
    const ModelImage after = SettledModel();
    if (ModelImageDifference(before, after).empty()) {
        // Only a drag in which nothing changed in the end was undone: it left no step, and the
        // history had none before it.
        if (doc->HistoryStateForTesting() != state)
            Fail(std::string(what) + " changed the history and left the model as it was");
        return;
    }
    const auto recorded = m_historyScenes.find(doc->HistoryStateForTesting());
    if (recorded == m_historyScenes.end()) {
        Fail(std::string(what) + " reached a state of the history never seen");
        return;
    }
    if (!(SceneWithoutDisplay(doc->SceneData()) == recorded->second)) {
        Fail(std::string(what) + " gave another scene than the one of that point of the history");
        return;
    }
    if (!Chance(40))
        return;
    // Taken back and taken again: the whole model each time as it was.
    TriggerUndoRedo(!undo);
    if (const std::string diff = ModelImageDifference(before, SettledModel()); !diff.empty()) {
        Fail(std::string(what) + " taken back did not give the model back: " + diff);
        return;
    }
    TriggerUndoRedo(undo);
    if (const std::string diff = ModelImageDifference(after, SettledModel()); !diff.empty())
        Fail(std::string(what) + " taken again did not give the same model: " + diff);
}

// ---- Targets --------------------------------------------------------------------------------

CPoint InteractionFuzzer::PixelOf(const CFloatPoint& world) {
    return WorldPixel(world.x, world.y); // the view's fixed mapping
}

CPoint InteractionFuzzer::InsideClient(CPoint p) const {
    CRect client;
    View()->GetClientRect(&client);
    return CPoint(std::clamp(p.x, 0, std::max(0, client.Width() - 1)),
                  std::clamp(p.y, 0, std::max(0, client.Height() - 1)));
}

CFloatPoint InteractionFuzzer::TargetWorld() {
    CQuorvaneDoc* doc = Doc();
    const int charges = int(doc->Charges().GetCount());
    const int lines = int(doc->Equipotentials().GetCount());
    switch (Uniform(0, 9)) {
    case 0:
    case 1:
    case 2:
        if (charges > 0) {
            // Inside the charge's hit square.
            const CElectricCharge* c = Nth(doc->Charges(), Uniform(0, charges - 1));
            const int r = std::max(0, c->ChargeRadius() - 10);
            return c->m_position + CFloatPoint(Uniform(-r, r), Uniform(-r, r), 0.0);
        }
        break;
    case 3:
        if (lines > 0) {
            const CEquipotentiel* line = Nth(doc->Equipotentials(), Uniform(0, lines - 1));
            return CFloatPoint(line->m_seedX + Uniform(-12, 12), line->m_seedY + Uniform(-12, 12),
                               0.0);
        }
        break;
    case 4:
        if (const CMobileCharge* m = doc->MobileCharge()) {
            const CFloatPoint& base = Chance(70) ? m->m_startPosition : m->m_position;
            return base + CFloatPoint(Uniform(-60, 60), Uniform(-60, 60), 0.0);
        }
        break;
    case 5:
        if (charges > 0) {
            // On the border of the hit square, just inside or just outside.
            const CElectricCharge* c = Nth(doc->Charges(), Uniform(0, charges - 1));
            const int r = c->ChargeRadius() + Uniform(-8, 8);
            return c->m_position + CFloatPoint(Chance(50) ? r : -r, Uniform(-r, r), 0.0);
        }
        break;
    default:
        break;
    }
    return CFloatPoint(Uniform(-300, 10300), Uniform(-300, 10300), 0.0);
}

CPoint InteractionFuzzer::MoveTarget() {
    if (View()->IsDragging() && Chance(70))
        return CPoint(m_pointer.x + Uniform(-40, 40), m_pointer.y + Uniform(-40, 40));
    if (Chance(10)) // the pointer leaves the view, even for another screen, button down or not
        return Chance(70) ? CPoint(Uniform(-200, 1700), Uniform(-200, 1700))
                          : CPoint(Uniform(-8000, 16000), Uniform(-8000, 16000));
    return PixelOf(TargetWorld());
}

// ---- Scenarios ------------------------------------------------------------------------------

bool InteractionFuzzer::Grab(int kind) {
    CQuorvaneDoc* doc = Doc();
    CFloatPoint at;
    if (kind == 0 && !doc->Charges().IsEmpty())
        at = Nth(doc->Charges(), Uniform(0, int(doc->Charges().GetCount()) - 1))->m_position;
    else if (kind == 1 && !doc->Equipotentials().IsEmpty()) {
        const CEquipotentiel* line =
            Nth(doc->Equipotentials(), Uniform(0, int(doc->Equipotentials().GetCount()) - 1));
        at = CFloatPoint(line->m_seedX, line->m_seedY, 0.0);
    } else if (kind == 2 && doc->MobileCharge())
        at = doc->MobileCharge()->m_startPosition;
    else
        return false;
    if (View()->Tool() != CQuorvaneView::kToolMove)
        Command(ID_TOOL_MOVE);
    Press(InsideClient(PixelOf(at)));
    return View()->IsDragging();
}

void InteractionFuzzer::DeleteDuringDrag() {
    if (!View()->IsDragging() && !Grab(Uniform(0, 2)))
        return;
    // Where the dragged object is now.
    const CQuorvaneView* view = View();
    CFloatPoint at = TargetWorld();
    if (view->DraggedCharge())
        at = view->DraggedCharge()->m_position;
    else if (view->DraggedLine())
        at = CFloatPoint(view->DraggedLine()->m_seedX, view->DraggedLine()->m_seedY, 0.0);
    else if (view->DraggedMobile())
        at = view->DraggedMobile()->m_startPosition;
    Command(ID_TOOL_DELETE);
    Press(InsideClient(PixelOf(at)));
    if (Chance(50))
        Release(m_pointer);
    Command(ID_TOOL_MOVE);
    for (int k = Uniform(1, 5); k > 0; --k)
        Move(MoveTarget());
    if (Chance(60))
        Release(m_pointer);
}

void InteractionFuzzer::ReplaceMobileDuringDrag() {
    if (!Doc()->MobileCharge()) {
        Command(ID_TOOL_MOBILE);
        Press(PressTarget());
        Release(m_pointer);
    }
    if (!Grab(2))
        return;
    Move(MoveTarget());
    Command(ID_TOOL_MOBILE);
    Move(MoveTarget());
    if (Chance(50))
        Press(PressTarget()); // places the new one and selects the move tool
    else
        Command(ID_TOOL_MOVE);
    for (int k = Uniform(1, 4); k > 0; --k)
        Move(MoveTarget());
    Release(m_pointer);
}

void InteractionFuzzer::ClearLinesDuringDrag() {
    if (!Grab(1))
        return;
    Move(MoveTarget());
    Command(ID_DELETE_EQUIPOTENTIALS);
    for (int k = Uniform(1, 4); k > 0; --k)
        Move(MoveTarget());
    if (Chance(70))
        Release(m_pointer);
}

void InteractionFuzzer::EscapeDuringDrag() {
    if (!Grab(Uniform(0, 2)))
        return;
    for (int k = Uniform(0, 4); k > 0; --k)
        Move(MoveTarget());
    Key(VK_ESCAPE);
    for (int k = Uniform(0, 3); k > 0; --k)
        Move(MoveTarget());
    if (Chance(80))
        Release(m_pointer);
}

void InteractionFuzzer::KeyboardCursor() {
    static const UINT kArrows[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
    static const UINT kModifiers[] = {0, 0, MK_SHIFT, MK_CONTROL, MK_SHIFT | MK_CONTROL};
    static const UINT kActions[] = {VK_HOME, VK_SPACE, VK_RETURN, VK_ESCAPE, VK_F10, VK_APPS};
    for (int k = Uniform(1, 12); k > 0 && m_problem.empty(); --k) {
        if (Chance(70)) {
            Key(kArrows[Uniform(0, 3)], kModifiers[Uniform(0, 4)]);
        } else {
            const UINT key = kActions[Uniform(0, 5)];
            Key(key, key == VK_F10 ? MK_SHIFT : 0);
        }
        CQuorvaneView* view = View();
        if (!m_problem.empty() || !view || !view->IsKeyCursorShown())
            continue;
        const CRect plane = view->VisiblePlane();
        const CPoint c = view->KeyCursor();
        if (c.x < plane.left || c.x > plane.right || c.y < plane.bottom || c.y > plane.top)
            Fail("the keyboard cursor (" + std::to_string(c.x) + ", " + std::to_string(c.y) +
                 ") left the visible plane");
    }
}

void InteractionFuzzer::DragBurst() {
    if (!Grab(Chance(80) ? 0 : Uniform(1, 2)))
        return;
    for (int k = Uniform(5, 40); k > 0; --k) {
        Move(MoveTarget());
        if (Chance(5))
            Pump(0);
    }
    if (Chance(70))
        Release(m_pointer);
}

void InteractionFuzzer::AnimateMobile() {
    if (!Doc()->MobileCharge() || Chance(30)) {
        Command(ID_TOOL_MOBILE);
        Press(PressTarget());
        Release(m_pointer);
    }
    if (Chance(50))
        Key(VK_F5);
    else
        Command(ID_ANIMATION);
    if (Chance(60))
        Ticks(Uniform(1, 100));
    else
        Pump(Uniform(10, 60));
    if (Chance(30) && Doc()->MobileCharge()) {
        // Deleted while it moves: the ticks that follow do nothing.
        const CPoint at = InsideClient(PixelOf(Doc()->MobileCharge()->m_startPosition));
        Command(ID_TOOL_DELETE);
        Press(at);
        Release(at);
        Ticks(Uniform(1, 10));
    }
}

void InteractionFuzzer::PlaceObjects() {
    // Charges while there are few; lines once there are charges to trace them around.
    const bool lines = !Doc()->Charges().IsEmpty() &&
                       (int(Doc()->Charges().GetCount()) >= kManyCharges / 2 || Chance(35));
    Command(lines ? ID_TOOL_EQUIPOTENTIAL : Chance(50) ? ID_TOOL_POSITIVE : ID_TOOL_NEGATIVE);
    for (int k = Uniform(1, 4); k > 0; --k) {
        Press(PressTarget());
        Release(m_pointer);
    }
}

// A charge moved and a seed moved right after it: the retrace that the charge's moves started
// still works on the seed's older place when the seed's own retrace is done.
void InteractionFuzzer::SeedAfterCharge() {
    if (!Grab(0))
        return;
    for (int k = Uniform(1, 3); k > 0; --k)
        Move(MoveTarget());
    Release(m_pointer);
    if (!Grab(1))
        return;
    for (int k = Uniform(1, 2); k > 0; --k)
        Move(MoveTarget());
    Release(m_pointer);
    if (Chance(60))
        SettleAndCheck();
}

// The workers finish what they were asked and the whole model is checked in the middle of the
// sequence, so that a fault is seen before later input happens to repair it.
void InteractionFuzzer::SettleAndCheck() {
    Event("settle and check the model", [this] {
        Doc()->WaitForIdleForTesting();
        if (!ExpectModelSettled(*Doc(), "seed " + std::to_string(m_seed) + ", event " +
                                            std::to_string(m_sequenceEvents)))
            Fail("the model differs from a recomputation once the workers settled");
    });
}

void InteractionFuzzer::EditThroughDialog() {
    if (View()->Tool() != CQuorvaneView::kToolMove)
        Command(ID_TOOL_MOVE);
    RightClick(PressTarget());
}

unsigned InteractionFuzzer::ChooseTool() {
    // The tools that add are favoured while the document holds few objects, the delete tool
    // while it holds many, so that a sequence keeps a scene of some size to work on.
    const int charges = int(Doc()->Charges().GetCount());
    const int lines = int(Doc()->Equipotentials().GetCount());
    const int add = charges < kManyCharges / 2 ? 3 : 1;
    const int weights[] = {2, add, add, charges < kManyCharges / 2 ? 1 : 3,
                           lines < kManyLines / 2 ? 3 : 1};
    static const UINT kTools[] = {ID_TOOL_MOVE, ID_TOOL_POSITIVE, ID_TOOL_NEGATIVE, ID_TOOL_DELETE,
                                  ID_TOOL_EQUIPOTENTIAL};
    int roll = Uniform(0, weights[0] + weights[1] + weights[2] + weights[3] + weights[4] - 1);
    for (int k = 0;; ++k) {
        if (roll < weights[k])
            return kTools[k];
        roll -= weights[k];
    }
}

void InteractionFuzzer::RandomEvent() {
    static const UINT kToggles[] = {ID_SHOW_GRID_LINES,     ID_SHOW_VOLTAGE,
                                    ID_SHOW_FIELD,          ID_SHOW_FORCES,
                                    ID_SHOW_EQUIPOTENTIALS, ID_SHOW_CONTROL_POINTS};
    static const UINT kOtherKeys[] = {'A',     'Z',    '5',   VK_SPACE, VK_RETURN, VK_DELETE,
                                      VK_BACK, VK_TAB, VK_F1, VK_F6,    VK_INSERT};
    static const UINT kFileCommands[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS};
    // Sizes the user can give the window, the very large and the vanishing among them.
    static const CPoint kSizes[] = {{1400, 1400}, {1000, 800}, {5000, 4000}, {1, 1},   {0, 0},
                                    {300, 200},   {1400, 900}, {20, 1500},   {1600, 0}};

    const struct {
        int weight;
        std::function<void()> run;
    } kinds[] = {
        {110, [this] { Press(PressTarget()); }},
        {180, [this] { Move(MoveTarget()); }},
        {70, [this] { Release(m_pointer); }},
        {30, [this] { RightClick(PressTarget()); }},
        {30, [this] { EditThroughDialog(); }},
        {40, [this] { PlaceObjects(); }},
        {100, [this] { Command(ChooseTool()); }},
        {40, [this] { Command(kToggles[Uniform(0, 5)]); }},
        {4, [this] { Command(ID_DELETE_EQUIPOTENTIALS); }},
        {20, [this] { Command(ID_TOOL_MOBILE); }},
        {20, [this] { Command(ID_ANIMATION); }},
        {20, [this] { Command(Chance(50) ? ID_SPEED_UP : ID_SLOW_DOWN); }},
        {25, [this] { Key(VK_F5); }},
        {35, [this] { Key(VK_ESCAPE); }},
        {15, [this] { Key(kOtherKeys[Uniform(0, 10)]); }},
        {40, [this] { Ticks(Uniform(1, 40)); }},
        {25, [this] { Pump(Uniform(1, 30)); }},
        {45, [this] { Pump(0); }},
        {12,
         [this] {
             const CPoint s =
                 Chance(70) ? kSizes[Uniform(0, 8)] : CPoint(Uniform(1, 1600), Uniform(1, 1600));
             Resize(s.x, s.y);
         }},
        {24, [this] { FileCommand(kFileCommands[Uniform(0, 3)], false); }},
        {6, [this] { FileCommand(kFileCommands[Uniform(0, 2)], true); }},
        {3, [this] { Command(ID_APP_ABOUT); }},
        {25, [this] { DeleteDuringDrag(); }},
        {10, [this] { ReplaceMobileDuringDrag(); }},
        {5, [this] { ClearLinesDuringDrag(); }},
        {20, [this] { EscapeDuringDrag(); }},
        {60, [this] { KeyboardCursor(); }},
        {25, [this] { DragBurst(); }},
        {25, [this] { AnimateMobile(); }},
        {15, [this] { SeedAfterCharge(); }},
        {8, [this] { SettleAndCheck(); }},
        {3, [this] { RoundTrip(); }},
        {20, [this] { UndoRedo(true); }},
        {12, [this] { UndoRedo(false); }},
    };
    int total = 0;
    for (const auto& k : kinds)
        total += k.weight;
    int roll = Uniform(0, total - 1);
    for (const auto& k : kinds) {
        if (roll < k.weight) {
            k.run();
            return;
        }
        roll -= k.weight;
    }
}

std::string InteractionFuzzer::Step() {
    RandomEvent();
    return m_problem;
}

// ---- Answers --------------------------------------------------------------------------------

void InteractionFuzzer::AnswerDialog(CDialog& dialog) {
    ++m_dialog.shown;
    m_dialog.templateId = dialog.GetTemplateId();
    m_recent.push_back("   dialog " + std::to_string(m_dialog.templateId) + " shown");
    if (m_dialog.templateId != IDD_SOURCE_PROPERTY) {
        if (Chance(50))
            ClickDialogButton(dialog, IDOK);
        else
            PressDialogKey(dialog, VK_ESCAPE);
        return;
    }
    m_dialog.chargeText = dialog.GetDlgItemText(IDC_NANOCOULOMBS);
    m_dialog.weightText = dialog.GetDlgItemText(IDC_WEIGHT);
    const CWnd* weightField = dialog.GetDlgItem(IDC_WEIGHT);
    m_dialog.weightEnabled = weightField != nullptr && weightField->IsWindowEnabled();

    // The animation keeps going while the dialog is open.
    if (Chance(30))
        AfxPumpMessages(Uniform(5, 40));

    auto typeValid = [&] {
        // The bounds of each field now and then: 1 and 10 nC, no weight at all, 1000 g.
        dialog.SetDlgItemText(IDC_NANOCOULOMBS,
                              std::to_string(Chance(20) ? (Chance(50) ? 1 : 10) : Uniform(1, 10)));
        if (m_dialog.weightEnabled && Chance(70))
            dialog.SetDlgItemText(IDC_WEIGHT, std::to_string(Chance(20) ? (Chance(50) ? 0 : 1000)
                                                                        : Uniform(0, 1000)));
        if (Chance(60))
            ClickDialogButton(dialog, Chance(50) ? IDC_POSITIVE : IDC_NEGATIVE);
    };
    // "Aceptar", by the button or by Enter; records the values it must take.
    auto accept = [&] {
        const int charge = std::atoi(dialog.GetDlgItemText(IDC_NANOCOULOMBS).c_str());
        const int weight = std::atoi(dialog.GetDlgItemText(IDC_WEIGHT).c_str());
        const ChargeSign sign =
            dialog.IsDlgButtonChecked(IDC_NEGATIVE) ? ChargeSign::Negative : ChargeSign::Positive;
        if (Chance(70))
            ClickDialogButton(dialog, IDOK);
        else
            PressDialogKey(dialog, VK_RETURN);
        if (!IsDialogOpen(dialog)) {
            m_dialog.accepted = true;
            m_dialog.charge = charge;
            m_dialog.weight = weight;
            m_dialog.sign = sign;
        }
    };
    auto cancel = [&] {
        if (Chance(50))
            ClickDialogButton(dialog, IDCANCEL);
        else
            PressDialogKey(dialog, VK_ESCAPE);
    };

    const int choice = Uniform(0, 9);
    if (choice <= 3) {
        typeValid();
        accept();
        if (IsDialogOpen(dialog))
            Fail("valid values were refused: \"" + dialog.GetDlgItemText(IDC_NANOCOULOMBS) +
                 "\", \"" + dialog.GetDlgItemText(IDC_WEIGHT) + "\"");
    } else if (choice == 4) {
        accept();
        if (IsDialogOpen(dialog))
            Fail("the values as shown were refused");
    } else if (choice <= 6) {
        static const char* const kBadCharges[] = {"0", "11", "-3", "abc", "", "12345678901"};
        static const char* const kBadWeights[] = {"-1", "1001", "xyz", "", "99999999999"};
        std::string bad;
        if (m_dialog.weightEnabled && Chance(40)) {
            bad = kBadWeights[Uniform(0, 4)];
            dialog.SetDlgItemText(IDC_WEIGHT, bad);
        } else {
            bad = kBadCharges[Uniform(0, 5)];
            dialog.SetDlgItemText(IDC_NANOCOULOMBS, bad);
        }
        const std::size_t messages = RunningApplication::Messages().size();
        ClickDialogButton(dialog, IDOK);
        if (!IsDialogOpen(dialog) || RunningApplication::Messages().size() != messages + 1) {
            Fail("the value \"" + bad + "\" was not refused with one message");
            if (!IsDialogOpen(dialog)) {
                m_dialog.accepted = true; // what it took is unknown: the check above reports
                return;
            }
        }
        if (Chance(50)) {
            typeValid();
            // The other field may still hold a refused value.
            if (m_dialog.weightEnabled)
                dialog.SetDlgItemText(IDC_WEIGHT, std::to_string(Uniform(0, 1000)));
            accept();
        } else {
            cancel();
        }
    } else if (choice <= 8) {
        if (Chance(50))
            typeValid();
        cancel();
    }
    // Otherwise the dialog is left open and ends as cancelled.
}

bool InteractionFuzzer::AnswerPrompt(bool open, std::string& path) {
    Prompt prompt;
    prompt.open = open;
    if (!m_forcedPath.empty()) {
        path = m_forcedPath;
        m_forcedPath.clear();
    } else {
        switch (Uniform(0, 4)) {
        case 0:
            m_prompts.push_back(prompt);
            return false;
        case 1:
            path = m_savedFile;
            break;
        case 2:
            path = m_otherFile;
            break;
        case 3:
            path = m_folder;
            break;
        default:
            path = m_missingFile;
            break;
        }
    }
    prompt.answered = true;
    prompt.path = path;
    // What Open must make of the file: its scene, or a refusal.
    std::error_code ec;
    if (open && fs::is_regular_file(path, ec))
        prompt.scene = ReadSceneFile(ReadFileBytes(path), nullptr);
    m_prompts.push_back(prompt);
    return true;
}
