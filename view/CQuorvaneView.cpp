// The view itself: its making and its document, the mapping and the paint, the size and the
// scale, and the animation timer. Its input is in CQuorvaneViewInput.cpp, its commands in
// CQuorvaneViewCommands.cpp, the keyboard cursor in KeyboardCursor.cpp.
#include "view/CQuorvaneView.h"

#include "platform/core/CDC.h"
#include "platform/ui/CControlBars.h"
#include "platform/ui/CDCs.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CInterfacePost.h"
#include "platform/ui/CWinApp.h"
#include "resources/Resource.h"

#include "model/CElectricCharge.h"
#include "model/CQuorvaneDoc.h"
#include "model/CVisibleBlock.h"
#include "model/IInvalidateTarget.h"
#include "model/PhysicalConstants.h"
#include "model/PlaneGeometry.h"
#include "view/ColorLegend.h"
#include "view/PlaneMapping.h"
#include "view/PlanePicture.h"
#include "view/SceneDescription.h"
#include "view/ValueLabels.h"

#include <algorithm>

namespace {

// Animation period bounds, milliseconds, and the step of the speed commands.
constexpr UINT kFastestPeriodLimit = 6;
constexpr UINT kSlowestPeriodLimit = 100;
constexpr UINT kPeriodStep = 2;
// Device pixels added around the animated area when it is invalidated: what the partial paint
// copies around it, so that the window system asks for no more than that paint covers.
constexpr int kTickMargin = kPartialCopyMargin;

} // namespace

// Passes the document's change notifications to the view while it exists.
class CQuorvaneView::ChangeTarget : public IInvalidateTarget {
public:
    explicit ChangeTarget(CQuorvaneView* view) : m_view(view) {}
    void InvalidateAll() override {
        if (m_view)
            m_view->InvalidateAll();
    }
    void Detach() { m_view = nullptr; }

private:
    CQuorvaneView* m_view;
};

CQuorvaneView::CQuorvaneView()
    : m_painted(FALSE), m_newChargeSign(ChargeSign::Positive), m_toolMode(kToolMove),
      m_dragging(FALSE), m_dragStart(0.0, 0.0, 0.0), m_dragCharge(nullptr),
      m_dragEquipotential(nullptr), m_dragMobile(nullptr), m_animating(FALSE),
      m_dirtyArea(kWholeScene), m_fitPlane(FALSE), m_keyCursor(*this), m_keyDrag(FALSE) {
    if (const CWinApp* app = AfxGetApp()) {
        const int choice = app->GetProfileInt(kSettingsSection, kFitPlaneEntry, -1);
        m_fitChoice = choice < 0 ? -1 : choice != 0 ? 1 : 0;
        m_fitPlane = m_fitChoice == 1 ? TRUE : FALSE;
        m_showLegend = app->GetProfileInt(kSettingsSection, kLegendEntry, 0) != 0 ? TRUE : FALSE;
    }
    RegisterCommands();
}

CQuorvaneView::~CQuorvaneView() {
    // The document may outlive the view: a worker that raises the post from now on runs nothing,
    // and a change made afterwards tells nobody.
    if (m_repaintPost)
        m_repaintPost->Cancel();
    if (m_changeTarget)
        m_changeTarget->Detach();
    if (IsWindow())
        KillTimer(ANIMATION_TIMER_ID);
}

CQuorvaneDoc* CQuorvaneView::GetDocument() const {
    return dynamic_cast<CQuorvaneDoc*>(CView::GetDocument());
}

void CQuorvaneView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    // What the workers finish after the last input reaches the screen by itself.
    if (!m_repaintPost)
        m_repaintPost = CInterfacePost::Create([this] { InvalidateAll(); });
    if (!m_changeTarget)
        m_changeTarget = std::make_shared<ChangeTarget>(this);
    // The document has just been made, renewed or opened: nothing of the old scene is dragged
    // or animated any more.
    m_dragging = FALSE;
    m_keyDrag = FALSE;
    m_dragCharge = nullptr;
    m_dragEquipotential = nullptr;
    m_dragMobile = nullptr;
    if (m_animating)
        StopAnimationTimer();
    // Nor is anything read of it left in the status bar.
    m_keyCursor.ForgetWords();
    SetValuesPaneText("");
    if (CQuorvaneDoc* doc = GetDocument()) {
        doc->SetRepaintPost(m_repaintPost);
        doc->SetChangeTarget(m_changeTarget);
    }
    SetAccessibleName("Plano de trabajo");
    SetAccessibleHelp(KeyboardCursor::kKeysHelp);
    InvalidateAll();
}

