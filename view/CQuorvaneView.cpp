#include "view/CQuorvaneView.h"

#include "platform/core/CCmdTarget.h"
#include "platform/core/CDC.h"
#include "platform/ui/CControlBars.h"
#include "platform/ui/CDCs.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CInterfacePost.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/VirtualKeys.h"
#include "resources/Resource.h"

#include "dialogs/CSourceProperty.h"
#include "model/CElectricCharge.h"
#include "model/CEquipotentiel.h"
#include "model/CMobileCharge.h"
#include "model/CQuorvaneDoc.h"
#include "model/CVisibleBlock.h"
#include "model/PhysicalConstants.h"
#include "model/PlaneGeometry.h"
#include "model/Truncate.h"
#include "platform/gdi/CBitmap.h"
#include "view/ColorLegend.h"
#include "view/PlaneMapping.h"
#include "view/PlanePicture.h"
#include "view/PointWords.h"
#include "view/SceneDescription.h"
#include "view/ValueLabels.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Animation period bounds, milliseconds, and the step of the speed commands.
constexpr UINT kFastestPeriodLimit = 6;
constexpr UINT kSlowestPeriodLimit = 100;
constexpr UINT kPeriodStep = 2;
// Device pixels added around the animated area when it is invalidated: what the partial paint
// copies around it, so that the window system asks for no more than that paint covers.
constexpr int kTickMargin = kPartialCopyMargin;
// How the plane is used from the keyboard, as a screen reader tells it on request.
constexpr const char* kKeysHelp =
    "Flechas: mover el cursor del teclado por el plano, 100 unidades (con Mayús, 10; con Ctrl, "
    "1000). Inicio: centro del plano visible. Espacio o Intro: lo que hace un clic con la "
    "herramienta elegida (colocar, borrar, o tomar y soltar con la herramienta de mover). "
    "Escape: devolver a su sitio lo que se lleva. Mayús+F10 o tecla de menú: propiedades de la "
    "carga. F5: reiniciar la animación. Tab: barra de herramientas.";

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
    : m_worldRect(0, kWorldSize, kWorldSize, 0), m_painted(FALSE), m_showGridLines(FALSE),
      m_newChargeSign(ChargeSign::Positive), m_toolMode(kToolMove), m_dragging(FALSE),
      m_dragStart(0.0, 0.0, 0.0), m_dragCharge(nullptr), m_dragEquipotential(nullptr),
      m_dragMobile(nullptr), m_showField(FALSE), m_showEquipotentials(TRUE), m_showVoltage(TRUE),
      m_showControlPoints(TRUE), m_showForces(TRUE), m_timerInterval(2), m_animating(FALSE),
      m_invalidRect(), m_fitPlane(FALSE), m_keyCursor(kWorldSize / 2, kWorldSize / 2),
      m_keyCursorShown(FALSE), m_keyDrag(FALSE) {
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
    if (CQuorvaneDoc* doc = GetDocument()) {
        doc->SetRepaintPost(m_repaintPost);
        doc->SetChangeTarget(m_changeTarget);
        PullDisplay(doc);
    }
    SetAccessibleName("Plano de trabajo");
    SetAccessibleHelp(kKeysHelp);
    InvalidateAll();
}

void CQuorvaneView::PushDisplay() {
    CQuorvaneDoc* doc = GetDocument();
    if (!doc) {
        InvalidateAll();
        return;
    }
    CQuorvaneDoc::DisplaySettings display;
    display.showVoltage = m_showVoltage;
    display.showField = m_showField;
    display.showEquipotentials = m_showEquipotentials;
    display.showControlPoints = m_showControlPoints;
    display.showForces = m_showForces;
    display.showGridLines = m_showGridLines;
    display.animationPeriod = m_timerInterval;
    display.showValues = m_showValues;
    display.colorScale = m_colorScale;
    doc->SetDisplay(display);
}

void CQuorvaneView::PullDisplay(const CQuorvaneDoc* doc) {
    const CQuorvaneDoc::DisplaySettings display = doc->GetDisplay();
    m_showVoltage = display.showVoltage;
    m_showField = display.showField;
    m_showEquipotentials = display.showEquipotentials;
    m_showControlPoints = display.showControlPoints;
    m_showForces = display.showForces;
    m_showGridLines = display.showGridLines;
    m_showValues = display.showValues;
    m_colorScale = display.colorScale;
    if (m_timerInterval != display.animationPeriod) {
        m_timerInterval = display.animationPeriod;
        if (m_animating) {
            KillTimer(ANIMATION_TIMER_ID);
            SetTimer(ANIMATION_TIMER_ID, m_timerInterval);
        }
    }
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
                   &m_invalidRect, m_showGridLines != FALSE, &asked);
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
    if (m_keyCursorShown)
        DrawKeyCursor(dc);
    // The legend goes over anything that reached into its strip (a crosshair at the plane's
    // edge); a partial paint that the window system asks nothing of the strip for leaves it.
    if (m_showLegend &&
        (paint == PlanePaint::Whole || asked.IsRectEmpty() || asked.right > planeWidth)) {
        const CRect strip(planeWidth, 0, clientPixels.Width(), clientPixels.Height());
        DrawColorLegend(dc, strip, m_colorScale);
    }
    m_fullRepaintPending = false;
    m_partialRepaintPending = false;
}

