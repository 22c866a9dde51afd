/*
 * Undo and redo are two stacks that trade states: a step taken from one side leaves the current
 * state on the other under the same name. The serial of the state shown travels with it into the
 * stacks, so returning to the saved state makes AtSaved true again. Serials come from m_last,
 * which only grows, so a dropped state's number is not reused.
 */
#include "model/SceneHistory.h"

#include <utility>

bool CSceneState::SameScene(const CSceneState& other) const {
    const bool sameTrajectory =
        trajectory == other.trajectory ||
        (trajectory && other.trajectory && *trajectory == *other.trajectory);
    return sameTrajectory && scene.m_charges == other.scene.m_charges &&
           scene.m_lines == other.scene.m_lines && scene.m_mobile == other.scene.m_mobile &&
           mobilePosition == other.mobilePosition;
}

CSceneHistory::CSceneHistory() {
    Clear();
}

const std::string& CSceneHistory::UndoName() const {
    static const std::string none;
    return m_undo.empty() ? none : m_undo.back().name;
}

const std::string& CSceneHistory::RedoName() const {
    static const std::string none;
    return m_redo.empty() ? none : m_redo.back().name;
}

void CSceneHistory::Push(CSceneState before, std::string name) {
    before.serial = m_current;
    m_undo.push_back({std::move(before), std::move(name)});
    if (m_undo.size() > kMaxSteps)
        m_undo.pop_front();
    m_redo.clear();
    m_current = ++m_last;
}

CSceneHistory::Step CSceneHistory::Undo(CSceneState current) {
    // The deque must not be empty here, since back() on an empty one is undefined.
    Step step = std::move(m_undo.back());
    m_undo.pop_back();
    // After construction (serial 1) and one Push (serial 2), Undo files 2 on the redo side and
    // returns to 1.
    current.serial = m_current;
    m_redo.push_back({std::move(current), step.name});
    m_current = step.state.serial;
    return step;
}

CSceneHistory::Step CSceneHistory::Redo(CSceneState current) {
    Step step = std::move(m_redo.back());
    m_redo.pop_back();
    current.serial = m_current;
    m_undo.push_back({std::move(current), step.name});
    m_current = step.state.serial;
    return step;
}

void CSceneHistory::Clear() {
    m_undo.clear();
    m_redo.clear();
    m_current = ++m_last;
    m_saved = m_current;
}