const DisplaySettings& CQuorvaneView::Display() const {
    static const DisplaySettings kAtStart;
    const CQuorvaneDoc* doc = GetDocument();
    return doc ? doc->GetDisplay() : kAtStart;
}

void CQuorvaneView::ChangeDisplay(const DisplaySettings& display) {
    if (CQuorvaneDoc* doc = GetDocument())
        doc->SetDisplay(display);
    else
        InvalidateAll();
}

// ---- Mapping and painting -------------------------------------------------------------------

int CQuorvaneView::PlaneWidth() const {
    CRect client;
    GetClientRect(&client);
    return m_showLegend ? std::max(1, client.Width() - kLegendStripWidth) : client.Width();
}

void CQuorvaneView::PrepareMapping(CDC* dc) const {
    CRect client;
    GetClientRect(&client);
    SetPlaneMapping(dc, kWorldSize, PlaneWidth(), client.Height(), m_fitPlane != FALSE);
}

void CQuorvaneView::OnDraw(CDC* dc) {
    CQuorvaneDoc* doc = GetDocument();
    if (!doc)
        return;
    m_painted = TRUE;
    CRect clientPixels;
    GetClientRect(&clientPixels);
    const CRect asked = GetPaintArea();
    // The plane is painted as in a window PlaneWidth() wide; the legend's strip beside it is
    // left to the legend.
    const int planeWidth = PlaneWidth();
    const PlanePaint paint =
        PaintPlane(dc, m_backBuffer, *doc, planeWidth, clientPixels.Height(), m_fitPlane != FALSE,
                   m_dirtyArea, Display().showGridLines, &asked);
    switch (paint) {
    case PlanePaint::Skipped:
        return; // the screen keeps what it shows
    case PlanePaint::Partial:
        SetStatusText("CHICO");
        break;
    case PlanePaint::Whole:
        SetStatusText("PANTALLA");
        break;
    }
    // The keyboard cursor goes over the scene just copied.
    if (m_keyCursor.IsShown())
        m_keyCursor.Draw(dc);
    // The legend goes over anything that reached into its strip (a crosshair at the plane's
    // edge); a partial paint that the window system asks nothing of the strip for leaves it.
    if (m_showLegend &&
        (paint == PlanePaint::Whole || asked.IsRectEmpty() || asked.right > planeWidth)) {
        const CRect strip(planeWidth, 0, clientPixels.Width(), clientPixels.Height());
        DrawColorLegend(dc, strip, Display().colorScale);
    }
    m_fullRepaintPending = false;
    m_partialRepaintPending = false;
}

void CQuorvaneView::DrawContents(CDC* dc) {
    DrawArea(dc, m_dirtyArea);
}

void CQuorvaneView::DrawArea(CDC* dc, const RepaintArea& area) {
    CQuorvaneDoc* doc = GetDocument();
    if (!doc)
        return;
    CRect client;
    GetClientRect(&client);
    client.right = client.left + PlaneWidth();
    dc->DPtoLP(&client);
    DrawPlane(dc, *doc, client, area, doc->GetDisplay().showGridLines);
}

CPoint CQuorvaneView::ClientToWorld(CPoint client) {
    CClientDC dc(this);
    PrepareMapping(&dc);
    dc.DPtoLP(&client);
    // In a small fitted view a pixel spans thousands of units: a pointer dragged far outside
    // the view stops at the coordinates a scene file holds, so that what is saved opens again.
    const int limit = static_cast<int>(kSceneMaxCoordinate);
    client.x = std::clamp(client.x, -limit, limit);
    client.y = std::clamp(client.y, -limit, limit);
    return client;
}

CRect CQuorvaneView::VisiblePlane() {
    CRect client;
    GetClientRect(&client);
    CClientDC dc(this);
    PrepareMapping(&dc);
    // The last pixel row and column are the plane's part of the client; their world points are
    // the last in view.
    CPoint corners[2] = {CPoint(0, 0),
                         CPoint(std::max(0, PlaneWidth() - 1), std::max(0, client.Height() - 1))};
    dc.DPtoLP(corners, 2);
    CRect plane(std::max(corners[0].x, 0), std::min(corners[0].y, kWorldSize),
                std::min(corners[1].x, kWorldSize), std::max(corners[1].y, 0));
    // A client area too small to show a point of the plane still leaves one point to stand on.
    if (plane.right < plane.left)
        plane.right = plane.left;
    if (plane.top < plane.bottom)
        plane.top = plane.bottom;
    return plane;
}

