/*
 * Turns cursor keys into moves, presses and drags at one world point, and puts the outcome into
 * words. OnKey works out a target, MoveTo clamps it into m_position, the view's press and drag
 * calls act at that stored point, and Tell closes the key by describing it. The crosshair has a
 * fixed size in pixels while its position is in world units, so Area and Draw both convert through
 * the view's mapping. Rectangles in world units hold the larger y in top, which is why the clamps
 * run from bottom to top.
 */
#include "view/KeyboardCursor.h"

#include "platform/core/CDC.h"
#include "platform/ui/CControlBars.h"
#include "platform/ui/CDCs.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/VirtualKeys.h"
#include "resources/Resource.h"

#include "model/CQuorvaneDoc.h"
#include "model/PlaneGeometry.h"
#include "view/CQuorvaneView.h"
#include "view/ValueLabels.h"

#include <algorithm>

KeyboardCursor::KeyboardCursor(CQuorvaneView& view)
    : m_view(view), m_position(kWorldSize / 2, kWorldSize / 2) {}

// Goes through the key twice: the first switch only picks a target and turns down foreign keys
// before any state changes, the second acts once MoveTo has settled m_position.
bool KeyboardCursor::OnKey(CQuorvaneDoc* doc, UINT virtualKey) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const CRect plane = m_view.VisiblePlane();
    // The centre of the visible plane, on the nearest grid node (the plane's corners are at 0).
    const auto node = [](int low, int high) {
        const int middle = (low + high) / 2;
        // Adding half a step before the integer division rounds to the nearest node: a middle of
        // 3456 gives 3506 / 100 * 100 = 3500. The clamp matters when little of the plane is
        // visible: between 110 and 140 the middle 125 rounds to 100, outside, and comes back to
        // 110.
        return std::clamp((middle + kStep / 2) / kStep * kStep, low, high);
    };
    const CPoint centre(node(plane.left, plane.right), node(plane.bottom, plane.top));
    const CPoint from = m_placed ? m_position : centre;
    const bool keyDrag = m_view.IsDragging() && m_view.IsDraggingWithKeys();

    CPoint to = from;
    switch (virtualKey) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
        // Ctrl is tested first, so with both modifiers down the step is the coarse one.
        const int step = ctrl ? kCoarseStep : shift ? kFineStep : kStep;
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
        // Turned down before MoveTo, so plain F10 or Ctrl+Shift+F10 neither shows the cursor nor
        // tells anything.
        if (!shift || ctrl)
            return false;
        break;
    case VK_APPS:
        break;
    default:
        return false;
    }

    // Keys that don't move come through here too, with the target equal to the start: this shows a
    // hidden cursor, and as a first key places it at the centre.
    const bool inside = MoveTo(to);
    std::string words;
    bool carryStep = false;
    switch (virtualKey) {
    case VK_SPACE:
    case VK_RETURN:
        if (m_view.IsDragging()) {
            // A drag of the pointer ends at the button's release, not here.
            if (!keyDrag)
                return true;
            m_view.ValidateDragObjects(doc);
            // DragWords asks the view what is being dragged, so the words are taken before
            // EndDrag.
            words = DragWords(DragWord::Dropped);
            m_view.EndDrag();
            break;
        }
        words = PressWords(m_view.LeftPress(doc, m_position));
        // Not every press starts a drag. When one did, this flag marks it as the keyboard's, so
        // that later arrows carry the object and the next Space drops it.
        if (m_view.IsDragging())
            m_view.m_keyDrag = TRUE;
        break;
    case VK_F10:
    case VK_APPS: {
        const bool charge = doc->ChargeAt(m_position, m_view.Reach()) != nullptr;
        // A fixed charge within reach hides a mobile one, so the two flags are never both true.
        // With a tool other than the move tool, or when RightPress returns false, the words stay
        // empty and only the point is told.
        const bool mobile = !charge && doc->MobileChargeAt(m_position, m_view.Reach());
        if (!charge && !mobile)
            words = "nada que editar aquí";
        else if (m_view.Tool() == CQuorvaneView::kToolMove && m_view.RightPress(doc, m_position))
            words = mobile ? "carga móvil modificada" : "carga modificada";
        break;
    }
    default:
        // An arrow or Home: a drag begun with Space follows the cursor.
        if (keyDrag && m_view.Tool() == CQuorvaneView::kToolMove) {
            m_view.ValidateDragObjects(doc);
            // Empty when the view has no dragged object left after the validation; the step is
            // then told in full instead of as a change.
            words = DragWords(DragWord::Moved);
            m_view.DragTo(doc, m_position);
            carryStep = !words.empty();
        }
        // With the whole plane visible, a plain step from 9950 aims at 10050, stops at 10000 and
        // tells the edge; a step that lands exactly on 10000 does not.
        if (!inside)
            words += words.empty() ? "borde del plano" : ", borde del plano";
        break;
    }
    Tell(words, carryStep);
    return true;
}