void CQuorvaneView::DrawContents(CDC* dc) {
    DrawArea(dc, &m_invalidRect);
}

void CQuorvaneView::DrawArea(CDC* dc, CRect* area) {
    CQuorvaneDoc* doc = GetDocument();
    if (!doc)
        return;
    CRect client;
    GetClientRect(&client);
    client.right = client.left + PlaneWidth();
    dc->DPtoLP(&client);
    DrawPlane(dc, *doc, client, area, m_showGridLines != FALSE);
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
    m_invalidRect.SetRectEmpty();
    m_fullRepaintPending = true;
    Invalidate(FALSE);
    UpdateSceneDescription();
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

void CQuorvaneView::SetStatusText(const char* text) {
    CFrameWnd* frame = GetParentFrame();
    if (!frame)
        return;
    if (CStatusBar* bar = frame->GetMessageBar())
        bar->SetPaneText(0, text, TRUE);
    else
        frame->SetMessageText(text);
}

void CQuorvaneView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    FollowFitRule();
    UpdateVisibleBlock();
    ClampKeyCursor();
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

// ---- Cursor ---------------------------------------------------------------------------------

UINT CQuorvaneView::CursorFor(CPoint p) const {
    const CQuorvaneDoc* doc = GetDocument();
    switch (m_toolMode) {
    case kToolMobile:
        return IDC_CURSOR_MOBILE;
    case kToolMove:
        if (m_dragging)
            return IDC_CURSOR_HAND_CLOSED;
        if (doc && (doc->ChargeAt(p, Reach()) || doc->MobileChargeAt(p, Reach()) ||
                    (doc->EquipotentialAt(p, Reach()) && m_showControlPoints)))
            return IDC_CURSOR_HAND_OPEN;
        return 0;
    case kToolCharge:
        return m_newChargeSign == ChargeSign::Positive ? IDC_CURSOR_POSITIVE : IDC_CURSOR_NEGATIVE;
    case kToolDelete:
        if (doc && (doc->ChargeAt(p, Reach()) ||
                    (doc->EquipotentialAt(p, Reach()) && m_showControlPoints) ||
                    doc->MobileChargeAt(p, Reach())))
            return IDC_CURSOR_DELETE;
        return 0;
    case kToolEquipotential:
        return IDC_CURSOR_EQUIPOTENTIAL;
    default:
        return 0;
    }
}

BOOL CQuorvaneView::OnSetCursor(CWnd*, UINT, UINT) {
    const CPoint pointer = GetCursorPosClient();
    // Over the legend's strip the standard arrow, unless a drag goes on there.
    if (pointer.x >= PlaneWidth() && !m_dragging)
        return FALSE;
    const UINT cursor = CursorFor(ClientToWorld(pointer));
    if (cursor == 0)
        return FALSE; // default processing: the standard arrow
    SetCursorResource(cursor);
    return TRUE;
}

void CQuorvaneView::RefreshViewCursor() {
    RefreshCursor();
}

// ---- Drag bookkeeping -----------------------------------------------------------------------

void CQuorvaneView::ValidateDragObjects(CQuorvaneDoc* doc) {
    if (m_dragCharge && !doc->HasCharge(m_dragCharge))
        m_dragCharge = nullptr;
    if (m_dragEquipotential && !doc->HasEquipotential(m_dragEquipotential))
        m_dragEquipotential = nullptr;
    if (m_dragMobile && m_dragMobile != doc->MobileCharge())
        m_dragMobile = nullptr;
}

// ---- Mouse ----------------------------------------------------------------------------------

void CQuorvaneView::OnLButtonDown(UINT flags, CPoint point) {
    // A press on the legend's strip reaches nothing of the plane, which the legend covers there.
    CQuorvaneDoc* doc = point.x < PlaneWidth() ? GetDocument() : nullptr;
    if (doc) {
        // A press of the button starts a drag of the pointer, whatever the keys began.
        m_keyDrag = FALSE;
        LeftPress(doc, ClientToWorld(point));
    }
    CView::OnLButtonDown(flags, point);
}

CQuorvaneView::PressResult CQuorvaneView::LeftPress(CQuorvaneDoc* doc, CPoint p) {
    const CFloatPoint P(p.x, p.y, 0.0);
    switch (m_toolMode) {
    case kToolMove: {
        // The first hit wins: a charge, then a seed point (whether or not the seeds are shown),
        // then the mobile charge.
        const HitReach reach = Reach();
        CElectricCharge* charge = doc->ChargeAt(p, reach);
        CEquipotentiel* line = charge ? nullptr : doc->EquipotentialAt(p, reach);
        CMobileCharge* mobile = (charge || line) ? nullptr : doc->MobileChargeAt(p, reach);
        if (!charge && !line && !mobile)
            return PressResult::Nothing;
        m_dragging = TRUE;
        m_dragStart = P;
        m_dragCharge = charge;
        m_dragEquipotential = line;
        m_dragMobile = mobile;
        SetCursorResource(IDC_CURSOR_HAND_CLOSED);
        return charge ? PressResult::TookCharge
               : line ? PressResult::TookSeed
                      : PressResult::TookMobile;
    }
    case kToolCharge: {
        const ChargeSign sign = m_newChargeSign;
        doc->PlaceCharge(sign, P);
        RefreshViewCursor();
        return sign == ChargeSign::Positive ? PressResult::PlacedPositive
                                            : PressResult::PlacedNegative;
    }
    case kToolDelete: {
        const HitReach reach = Reach();
        CElectricCharge* charge = doc->ChargeAt(p, reach);
        CEquipotentiel* line = doc->EquipotentialAt(p, reach);
        CMobileCharge* mobile = doc->MobileChargeAt(p, reach);
        PressResult result = PressResult::Nothing;
        if (charge) {
            if (m_dragCharge == charge)
                m_dragCharge = nullptr;
            doc->DeleteCharge(charge);
            result = PressResult::DeletedCharge;
        } else if (line) {
            // A hidden seed point cannot be deleted, and it shields what lies under it.
            if (!m_showControlPoints)
                return PressResult::Nothing;
            if (m_dragEquipotential == line)
                m_dragEquipotential = nullptr;
            doc->DeleteEquipotential(line);
            result = PressResult::DeletedLine;
        } else if (mobile) {
            // The trajectory, the timer and the animation flag stay as they are; the ticks do
            // nothing until there is a mobile charge again.
            if (m_dragMobile == mobile)
                m_dragMobile = nullptr;
            doc->DeleteMobile();
            result = PressResult::DeletedMobile;
        } else {
            return PressResult::Nothing;
        }
        UpdateWindow();
        RefreshViewCursor();
        return result;
    }
    case kToolEquipotential: {
        // The document shows the lines and seed points with the new line.
        const CEquipotentiel* line = doc->PlaceEquipotential(P);
        PullDisplay(doc);
        return line ? PressResult::PlacedLine : PressResult::Nothing;
    }
    case kToolMobile:
        m_toolMode = kToolMove;
        if (doc->MobileCharge()) {
            doc->PlaceMobileCharge(P);
            return PressResult::PlacedMobile;
        }
        InvalidateAll();
        return PressResult::Nothing;
    default:
        return PressResult::Nothing;
    }
}

void CQuorvaneView::OnMouseMove(UINT flags, CPoint point) {
    // The pointer takes over from the keyboard cursor; a drag begun with the keys stays with
    // them.
    if (m_keyCursorShown)
        HideKeyCursor();
    CQuorvaneDoc* doc = GetDocument();
    if (doc && m_toolMode == kToolMove && m_dragging && !m_keyDrag)
        DragTo(doc, ClientToWorld(point));
    // The readout is of the plane; over the legend's strip beside it there is nothing to read.
    if (doc && m_showValues) {
        if (point.x < PlaneWidth())
            ShowValuesAt(*doc, ClientToWorld(point));
        else
            SetValuesPaneText("");
    }
    CView::OnMouseMove(flags, point);
}

void CQuorvaneView::DragTo(CQuorvaneDoc* doc, CPoint p) {
    if (m_toolMode != kToolMove || !m_dragging)
        return;
    const CFloatPoint P(p.x, p.y, 0.0);
    ValidateDragObjects(doc);
    if (m_dragCharge)
        doc->MoveCharge(m_dragCharge, P);
    else if (m_dragEquipotential)
        doc->MoveSeed(m_dragEquipotential, p);
    else if (m_dragMobile)
        doc->PlaceMobileCharge(P);
    // No object (the drag was cancelled by Escape, or its object is gone): nothing.
}

void CQuorvaneView::OnLButtonUp(UINT flags, CPoint point) {
    ClientToWorld(point); // the position plays no part in the release
    EndDrag();
    CView::OnLButtonUp(flags, point);
}

void CQuorvaneView::EndDrag() {
    // Any release ends a drag, whatever tool was chosen while it lasted, so that an object is
    // never left following a pointer whose button is up.
    if (!m_dragging)
        return;
    m_dragging = FALSE;
    m_keyDrag = FALSE;
    m_dragCharge = nullptr;
    m_dragEquipotential = nullptr;
    m_dragMobile = nullptr;
    if (m_toolMode == kToolMove)
        SetCursorResource(IDC_CURSOR_HAND_OPEN);
    else
        RefreshViewCursor();
}

void CQuorvaneView::OnRButtonDown(UINT flags, CPoint point) {
    CQuorvaneDoc* doc = point.x < PlaneWidth() ? GetDocument() : nullptr;
    if (doc && m_toolMode == kToolMove)
        RightPress(doc, ClientToWorld(point));
    CView::OnRButtonDown(flags, point);
}

bool CQuorvaneView::RightPress(CQuorvaneDoc* doc, CPoint p) {
    if (CElectricCharge* charge = doc->ChargeAt(p, Reach())) {
        CSourceProperty dlg;
        dlg.m_nanoCoulombs = TruncateToInt(charge->m_charge);
        dlg.m_weightGrams = 0;
        dlg.m_sign = charge->m_sign;
        dlg.m_weightDisabled = TRUE;
        if (dlg.DoModal() != IDOK)
            return false;
        // The animation keeps ticking while the dialog is open; the charge is still checked
        // against the document's list before it is changed.
        const bool present = doc->HasCharge(charge);
        doc->EditCharge(charge, dlg.m_sign, static_cast<double>(dlg.m_nanoCoulombs));
        return present;
    }
    if (CMobileCharge* mobile = doc->MobileChargeAt(p, Reach())) {
        CSourceProperty dlg;
        dlg.m_nanoCoulombs = TruncateToInt(mobile->m_charge);
        dlg.m_weightGrams = TruncateToInt(mobile->m_weight);
        dlg.m_sign = mobile->m_sign;
        if (dlg.DoModal() != IDOK || doc->MobileCharge() != mobile)
            return false;
        doc->EditMobileCharge(dlg.m_sign, static_cast<double>(dlg.m_nanoCoulombs),
                              static_cast<double>(dlg.m_weightGrams));
        return true;
    }
    return false;
}

// ---- Keys -----------------------------------------------------------------------------------

void CQuorvaneView::OnKeyDown(UINT virtualKey, UINT repeatCount, UINT flags) {
    CQuorvaneDoc* doc = GetDocument();
    if (virtualKey == VK_F5) {
        // Restart from the start position, whatever the tool; without a mobile charge the
        // timer runs and the ticks do nothing.
        if (doc)
            doc->RestartMobileWalk();
        InvalidateAll();
        SetTimer(ANIMATION_TIMER_ID, m_timerInterval);
        m_animating = TRUE;
        UpdateSceneDescription();
        TellAnimationStarted(kAnimationRestarted);
    } else if (virtualKey == VK_ESCAPE && doc) {
        if (m_dragging && m_keyDrag) {
            // The object goes back as after a drag of the pointer; with no button held, the
            // drag ends here.
            ValidateDragObjects(doc);
            const std::string words = DragWords(DragWord::Returned);
            Escape(doc);
            EndDrag();
            m_keyDrag = FALSE;
            TellAtCursor(words);
        } else {
            Escape(doc);
        }
    } else if (doc) {
        CursorKey(doc, virtualKey);
    }
    CView::OnKeyDown(virtualKey, repeatCount, flags);
}

std::string CQuorvaneView::DragWords(DragWord word) const {
    static constexpr const char* kCharge[] = {"carga movida", "carga soltada",
                                              "carga devuelta a su sitio"};
    static constexpr const char* kSeed[] = {"punto de la línea movido", "punto de la línea soltado",
                                            "punto de la línea devuelto a su sitio"};
    static constexpr const char* kMobile[] = {"carga móvil movida", "carga móvil soltada",
                                              "carga móvil devuelta a su sitio"};
    const auto index = static_cast<std::size_t>(word);
    if (m_dragCharge)
        return kCharge[index];
    if (m_dragEquipotential)
        return kSeed[index];
    if (m_dragMobile)
        return kMobile[index];
    return {};
}

bool CQuorvaneView::CursorKey(CQuorvaneDoc* doc, UINT virtualKey) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const CRect plane = VisiblePlane();
    // The centre of the visible plane, on the nearest grid node (the plane's corners are at 0).
    const auto node = [](int low, int high) {
        const int middle = (low + high) / 2;
        return std::clamp((middle + kCursorStep / 2) / kCursorStep * kCursorStep, low, high);
    };
    const CPoint centre(node(plane.left, plane.right), node(plane.bottom, plane.top));
    const CPoint from = m_keyCursorPlaced ? m_keyCursor : centre;
    const bool keyDrag = m_dragging && m_keyDrag;

    CPoint to = from;
    switch (virtualKey) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
        const int step = ctrl ? kCursorCoarseStep : shift ? kCursorFineStep : kCursorStep;
        to.x += virtualKey == VK_LEFT ? -step : virtualKey == VK_RIGHT ? step : 0;
        to.y += virtualKey == VK_DOWN ? -step : virtualKey == VK_UP ? step : 0;
        break;
    }
    case VK_HOME:
        to = centre;
        break;
    case VK_SPACE:
    case VK_RETURN:
        break;
    case VK_F10:
        if (!shift || ctrl)
            return false;
        break;
    case VK_APPS:
        break;
    default:
        return false;
    }

    const bool inside = MoveKeyCursor(to);
    std::string words;
    bool carryStep = false;
    switch (virtualKey) {
    case VK_SPACE:
    case VK_RETURN:
        if (m_dragging) {
            // A drag of the pointer ends at the button's release, not here.
            if (!keyDrag)
                return true;
            ValidateDragObjects(doc);
            words = DragWords(DragWord::Dropped);
            EndDrag();
            break;
        }
        words = PressWords(LeftPress(doc, m_keyCursor));
        if (m_dragging)
            m_keyDrag = TRUE;
        break;
    case VK_F10:
    case VK_APPS: {
        const bool charge = doc->ChargeAt(m_keyCursor, Reach()) != nullptr;
        const bool mobile = !charge && doc->MobileChargeAt(m_keyCursor, Reach());
        if (!charge && !mobile)
            words = "nada que editar aquí";
        else if (m_toolMode == kToolMove && RightPress(doc, m_keyCursor))
            words = mobile ? "carga móvil modificada" : "carga modificada";
        break;
    }
    default:
        // An arrow or Home: a drag begun with Space follows the cursor.
        if (keyDrag && m_toolMode == kToolMove) {
            ValidateDragObjects(doc);
            words = DragWords(DragWord::Moved);
            DragTo(doc, m_keyCursor);
            carryStep = !words.empty();
        }
        if (!inside)
            words += words.empty() ? "borde del plano" : ", borde del plano";
        break;
    }
    TellAtCursor(words, carryStep);
    return true;
}

