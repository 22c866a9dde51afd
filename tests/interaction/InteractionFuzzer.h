// InteractionFuzzer: drives the running application with seeded random user input, through the
// same paths a user takes: toolbar commands through the frame's routing, mouse presses, moves,
// releases and right clicks at client points (aimed at charges, seed points and the mobile charge
// as well as anywhere), keys, the properties dialog answered with valid or invalid values or
// cancelled, animation ticks, resizes, undo and redo by their keys and menu items, and File New,
// Open, Save and Save As with the question
// whether to save answered Sí, No or Cancelar and the file prompt answered with a scene file, a
// file of other bytes, a folder, a missing folder or not at all. Short scenarios mix in the
// hazards of a drag: the dragged object deleted or replaced, Escape, bursts of moves, and a save,
// New and Open of the scene at rest. After every event the view's state is checked cheaply; some
// events also check what they must have done (a dialog's values taken or left, the scene file
// written, the scene a file command leaves, a failure reported, a scene opened again equal bit
// for bit to the one saved, an undone or redone scene the one recorded for that point of the
// history, an undo and redo that give back the whole model bit for bit). The generator is
// seeded per sequence, so
// a failing seed replays the same input. Interface thread only.
#pragma once

#include "ModelImage.h"

#include "geometry/CFloatPoint.h"
#include "platform/core/CPoint.h"
#include "platform/testing/DialogDriver.h"

#include "model/SceneFile.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

class CDialog;
class CMainFrame;
class CQuorvaneDoc;
class CQuorvaneView;

class InteractionFuzzer {
public:
    // folder: an empty folder of the test's own for the files that Open and Save use.
    explicit InteractionFuzzer(const std::string& folder);
    ~InteractionFuzzer();
    InteractionFuzzer(const InteractionFuzzer&) = delete;
    InteractionFuzzer& operator=(const InteractionFuzzer&) = delete;

    // Brings the program back to its start state (no charges, lines or mobile charge, default
    // tool, toggles and period, a freshly sized view) and seeds the generator.
    void BeginSequence(unsigned seed);
    // Runs one random event or scenario. Returns what went wrong, or an empty text.
    std::string Step();
    // Primitive events run since the start.
    long EventsRun() const { return m_events; }
    // The last events of the current sequence, oldest first, one a line.
    std::string RecentEvents() const;

private:
    // ---- Generator -------------------------------------------------------------------------
    int Uniform(int low, int high);
    bool Chance(int percent);

    // ---- Primitive events ------------------------------------------------------------------
    // Runs one primitive event, logs it and checks the view's state afterwards.
    void Event(const std::string& what, const std::function<void()>& action);
    void Command(unsigned id);
    void Press(CPoint pixel);
    void Move(CPoint pixel);
    void Release(CPoint pixel);
    void RightClick(CPoint pixel);
    void Key(unsigned virtualKey, unsigned modifiers = 0);
    void Ticks(int count);
    void Pump(int ms);
    void Resize(int width, int height);
    // A file command by its toolbar routing, or by its accelerator key.
    void FileCommand(unsigned id, bool byKey);
    void Fail(const std::string& what);

    // ---- Targets ---------------------------------------------------------------------------
    // A world point on or near an object of the document, or anywhere.
    CFloatPoint TargetWorld();
    static CPoint PixelOf(const CFloatPoint& world);
    // The pixel inside the client area nearest to p (a press can only happen inside the view).
    CPoint InsideClient(CPoint p) const;
    CPoint PressTarget() { return InsideClient(PixelOf(TargetWorld())); }
    // Near the last pointer position, as a drag moves, or anywhere, even outside the view.
    CPoint MoveTarget();

    // ---- Scenarios -------------------------------------------------------------------------
    void RandomEvent();
    unsigned ChooseTool();
    // Presses with the move tool on an object of the given kind (0 charge, 1 seed, 2 mobile), if
    // there is one.
    bool Grab(int kind);
    void PlaceObjects();
    void DeleteDuringDrag();
    void ReplaceMobileDuringDrag();
    void ClearLinesDuringDrag();
    void EscapeDuringDrag();
    // A run of the keyboard cursor's keys (arrows with or without Shift or Ctrl, Home, Space,
    // Enter, Escape, Shift+F10, the menu key); the cursor must stay in the visible plane.
    void KeyboardCursor();
    void DragBurst();
    void AnimateMobile();
    void EditThroughDialog();
    void SeedAfterCharge();
    void SettleAndCheck();
    void RoundTrip();
    // Deshacer (undo) or Rehacer by one of its keys or its menu item. When there is a step to
    // take, the charges, lines and mobile charge reached must be those recorded for that point of
    // the history, the animation stopped and no drag left; at times the step is taken back and
    // again, and the whole model must come back bit for bit each time.
    void UndoRedo(bool undo);
    // Triggers undo or redo by a random one of its keys or its menu item.
    void TriggerUndoRedo(bool undo);
    // The model once the workers are idle, with the grid summed afresh.
    static ModelImage SettledModel();
    // Records the charges, lines and mobile charge of the history's state shown, the first time
    // it is seen after an event: outside a gesture they stay as they are until the next step.
    void RecordHistoryScene();

    // ---- Dialog and file prompt answers ---------------------------------------------------
    void AnswerDialog(CDialog& dialog);
    bool AnswerPrompt(bool open, std::string& path);

    std::mt19937 m_rng;
    unsigned m_seed = 0;
    long m_events = 0;
    int m_sequenceEvents = 0;
    std::deque<std::string> m_recent;
    std::string m_problem;
    CPoint m_pointer;

    // What the dialog hook saw and did during the current right click.
    struct DialogRecord {
        int shown = 0;
        unsigned templateId = 0;
        std::string chargeText;
        std::string weightText;
        bool weightEnabled = false;
        bool accepted = false;
        int charge = 0;
        int weight = 0;
        ChargeSign sign = ChargeSign::Positive;
    };
    DialogRecord m_dialog;

    // The file prompts of the current file command, in the order asked, with what each answered.
    struct Prompt {
        bool open = false;
        bool answered = false;
        std::string path;
        std::optional<CSceneData> scene; // for Open: the file's scene, if it holds a valid one
    };
    std::vector<Prompt> m_prompts;
    // The next prompt's answer, when a scenario chooses it.
    std::string m_forcedPath;

    std::string m_folder;
    std::string m_savedFile;   // where Save writes
    std::string m_otherFile;   // a file of other bytes, until a save writes a scene there
    std::string m_missingFile; // in a folder that does not exist

    // The charges, lines and mobile charge (no display) of each state of the history, by its
    // number, as first seen after an event.
    std::map<std::uint64_t, CSceneData> m_historyScenes;

    // Answers every dialog that the input opens, while the run lasts.
    ModalDialogAnswer m_dialogs;
};