// A press that did nothing gets words only with the move and delete tools; otherwise the result is
// empty and Tell gives the point alone.
std::string KeyboardCursor::PressWords(PressResult result) const {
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
    if (m_view.Tool() == CQuorvaneView::kToolMove)
        return "nada que tomar aquí";
    if (m_view.Tool() == CQuorvaneView::kToolDelete)
        return "nada que borrar aquí";
    return {};
}

std::string KeyboardCursor::DragWords(DragWord word) const {
    static constexpr const char* kCharge[] = {"carga movida", "carga soltada",
                                              "carga devuelta a su sitio"};
    static constexpr const char* kSeed[] = {"punto de la línea movido", "punto de la línea soltado",
                                            "punto de la línea devuelto a su sitio"};
    static constexpr const char* kMobile[] = {"carga móvil movida", "carga móvil soltada",
                                              "carga móvil devuelta a su sitio"};
    // The enumerator is the index, so the three tables must keep the order Moved, Dropped,
    // Returned.
    const auto index = static_cast<std::size_t>(word);
    if (m_view.DraggedCharge())
        return kCharge[index];
    if (m_view.DraggedLine())
        return kSeed[index];
    if (m_view.DraggedMobile())
        return kMobile[index];
    return {};
}

bool KeyboardCursor::MoveTo(CPoint to) {
    const CRect plane = m_view.VisiblePlane();
    const CPoint clamped(std::clamp(to.x, plane.left, plane.right),
                         std::clamp(to.y, plane.bottom, plane.top));
    if (!m_shown || clamped != m_position) {
        // Area reads m_position, so the old place has to be measured before the point changes.
        CRect area = Area();
        const bool wasShown = m_shown;
        m_position = clamped;
        m_shown = true;
        const CRect now = Area();
        if (wasShown) {
            // The union of both places: top grows with max and bottom with min because y points
            // up. A cursor that was hidden has no old crosshair to erase, so the new area alone is
            // enough.
            area.left = std::min(area.left, now.left);
            area.top = std::max(area.top, now.top);
            area.right = std::max(area.right, now.right);
            area.bottom = std::min(area.bottom, now.bottom);
        } else {
            area = now;
        }
        m_view.InvalidatePartial(area, 1);
    }
    m_placed = true;
    return clamped == to;
}

void KeyboardCursor::Clamp() {
    // The whole view is repainted after this, the cursor at its new place included.
    const CRect plane = m_view.VisiblePlane();
    // Changes the point directly, without MoveTo: nothing is shown, told or invalidated here, and
    // m_placed keeps its value.
    m_position.x = std::clamp(m_position.x, plane.left, plane.right);
    m_position.y = std::clamp(m_position.y, plane.bottom, plane.top);
}