std::string CQuorvaneView::PressWords(PressResult result) const {
    switch (result) {
    case PressResult::PlacedPositive:
        return "carga positiva colocada";
    case PressResult::PlacedNegative:
        return "carga negativa colocada";
    case PressResult::PlacedLine:
        return "línea equipotencial colocada";
    case PressResult::PlacedMobile:
        return "carga móvil colocada";
    case PressResult::DeletedCharge:
        return "carga borrada";
    case PressResult::DeletedLine:
        return "línea borrada";
    case PressResult::DeletedMobile:
        return "carga móvil borrada";
    case PressResult::TookCharge:
        return "carga tomada";
    case PressResult::TookSeed:
        return "punto de la línea tomado";
    case PressResult::TookMobile:
        return "carga móvil tomada";
    case PressResult::Nothing:
        break;
    }
    if (m_toolMode == kToolMove)
        return "nada que tomar aquí";
    if (m_toolMode == kToolDelete)
        return "nada que borrar aquí";
    return {};
}

bool CQuorvaneView::MoveKeyCursor(CPoint to) {
    const CRect plane = VisiblePlane();
    const CPoint clamped(std::clamp(to.x, plane.left, plane.right),
                         std::clamp(to.y, plane.bottom, plane.top));
    if (!m_keyCursorShown || clamped != m_keyCursor) {
        CRect area = KeyCursorArea();
        const bool wasShown = m_keyCursorShown != FALSE;
        m_keyCursor = clamped;
        m_keyCursorShown = TRUE;
        const CRect now = KeyCursorArea();
        if (wasShown) {
            area.left = std::min(area.left, now.left);
            area.top = std::max(area.top, now.top);
            area.right = std::max(area.right, now.right);
            area.bottom = std::min(area.bottom, now.bottom);
        } else {
            area = now;
        }
        InvalidatePartial(area, 1);
    }
    m_keyCursorPlaced = true;
    return clamped == to;
}

