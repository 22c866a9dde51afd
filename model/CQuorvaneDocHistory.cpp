// The document's history: each operation's state before the change recorded as a step, and undo
// and redo that rebuild the scene from those states.
#include "model/CElectricCharge.h"
#include "model/CMobileCharge.h"
#include "model/CQuorvaneDoc.h"
#include "model/IInvalidateTarget.h"

#include <exception>
#include <new>
#include <utility>

namespace {

bool SameTrajectory(const std::vector<CPoint>& kept, const CList<CPoint, CPoint>& list) {
    if (kept.size() != list.GetCount())
        return false;
    std::size_t k = 0;
    for (POSITION pos = list.GetHeadPosition(); pos; ++k)
        if (list.GetNext(pos) != kept[k])
            return false;
    return true;
}

} // namespace

CQuorvaneDoc::StepScope::StepScope(CQuorvaneDoc& doc, const char* name, const char* gestureName)
    : m_doc(doc) {
    if (!doc.m_openStep) {
        doc.OpenHistoryStep(name, false);
        m_opened = true;
    } else if (doc.m_openStep->name.empty()) {
        doc.m_openStep->name = doc.m_openStep->gesture && gestureName ? gestureName : name;
    }
}

CQuorvaneDoc::StepScope::~StepScope() {
    // An operation that failed part way records nothing, nor does a step whose state could not be
    // taken for want of memory: the step is simply dropped.
    if (!m_opened)
        return;
    if (std::uncaught_exceptions() > 0) {
        m_doc.m_openStep.reset();
        return;
    }
    try {
        m_doc.CloseHistoryStep();
    } catch (const std::bad_alloc&) {
        m_doc.m_openStep.reset();
    }
}

void CQuorvaneDoc::OpenHistoryStep(const char* name, bool gesture) {
    OpenStep step;
    step.before = CaptureState();
    step.name = name ? name : "";
    step.gesture = gesture;
    step.wasModified = IsModified();
    step.display = GetDisplay();
    m_openStep = std::move(step);
}

void CQuorvaneDoc::CloseHistoryStep() {
    if (!m_openStep)
        return;
    OpenStep step = std::move(*m_openStep);
    m_openStep.reset();
    const CSceneState now = CaptureState();
    const bool changed = !step.name.empty() && !now.SameScene(step.before);
    if (changed)
        m_history.Push(std::move(step.before), std::move(step.name));
    if (step.saved) {
        // Saved in the middle of the step: the state reached is the saved one exactly when
        // nothing changed after the save.
        if (step.saved->SameScene(now))
            m_history.MarkSaved();
        else
            m_history.ForgetSaved();
        FollowHistory();
    } else if (!changed && !step.name.empty()) {
        // Nothing to undo (every line deleted when there was none, a charge put back exactly):
        // no step, and the document as modified as it was, unless the display changed.
        SetModifiedFlag(step.wasModified || !(GetDisplay() == step.display));
    }
}

void CQuorvaneDoc::BeginGesture() {
    CloseHistoryStep();
    OpenHistoryStep(nullptr, true);
}

void CQuorvaneDoc::EndGesture() {
    if (m_openStep && m_openStep->gesture)
        CloseHistoryStep();
}

CSceneState CQuorvaneDoc::CaptureState() {
    CSceneState state;
    state.scene = SceneData();
    if (const CMobileCharge* mobile = m_mobileCharge) {
        state.mobilePosition = mobile->m_position;
        state.electricForce = mobile->m_electricForce;
        state.resultantForce = mobile->m_resultantForce;
    }
    // A long trajectory is copied once, not once per step.
    if (!m_capturedTrajectory || !SameTrajectory(*m_capturedTrajectory, m_trajectory)) {
        auto points = std::make_shared<std::vector<CPoint>>();
        points->reserve(m_trajectory.GetCount());
        for (POSITION pos = m_trajectory.GetHeadPosition(); pos;)
            points->push_back(m_trajectory.GetNext(pos));
        m_capturedTrajectory = std::move(points);
    }
    state.trajectory = m_capturedTrajectory;
    return state;
}

void CQuorvaneDoc::RestoreState(const CSceneState& state) {
    // ApplyScene builds the scene as Open does; the display stays as it is now.
    const DisplaySettings display = GetDisplay();
    ApplyScene(state.scene);
    m_display = display;
    if (CMobileCharge* mobile = m_mobileCharge) {
        mobile->m_position = state.mobilePosition;
        mobile->m_electricForce = state.electricForce;
        mobile->m_resultantForce = state.resultantForce;
    }
    m_trajectory.RemoveAll();
    for (const CPoint& point : *state.trajectory)
        m_trajectory.AddTail(point);
    m_capturedTrajectory = state.trajectory;
    FollowHistory();
    if (m_changeTarget)
        m_changeTarget->InvalidateAll();
}

bool CQuorvaneDoc::CanUndo() const {
    return (m_openStep && !m_openStep->name.empty()) || m_history.CanUndo();
}

bool CQuorvaneDoc::CanRedo() const {
    return !(m_openStep && !m_openStep->name.empty()) && m_history.CanRedo();
}

const std::string& CQuorvaneDoc::UndoName() const {
    if (m_openStep && !m_openStep->name.empty())
        return m_openStep->name;
    return m_history.UndoName();
}

const std::string& CQuorvaneDoc::RedoName() const {
    static const std::string none;
    return CanRedo() ? m_history.RedoName() : none;
}

bool CQuorvaneDoc::Undo() {
    EndGesture();
    if (!m_history.CanUndo())
        return false;
    const CSceneHistory::Step step = m_history.Undo(CaptureState());
    RestoreState(step.state);
    return true;
}

bool CQuorvaneDoc::Redo() {
    EndGesture();
    if (!m_history.CanRedo())
        return false;
    const CSceneHistory::Step step = m_history.Redo(CaptureState());
    RestoreState(step.state);
    return true;
}

void CQuorvaneDoc::FollowHistory() {
    SetModifiedFlag(!m_history.AtSaved() || !(GetDisplay() == m_savedDisplay));
}

void CQuorvaneDoc::ResetHistory() {
    m_openStep.reset();
    m_history.Clear();
    m_savedDisplay = GetDisplay();
}

BOOL CQuorvaneDoc::OnSaveDocument(const std::string& path) {
    if (!CDocument::OnSaveDocument(path))
        return FALSE;
    if (m_openStep)
        m_openStep->saved = CaptureState(); // which state it is, the step's end tells
    else
        m_history.MarkSaved();
    m_savedDisplay = GetDisplay();
    return TRUE;
}