void KeyboardCursor::Hide() {
    if (!m_shown)
        return;
    const CRect area = Area();
    m_shown = false;
    m_view.InvalidatePartial(area, 1);
}

CRect KeyboardCursor::Area() const {
    CClientDC dc(&m_view);
    m_view.PrepareMapping(&dc);
    CPoint centre = m_position;
    dc.LPtoDP(&centre);
    // The crosshair and its outline, one pixel more each way.
    const int reach = kArm + 2;
    // The margin is added in device pixels and only then taken back to world units, so it holds at
    // any scale. With kArm at 12 the outline runs from 13 pixels before the centre to 13 after it,
    // and this box from 14 to 14.
    CPoint corners[2] = {CPoint(centre.x - reach, centre.y - reach),
                         CPoint(centre.x + reach, centre.y + reach)};
    dc.DPtoLP(corners, 2);
    return CRect(std::min(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y),
                 std::max(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y));
}

// Does not look at m_shown, which is left to the caller, and leaves the context in pixel mapping:
// whatever needs world units must be drawn before it or set the mapping again.
void KeyboardCursor::Draw(CDC* dc) const {
    CPoint c = m_position;
    dc->LPtoDP(&c);
    // In pixels: a black cross with a white outline reads on every colour of the map.
    dc->SetMapMode(MM_TEXT);
    // MM_TEXT fixes the scale but keeps the origins of the plane's mapping, which would shift the
    // cross.
    dc->SetWindowOrg(0, 0);
    dc->SetViewportOrg(0, 0);
    const int arm = kArm;
    // Both white bars, 27 by 3 pixels, go before both black ones, 25 by 1; otherwise the second
    // white bar would cut the first black line at the centre.
    dc->PatBlt(c.x - arm - 1, c.y - 1, 2 * arm + 3, 3, WHITENESS);
    dc->PatBlt(c.x - 1, c.y - arm - 1, 3, 2 * arm + 3, WHITENESS);
    dc->PatBlt(c.x - arm, c.y, 2 * arm + 1, 1, BLACKNESS);
    dc->PatBlt(c.x, c.y - arm, 1, 2 * arm + 1, BLACKNESS);
}

void KeyboardCursor::ForgetWords() {
    m_toldPoint = PointParts{};
    SetPointPane("");
}

void KeyboardCursor::Tell(const std::string& action, bool carryStep) {
    const CQuorvaneDoc* doc = m_view.GetDocument();
    if (!doc)
        return;
    // A step of a carried object: the object, its potential and its field go along with it, and
    // are told again only when they change.
    const PointParts parts = DescribePointParts(*doc, m_position, m_view.Reach());
    // Compared with empty parts, every part that has words counts as changed, so the same call
    // gives the full description.
    std::string where = DescribeChange(carryStep ? m_toldPoint : PointParts{}, parts);
    // Stored after full descriptions as well, so the first step of a carry compares with what the
    // pick-up told.
    m_toldPoint = parts;
    if (doc->GetDisplay().showValues) {
        // The numbers too, while they are shown, and the readout follows the keyboard cursor.
        if (const std::string values = ValueWords(*doc, m_position); !values.empty())
            where += ", " + values;
        m_view.ShowValuesAt(*doc, m_position);
    }
    const std::string message = action.empty() ? where : action + ". " + where;
    m_view.AnnounceAccessible(message);
    // The status bar's point pane shows the same words, at the next idle time.
    SetPointPane(message);
}

void KeyboardCursor::SetPointPane(const std::string& text) {
    if (CFrameWnd* frame = m_view.GetParentFrame()) {
        if (CStatusBar* bar = frame->GetMessageBar()) {
            // A negative index means that the bar has no such pane; like a missing frame or bar,
            // it leaves the text unshown.
            const int pane = bar->CommandToIndex(ID_INDICATOR_POINT);
            if (pane >= 0)
                bar->SetPaneText(pane, text, FALSE);
        }
    }
}