void CQuorvaneView::ClampKeyCursor() {
    // The whole view is repainted after this, the cursor at its new place included.
    const CRect plane = VisiblePlane();
    m_keyCursor.x = std::clamp(m_keyCursor.x, plane.left, plane.right);
    m_keyCursor.y = std::clamp(m_keyCursor.y, plane.bottom, plane.top);
}

void CQuorvaneView::HideKeyCursor() {
    if (!m_keyCursorShown)
        return;
    const CRect area = KeyCursorArea();
    m_keyCursorShown = FALSE;
    InvalidatePartial(area, 1);
}

CRect CQuorvaneView::KeyCursorArea() {
    CClientDC dc(this);
    PrepareMapping(&dc);
    CPoint centre = m_keyCursor;
    dc.LPtoDP(&centre);
    // The crosshair and its outline, one pixel more each way.
    const int reach = kCursorArm + 2;
    CPoint corners[2] = {CPoint(centre.x - reach, centre.y - reach),
                         CPoint(centre.x + reach, centre.y + reach)};
    dc.DPtoLP(corners, 2);
    return CRect(std::min(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y),
                 std::max(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y));
}

void CQuorvaneView::DrawKeyCursor(CDC* dc) {
    CPoint c = m_keyCursor;
    dc->LPtoDP(&c);
    // In pixels: a black cross with a white outline reads on every colour of the map.
    dc->SetMapMode(MM_TEXT);
    dc->SetWindowOrg(0, 0);
    dc->SetViewportOrg(0, 0);
    const int arm = kCursorArm;
    dc->PatBlt(c.x - arm - 1, c.y - 1, 2 * arm + 3, 3, WHITENESS);
    dc->PatBlt(c.x - 1, c.y - arm - 1, 3, 2 * arm + 3, WHITENESS);
    dc->PatBlt(c.x - arm, c.y, 2 * arm + 1, 1, BLACKNESS);
    dc->PatBlt(c.x, c.y - arm, 1, 2 * arm + 1, BLACKNESS);
}

