// CSceneHistory: the steps that undo and redo walk through. Each step is the state the scene had
// before a change (CSceneState: a small value, no field tables) with the change's Spanish name;
// undo gives the newest one back and keeps the state it leaves on the redo side, redo the mirror.
// Every state has a serial number, so that the document can tell whether the state it shows is
// the one last saved. Plain data, no document: the document captures and restores the states
// (CQuorvaneDocHistory.cpp). Interface thread only.
#pragma once

#include "geometry/CFloatPoint.h"
#include "model/SceneFile.h"
#include "platform/core/CPoint.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// What a step gives back. The scene's display fields are not used: the display is a setting of
// the view, kept as it is when a state is restored.
struct CSceneState {
    // The charges, lines and mobile charge as a scene file keeps them.
    CSceneData scene;
    // The mobile charge where its walk left it, with the forces last computed for it (an
    // animation step computes them before it moves the charge).
    CFloatPoint mobilePosition;
    CFloatPoint electricForce;
    CFloatPoint resultantForce;
    // The trajectory, shared between the states taken while it did not change; never null.
    std::shared_ptr<const std::vector<CPoint>> trajectory;
    std::uint64_t serial = 0; // set by the history

    // The same charges, lines, mobile charge (with its place and trajectory). The forces, which
    // follow from those, the display fields and the serial are not compared.
    bool SameScene(const CSceneState& other) const;
};

class CSceneHistory {
public:
    // Undo steps kept; a new step beyond them drops the oldest.
    static constexpr std::size_t kMaxSteps = 1000;

    struct Step {
        CSceneState state;
        std::string name;
    };

    CSceneHistory();

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    // The name of the step that Undo (Redo) would take; empty when there is none.
    const std::string& UndoName() const;
    const std::string& RedoName() const;
    std::size_t UndoCount() const { return m_undo.size(); }
    std::size_t RedoCount() const { return m_redo.size(); }

    // A change was made from the state before, named name: it becomes the newest undo step, the
    // redo steps are dropped, and the state reached gets a new serial.
    void Push(CSceneState before, std::string name);
    // Takes the newest undo (redo) step, whose state the caller restores; current, the state
    // being left, goes on the other side under the same name. Only when CanUndo (CanRedo).
    Step Undo(CSceneState current);
    Step Redo(CSceneState current);
    // No step either way; the state shown gets a new serial and counts as saved (a new or
    // opened scene).
    void Clear();

    // The state shown is the one last saved (see MarkSaved and Clear).
    void MarkSaved() { m_saved = m_current; }
    // No state of the history is the one saved (serial 0 is never given).
    void ForgetSaved() { m_saved = 0; }
    bool AtSaved() const { return m_current == m_saved; }
    // The serial of the state shown.
    std::uint64_t CurrentSerial() const { return m_current; }

private:
    std::deque<Step> m_undo; // oldest first
    std::deque<Step> m_redo; // the next to redo last
    std::uint64_t m_current = 0;
    std::uint64_t m_last = 0;
    std::uint64_t m_saved = 0;
};