void CQuorvaneView::InvalidateAll() {
    m_dirtyArea = kWholeScene;
    m_fullRepaintPending = true;
    Invalidate(FALSE);
    UpdateSceneDescription();
}

void CQuorvaneView::InvalidatePartial(CRect area, int margin) {
    if (m_fullRepaintPending) {
        // The whole view is waiting to be copied already; it stays the whole scene.
        m_dirtyArea = kWholeScene;
    } else {
        if (m_partialRepaintPending && m_dirtyArea) {
            // An earlier area (an animation step, the keyboard cursor's move) has not been
            // painted yet: copy both.
            area.left = std::min(area.left, m_dirtyArea->left);
            area.top = std::max(area.top, m_dirtyArea->top);
            area.right = std::max(area.right, m_dirtyArea->right);
            area.bottom = std::min(area.bottom, m_dirtyArea->bottom);
        }
        m_dirtyArea = area;
        m_partialRepaintPending = true;
    }
    InvalidateWorldRect(area, margin);
}

void CQuorvaneView::InvalidateWorldRect(const CRect& world, int margin) {
    CClientDC dc(this);
    PrepareMapping(&dc);
    CRect device = ClampWorld(world);
    CPoint corners[2] = {device.TopLeft(), device.BottomRight()};
    dc.LPtoDP(corners, 2);
    device = CRect(corners[0], corners[1]);
    device.NormalizeRect();
    device.InflateRect(margin, margin);
    InvalidateRect(&device, FALSE);
}

void CQuorvaneView::UpdateSceneDescription() {
    const CQuorvaneDoc* doc = GetDocument();
    if (!doc || !IsWindow())
        return;
    SceneCounts counts;
    const auto& charges = doc->Charges();
    for (POSITION pos = charges.GetHeadPosition(); pos;) {
        if (charges.GetNext(pos)->m_sign == ChargeSign::Positive)
            ++counts.positiveCharges;
        else
            ++counts.negativeCharges;
    }
    counts.equipotentialLines = static_cast<int>(doc->Equipotentials().GetCount());
    counts.mobileCharge = doc->MobileCharge() != nullptr;
    counts.animating = m_animating != FALSE;
    SetAccessibleDescription(DescribeScene(counts));
}

void CQuorvaneView::SetStatusText(const char* text) {
    CFrameWnd* frame = GetParentFrame();
    if (!frame)
        return;
    if (CStatusBar* bar = frame->GetMessageBar())
        bar->SetPaneText(0, text, TRUE);
    else
        frame->SetMessageText(text);
}

void CQuorvaneView::ShowValuesAt(const CQuorvaneDoc& doc, CPoint world) {
    SetValuesPaneText(DescribeValues(doc, world));
}

void CQuorvaneView::SetValuesPaneText(const std::string& text) {
    if (CFrameWnd* frame = GetParentFrame()) {
        if (CStatusBar* bar = frame->GetMessageBar()) {
            const int pane = bar->CommandToIndex(ID_INDICATOR_VALUES);
            if (pane >= 0)
                bar->SetPaneText(pane, text, FALSE);
        }
    }
}

// ---- Size and scale -------------------------------------------------------------------------

void CQuorvaneView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    FollowFitRule();
    UpdateVisibleBlock();
    m_keyCursor.Clamp();
    // A size change stops a running animation completely: the flag and the timer always agree.
    if (m_animating || IsTimerRunning(ANIMATION_TIMER_ID)) {
        const bool wasAnimating = m_animating != FALSE;
        StopAnimationTimer();
        if (wasAnimating)
            AnnounceAccessible(kAnimationStopped);
    }
    InvalidateAll();
}

void CQuorvaneView::FollowFitRule() {
    if (m_fitChoice >= 0)
        return;
    CRect client;
    GetClientRect(&client);
    // A client with no area yet (before the window is shown) decides nothing.
    if (client.Width() <= 0 || client.Height() <= 0)
        return;
    const bool fits = PlaneWidth() >= kFixedPlanePixels && client.Height() >= kFixedPlanePixels;
    m_fitPlane = fits ? FALSE : TRUE;
}

HitReach CQuorvaneView::Reach() const {
    if (!m_fitPlane)
        return {};
    CRect client;
    GetClientRect(&client);
    const int side = PlaneViewportFor(PlaneWidth(), client.Height(), true).side;
    HitReach reach;
    reach.scale = std::max(1.0, static_cast<double>(kFixedPlanePixels) / side);
    reach.least = (kFittedHitPixels * kWorldSize + side - 1) / side;
    return reach;
}