void CQuorvaneView::TellAtCursor(const std::string& action, bool carryStep) {
    const CQuorvaneDoc* doc = GetDocument();
    if (!doc)
        return;
    // A step of a carried object: the object, its potential and its field go along with it, and
    // are told again only when they change.
    const PointParts parts = DescribePointParts(*doc, m_keyCursor, Reach());
    std::string where = DescribeChange(carryStep ? m_toldPoint : PointParts{}, parts);
    m_toldPoint = parts;
    if (m_showValues) {
        // The numbers too, while they are shown, and the readout follows the keyboard cursor.
        if (const std::string values = ValueWords(*doc, m_keyCursor); !values.empty())
            where += ", " + values;
        ShowValuesAt(*doc, m_keyCursor);
    }
    const std::string message = action.empty() ? where : action + ". " + where;
    AnnounceAccessible(message);
    // The status bar's point pane shows the same words, at the next idle time.
    if (CFrameWnd* frame = GetParentFrame()) {
        if (CStatusBar* bar = frame->GetMessageBar()) {
            const int pane = bar->CommandToIndex(ID_INDICATOR_POINT);
            if (pane >= 0)
                bar->SetPaneText(pane, message, FALSE);
        }
    }
}

void CQuorvaneView::Escape(CQuorvaneDoc* doc) {
    const int previousTool = m_toolMode;
    m_toolMode = kToolMove;
    RefreshViewCursor();

    if (m_dragging) {
        // Cancel the drag: the object goes back to the press point.
        ValidateDragObjects(doc);
        if (CElectricCharge* charge = m_dragCharge) {
            m_dragging = FALSE;
            doc->ReturnCharge(charge, m_dragStart);
            m_dragCharge = nullptr;
        } else if (CEquipotentiel* line = m_dragEquipotential) {
            doc->MoveSeed(line, CPoint(TruncateToInt(m_dragStart.x), TruncateToInt(m_dragStart.y)));
            m_dragEquipotential = nullptr;
        } else if (m_dragMobile) {
            doc->PlaceMobileCharge(m_dragStart);
            m_dragMobile = nullptr;
        }
        // A seed point or mobile charge drag stays open, without its object, until the release.
        return;
    }
    if (previousTool == kToolMove) {
        // The move tool with no drag: stop the animation and put everything back at the start.
        const bool wasAnimating = m_animating != FALSE;
        doc->StopMobileWalk();
        StopAnimationTimer();
        InvalidateAll();
        if (wasAnimating)
            AnnounceAccessible(kAnimationStopped);
    }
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

void CQuorvaneView::InvalidatePartial(CRect area, int margin) {
    if (m_fullRepaintPending) {
        // The whole view is waiting to be copied already; the area stays empty.
        m_invalidRect.SetRectEmpty();
    } else {
        if (m_partialRepaintPending && !m_invalidRect.IsRectNull()) {
            // An earlier area (an animation step, the keyboard cursor's move) has not been
            // painted yet: copy both.
            area.left = std::min(area.left, m_invalidRect.left);
            area.top = std::max(area.top, m_invalidRect.top);
            area.right = std::max(area.right, m_invalidRect.right);
            area.bottom = std::min(area.bottom, m_invalidRect.bottom);
        }
        m_invalidRect = area;
        m_partialRepaintPending = true;
    }
    InvalidateWorldRect(area, margin);
}

void CQuorvaneView::OnAnimation() {
    CQuorvaneDoc* doc = GetDocument();
    m_animating = m_animating ? FALSE : TRUE;
    if (m_animating) {
        // Start: the start position is the first point of the trajectory; the position is not
        // reset, so a start after a collision goes on from the fixed charge's centre.
        if (doc)
            doc->BeginMobileWalk();
        SetTimer(ANIMATION_TIMER_ID, m_timerInterval);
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
    if (m_timerInterval <= kFastestPeriodLimit)
        return;
    m_timerInterval -= kPeriodStep;
    if (m_animating) {
        KillTimer(ANIMATION_TIMER_ID);
        SetTimer(ANIMATION_TIMER_ID, m_timerInterval);
    }
    PushDisplay();
}

void CQuorvaneView::OnSlowDown() {
    if (m_timerInterval >= kSlowestPeriodLimit)
        return;
    m_timerInterval += kPeriodStep;
    if (m_animating) {
        KillTimer(ANIMATION_TIMER_ID);
        SetTimer(ANIMATION_TIMER_ID, m_timerInterval);
    }
    PushDisplay();
}

// ---- Tools and display toggles --------------------------------------------------------------

void CQuorvaneView::OnToolMove() {
    m_toolMode = kToolMove;
}

void CQuorvaneView::OnToolPositive() {
    m_toolMode = kToolCharge;
    m_newChargeSign = ChargeSign::Positive;
}

void CQuorvaneView::OnToolNegative() {
    m_toolMode = kToolCharge;
    m_newChargeSign = ChargeSign::Negative;
}

void CQuorvaneView::OnToolDelete() {
    m_toolMode = kToolDelete;
}

void CQuorvaneView::OnToolEquipotential() {
    m_toolMode = kToolEquipotential;
}

void CQuorvaneView::OnShowValues() {
    m_showValues = m_showValues ? FALSE : TRUE;
    if (!m_showValues)
        SetValuesPaneText("");
    else if (const CQuorvaneDoc* doc = GetDocument(); doc && m_keyCursorShown)
        ShowValuesAt(*doc, m_keyCursor);
    PushDisplay();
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

void CQuorvaneView::OnShowGridLines() {
    m_showGridLines = m_showGridLines ? FALSE : TRUE;
    PushDisplay();
}

void CQuorvaneView::OnShowVoltage() {
    m_showVoltage = m_showVoltage ? FALSE : TRUE;
    PushDisplay();
}

void CQuorvaneView::OnShowField() {
    m_showField = m_showField ? FALSE : TRUE;
    PushDisplay();
}

void CQuorvaneView::OnShowForces() {
    m_showForces = m_showForces ? FALSE : TRUE;
    PushDisplay();
}

// Control points are shown only together with their lines: hiding the lines hides the points,
// showing the points shows the lines; showing the lines again leaves the points hidden.
void CQuorvaneView::OnShowEquipotentials() {
    m_showEquipotentials = m_showEquipotentials ? FALSE : TRUE;
    if (!m_showEquipotentials)
        m_showControlPoints = FALSE;
    PushDisplay();
}

void CQuorvaneView::OnShowControlPoints() {
    m_showControlPoints = m_showControlPoints ? FALSE : TRUE;
    if (m_showControlPoints)
        m_showEquipotentials = TRUE;
    PushDisplay();
}

void CQuorvaneView::OnDeleteEquipotentials() {
    m_dragEquipotential = nullptr; // every line is gone, the dragged one too
    m_toolMode = kToolMove;
    if (CQuorvaneDoc* doc = GetDocument())
        doc->DeleteAllEquipotentials();
    else
        InvalidateAll();
}

void CQuorvaneView::OnCreateMobileCharge() {
    CQuorvaneDoc* doc = GetDocument();
    if (!doc)
        return;
    // The new charge replaces the old one, which a drag may still name.
    if (m_dragMobile && m_dragMobile == doc->MobileCharge())
        m_dragMobile = nullptr;
    m_toolMode = kToolMobile;
    doc->NewMobileCharge();
}

void CQuorvaneView::OnFitPlane() {
    SetFitPlane(!m_fitPlane);
}

void CQuorvaneView::SetFitPlane(bool fitted) {
    m_fitPlane = fitted ? TRUE : FALSE;
    m_fitChoice = fitted ? 1 : 0;
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(kSettingsSection, kFitPlaneEntry, m_fitPlane ? 1 : 0);
    // The scale changed: the block covers what is now in view, and all of it is painted again.
    // An animation goes on; its next step repaints around the charge at the new scale.
    UpdateVisibleBlock();
    ClampKeyCursor();
    InvalidateAll();
    RefreshViewCursor();
}

void CQuorvaneView::OnScaleNormal() {
    m_colorScale = ColorScale::Normal;
    PushDisplay();
}

void CQuorvaneView::OnScaleLogarithmic() {
    m_colorScale = ColorScale::Logarithmic;
    PushDisplay();
}

void CQuorvaneView::OnShowLegend() {
    m_showLegend = m_showLegend ? FALSE : TRUE;
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(kSettingsSection, kLegendEntry, m_showLegend ? 1 : 0);
    // The plane's part of the client changed: as after a change of the window's size.
    FollowFitRule();
    UpdateVisibleBlock();
    ClampKeyCursor();
    InvalidateAll();
    RefreshViewCursor();
}

// ---- Update rules ---------------------------------------------------------------------------

void CQuorvaneView::OnUpdateToolMove(CCmdUI* ui) {
    ui->SetCheck(m_toolMode == kToolMove);
}

void CQuorvaneView::OnUpdateToolPositive(CCmdUI* ui) {
    ui->SetCheck(m_toolMode == kToolCharge && m_newChargeSign == ChargeSign::Positive);
}

void CQuorvaneView::OnUpdateToolNegative(CCmdUI* ui) {
    ui->SetCheck(m_toolMode == kToolCharge && m_newChargeSign == ChargeSign::Negative);
}

// The delete and mobile charge tools are drawn never pressed; screen readers are still told
// which tool is in use.
void CQuorvaneView::OnUpdateToolDelete(CCmdUI* ui) {
    const CQuorvaneDoc* doc = GetDocument();
    ui->Enable(doc && (!doc->Charges().IsEmpty() || !doc->Equipotentials().IsEmpty()));
    ui->SetCheckUndrawn(m_toolMode == kToolDelete);
}

void CQuorvaneView::OnUpdateToolMobile(CCmdUI* ui) {
    ui->SetCheckUndrawn(m_toolMode == kToolMobile);
}

void CQuorvaneView::OnUpdateToolEquipotential(CCmdUI* ui) {
    const CQuorvaneDoc* doc = GetDocument();
    if (doc && !doc->Charges().IsEmpty()) {
        ui->Enable(TRUE);
        ui->SetCheck(m_toolMode == kToolEquipotential);
    } else {
        ui->SetCheck(0);
        ui->Enable(FALSE);
    }
}

void CQuorvaneView::OnUpdateDeleteEquipotentials(CCmdUI* ui) {
    const CQuorvaneDoc* doc = GetDocument();
    ui->Enable(doc && !doc->Equipotentials().IsEmpty());
}

void CQuorvaneView::OnUpdateShowGridLines(CCmdUI* ui) {
    ui->SetCheck(m_showGridLines != 0);
}
void CQuorvaneView::OnUpdateShowVoltage(CCmdUI* ui) {
    ui->SetCheck(m_showVoltage != 0);
}
void CQuorvaneView::OnUpdateShowField(CCmdUI* ui) {
    ui->SetCheck(m_showField != 0);
}
void CQuorvaneView::OnUpdateShowEquipotentials(CCmdUI* ui) {
    ui->SetCheck(m_showEquipotentials != 0);
}
void CQuorvaneView::OnUpdateShowControlPoints(CCmdUI* ui) {
    ui->SetCheck(m_showControlPoints != 0);
}
void CQuorvaneView::OnUpdateShowForces(CCmdUI* ui) {
    ui->SetCheck(m_showForces != 0);
}
void CQuorvaneView::OnUpdateAnimation(CCmdUI* ui) {
    ui->SetCheck(m_animating != 0);
}

void CQuorvaneView::OnUpdateShowValues(CCmdUI* ui) {
    ui->SetCheck(m_showValues != 0);
}

void CQuorvaneView::OnUpdateFitPlane(CCmdUI* ui) {
    ui->SetCheck(m_fitPlane != 0);
}

void CQuorvaneView::OnUpdateScaleNormal(CCmdUI* ui) {
    ui->SetCheck(m_colorScale == ColorScale::Normal);
}

void CQuorvaneView::OnUpdateScaleLogarithmic(CCmdUI* ui) {
    ui->SetCheck(m_colorScale == ColorScale::Logarithmic);
}

void CQuorvaneView::OnUpdateShowLegend(CCmdUI* ui) {
    ui->SetCheck(m_showLegend != 0);
}

void CQuorvaneView::RegisterCommands() {
    AddCommand(ID_TOOL_MOVE, [this] { OnToolMove(); });
    AddCommand(ID_TOOL_POSITIVE, [this] { OnToolPositive(); });
    AddCommand(ID_TOOL_NEGATIVE, [this] { OnToolNegative(); });
    AddCommand(ID_TOOL_DELETE, [this] { OnToolDelete(); });
    AddCommand(ID_TOOL_EQUIPOTENTIAL, [this] { OnToolEquipotential(); });
    AddCommand(ID_SHOW_GRID_LINES, [this] { OnShowGridLines(); });
    AddCommand(ID_SHOW_VOLTAGE, [this] { OnShowVoltage(); });
    AddCommand(ID_SHOW_FIELD, [this] { OnShowField(); });
    AddCommand(ID_SHOW_FORCES, [this] { OnShowForces(); });
    AddCommand(ID_SHOW_EQUIPOTENTIALS, [this] { OnShowEquipotentials(); });
    AddCommand(ID_SHOW_CONTROL_POINTS, [this] { OnShowControlPoints(); });
    AddCommand(ID_DELETE_EQUIPOTENTIALS, [this] { OnDeleteEquipotentials(); });
    AddCommand(ID_TOOL_MOBILE, [this] { OnCreateMobileCharge(); });
    AddCommand(ID_ANIMATION, [this] { OnAnimation(); });
    AddCommand(ID_SPEED_UP, [this] { OnSpeedUp(); });
    AddCommand(ID_SLOW_DOWN, [this] { OnSlowDown(); });
    AddCommand(ID_VIEW_FIT_PLANE, [this] { OnFitPlane(); });
    AddCommand(ID_VIEW_SCALE_NORMAL, [this] { OnScaleNormal(); });
    AddCommand(ID_VIEW_SCALE_LOGARITHMIC, [this] { OnScaleLogarithmic(); });
    AddCommand(ID_VIEW_LEGEND, [this] { OnShowLegend(); });
    AddCommand(ID_SHOW_VALUES, [this] { OnShowValues(); });

    AddUpdateRule(ID_TOOL_MOVE, [this](CCmdUI* ui) { OnUpdateToolMove(ui); });
    AddUpdateRule(ID_TOOL_POSITIVE, [this](CCmdUI* ui) { OnUpdateToolPositive(ui); });
    AddUpdateRule(ID_TOOL_NEGATIVE, [this](CCmdUI* ui) { OnUpdateToolNegative(ui); });
    AddUpdateRule(ID_TOOL_DELETE, [this](CCmdUI* ui) { OnUpdateToolDelete(ui); });
    AddUpdateRule(ID_TOOL_EQUIPOTENTIAL, [this](CCmdUI* ui) { OnUpdateToolEquipotential(ui); });
    AddUpdateRule(ID_TOOL_MOBILE, [this](CCmdUI* ui) { OnUpdateToolMobile(ui); });
    AddUpdateRule(ID_DELETE_EQUIPOTENTIALS,
                  [this](CCmdUI* ui) { OnUpdateDeleteEquipotentials(ui); });
    AddUpdateRule(ID_SHOW_GRID_LINES, [this](CCmdUI* ui) { OnUpdateShowGridLines(ui); });
    AddUpdateRule(ID_SHOW_VOLTAGE, [this](CCmdUI* ui) { OnUpdateShowVoltage(ui); });
    AddUpdateRule(ID_SHOW_FIELD, [this](CCmdUI* ui) { OnUpdateShowField(ui); });
    AddUpdateRule(ID_SHOW_EQUIPOTENTIALS, [this](CCmdUI* ui) { OnUpdateShowEquipotentials(ui); });
    AddUpdateRule(ID_SHOW_CONTROL_POINTS, [this](CCmdUI* ui) { OnUpdateShowControlPoints(ui); });
    AddUpdateRule(ID_SHOW_FORCES, [this](CCmdUI* ui) { OnUpdateShowForces(ui); });
    AddUpdateRule(ID_ANIMATION, [this](CCmdUI* ui) { OnUpdateAnimation(ui); });
    AddUpdateRule(ID_SHOW_VALUES, [this](CCmdUI* ui) { OnUpdateShowValues(ui); });
    AddUpdateRule(ID_VIEW_FIT_PLANE, [this](CCmdUI* ui) { OnUpdateFitPlane(ui); });
    AddUpdateRule(ID_VIEW_SCALE_NORMAL, [this](CCmdUI* ui) { OnUpdateScaleNormal(ui); });
    AddUpdateRule(ID_VIEW_SCALE_LOGARITHMIC, [this](CCmdUI* ui) { OnUpdateScaleLogarithmic(ui); });
    AddUpdateRule(ID_VIEW_LEGEND, [this](CCmdUI* ui) { OnUpdateShowLegend(ui); });
}