void CQuorvaneView::UpdateVisibleBlock() {
    CRect client;
    GetClientRect(&client);
    client.right = client.left + PlaneWidth();
    CClientDC dc(this);
    PrepareMapping(&dc);
    dc.DPtoLP(&client);
    // The block of grid nodes that the model keeps and draws covers the client area. Until the
    // first paint it follows the size; from then on it only grows, with the tables and the grid
    // computed over the nodes that join it, so that a window made larger at any time shows the
    // map over its whole area. A window wider than about 1372 pixels or higher than about 1393
    // would ask for more than the grid's 101 nodes per axis, so the counts stop there; the grid
    // lines still cover the whole window. With the plane fitted the whole grid is in view.
    const CVisibleBlock wanted =
        m_fitPlane ? CVisibleBlock::Whole()
                   : CVisibleBlock::ForArea(client.right - client.left, client.top - client.bottom);
    if (CQuorvaneDoc* doc = GetDocument()) {
        if (m_painted)
            doc->GrowVisibleBlock(wanted);
        else
            doc->SetVisibleBlock(wanted);
    }
}

BOOL CQuorvaneView::OnEraseBkgnd(CDC*) {
    return TRUE;
}

// ---- Animation ------------------------------------------------------------------------------

void CQuorvaneView::StopAnimationTimer() {
    m_animating = FALSE;
    KillTimer(ANIMATION_TIMER_ID);
    UpdateSceneDescription();
}

void CQuorvaneView::OnTimer(UINT_PTR id) {
    if (CQuorvaneDoc* doc = GetDocument())
        AnimationStep(doc);
    CView::OnTimer(id);
}

void CQuorvaneView::AnimationStep(CQuorvaneDoc* doc) {
    const CQuorvaneDoc::MobileStep step = doc->StepMobileCharge();
    if (step.outcome == CQuorvaneDoc::MobileStep::kNoMobileCharge)
        return; // the ticks do nothing until there is a mobile charge again
    if (step.outcome == CQuorvaneDoc::MobileStep::kEnded) {
        StopAnimationTimer();
        InvalidateAll();
        AnnounceAccessible(step.ending == CQuorvaneDoc::MobileStep::kHitACharge
                               ? kAnimationHitACharge
                               : kAnimationLeftThePlane);
        return;
    }

    InvalidatePartial(step.area, kTickMargin);
}

void CQuorvaneView::OnAnimation() {
    CQuorvaneDoc* doc = GetDocument();
    m_animating = m_animating ? FALSE : TRUE;
    if (m_animating) {
        // Start: the start position is the first point of the trajectory; the position is not
        // reset, so a start after a collision goes on from the fixed charge's centre.
        if (doc)
            doc->BeginMobileWalk();
        SetTimer(ANIMATION_TIMER_ID, Display().animationPeriod);
        UpdateSceneDescription();
        TellAnimationStarted(kAnimationStarted);
        return;
    }
    if (doc)
        doc->StopMobileWalk();
    StopAnimationTimer();
    InvalidateAll();
    AnnounceAccessible(kAnimationStopped);
}

void CQuorvaneView::TellAnimationStarted(const char* words) {
    const CQuorvaneDoc* doc = GetDocument();
    // Without a mobile charge the timer runs but nothing moves: the listener is told why.
    if (doc && !doc->MobileCharge())
        AnnounceAccessible(std::string(words) + ", sin carga móvil");
    else
        AnnounceAccessible(words);
}

// A speed command while the animation is stopped only stores the new period: the timer runs
// exactly while the animation flag is set, and the next start uses the stored period.
void CQuorvaneView::OnSpeedUp() {
    StepPeriod(true);
}

void CQuorvaneView::OnSlowDown() {
    StepPeriod(false);
}

void CQuorvaneView::StepPeriod(bool faster) {
    DisplaySettings display = Display();
    if (faster ? display.animationPeriod <= kFastestPeriodLimit
               : display.animationPeriod >= kSlowestPeriodLimit)
        return;
    display.animationPeriod =
        faster ? display.animationPeriod - kPeriodStep : display.animationPeriod + kPeriodStep;
    if (m_animating) {
        KillTimer(ANIMATION_TIMER_ID);
        SetTimer(ANIMATION_TIMER_ID, display.animationPeriod);
    }
    ChangeDisplay(display);
}
