// CQuorvaneView: the window that shows the work plane and drives the field model. It puts the
// world-to-device mapping on every context (10000 world units to 1400 pixels, y up; or, with the
// plane fitted to the window, to the client's smaller side, centred), paints
// the document's scene through a back buffer (whole client area, or only the rectangle around the
// mobile charge while it is animated), owns the interaction state (tool, sign of new charges,
// display toggles, drag in progress, timer period) and answers the toolbar commands, the mouse,
// the keys F5 and Escape and the animation timer. Screen readers read it as "Plano de trabajo"
// with a description of the scene that follows every change.
//
// Threads: interface thread only. The workers that the document starts never call the view; the
// document asks for repaints through InvalidateAll only from calls made on the interface thread.
// When a worker has finished the newest rebuild or retrace, it raises the view's repaint post,
// whose queued action repaints the whole view on the interface thread.
#pragma once

#include "geometry/CFloatPoint.h"
#include "platform/core/CPoint.h"
#include "platform/core/CRect.h"
#include "platform/core/Types.h"
#include "platform/gdi/CBitmap.h"
#include "platform/ui/CView.h"

#include "model/IInvalidateTarget.h"

#include <memory>

class CCmdUI;
class CDC;
class CElectricCharge;
class CEquipotentiel;
class CInterfacePost;
class CMobileCharge;
class CQuorvaneDoc;

class CQuorvaneView : public CView, public IInvalidateTarget {
public:
    // Tool modes of the left button.
    enum ToolMode : int {
        kToolMove = 0,
        kToolCharge = 1,
        kToolDelete = 2,
        kToolEquipotential = 3,
        kToolMobile = 5,
    };
    static constexpr UINT_PTR ANIMATION_TIMER_ID = 1313;

    CQuorvaneView();
    ~CQuorvaneView() override;

    // The document being shown, or null while the view has none.
    CQuorvaneDoc* GetDocument() const;
    // After the document was made, renewed or opened: ends any drag and the animation, registers
    // the repaint post and the change target with the document, takes its display settings,
    // names the view for screen readers and repaints it all.
    void OnInitialUpdate() override;

    // Puts the mapping on a context: isotropic, world (0, 10000)-(10000, 0) onto device
    // (0, 0)-(1400, 1400); with the plane fitted, onto the largest square that the client area
    // holds, centred in it (see PlaneMapping.h).
    void PrepareMapping(CDC* dc) const;
    // Paints through the back buffer: the whole client area, or the area of m_invalidRect.
    void OnDraw(CDC* dc) override;
    // The document's scene and then the grid lines, on a context that carries the mapping.
    void DrawContents(CDC* dc);
    // A point in client pixels as integer world coordinates.
    CPoint ClientToWorld(CPoint client);
    // The cursor that the current tool shows over a world point: a cursor resource number, or
    // 0 for the standard arrow.
    UINT CursorFor(CPoint world) const;
    // Full repaint: empties m_invalidRect and invalidates the whole client area without erasing.
    // The scene's description for screen readers follows.
    void InvalidateAll() override;

    // Window messages.
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnKeyDown(UINT virtualKey, UINT repeatCount, UINT flags) override;
    void OnTimer(UINT_PTR id) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;

    // Tool commands.
    void OnToolMove();
    void OnToolPositive();
    void OnToolNegative();
    void OnToolDelete();
    void OnToolEquipotential();
    // Display toggles.
    void OnShowGridLines();
    void OnShowVoltage();
    void OnShowField();
    void OnShowForces();
    void OnShowEquipotentials();
    void OnShowControlPoints();
    // Other simulation commands.
    void OnDeleteEquipotentials();
    void OnCreateMobileCharge();
    void OnAnimation();
    void OnSpeedUp();
    void OnSlowDown();
    // Ver menu: fits the whole plane to the window, or goes back to the fixed scale. The choice
    // is written to the application's settings at once; a new view starts with it.
    void OnFitPlane();

    // Update rules.
    void OnUpdateToolMove(CCmdUI* ui);
    void OnUpdateToolPositive(CCmdUI* ui);
    void OnUpdateToolNegative(CCmdUI* ui);
    void OnUpdateToolDelete(CCmdUI* ui);
    void OnUpdateToolEquipotential(CCmdUI* ui);
    void OnUpdateDeleteEquipotentials(CCmdUI* ui);
    void OnUpdateShowGridLines(CCmdUI* ui);
    void OnUpdateShowVoltage(CCmdUI* ui);
    void OnUpdateShowField(CCmdUI* ui);
    void OnUpdateShowEquipotentials(CCmdUI* ui);
    void OnUpdateShowControlPoints(CCmdUI* ui);
    void OnUpdateShowForces(CCmdUI* ui);
    void OnUpdateAnimation(CCmdUI* ui);
    void OnUpdateShowValues(CCmdUI* ui);
    void OnUpdateFitPlane(CCmdUI* ui);

    // Where the fit choice is kept in the application's settings.
    static constexpr const char* kSettingsSection = "Ver";
    static constexpr const char* kFitPlaneEntry = "AjustarPlano";

    // Interaction state, in declaration order.
    CRect m_worldRect;
    BOOL m_painted;
    BOOL m_showGridLines;
    // The sign of the charges the charge tool places: kNewChargePositive or kNewChargeNegative.
    static constexpr int kNewChargePositive = 0;
    static constexpr int kNewChargeNegative = 1;
    int m_newChargeSign;
    int m_toolMode;
    BOOL m_dragging;
    CFloatPoint m_dragStart;
    CElectricCharge* m_dragCharge;
    CEquipotentiel* m_dragEquipotential;
    CMobileCharge* m_dragMobile;
    BOOL m_showField;
    BOOL m_showEquipotentials;
    BOOL m_showVoltage;
    BOOL m_showControlPoints;
    BOOL m_showForces;
    UINT m_timerInterval; // milliseconds
    BOOL m_animating;
    CRect m_invalidRect; // world units; empty: the next paint copies the whole client area
    // The whole plane fitted to the window (the visible block is then the whole grid); FALSE:
    // the fixed scale.
    BOOL m_fitPlane;

private:
    // The back buffer, kept from paint to paint (recreated when the client size changes). A
    // paint of the dirty area redraws only a block a little larger than the area it copies.
    CBitmap m_backBuffer;

    void RegisterCommands();
    // The document's scene, limited to area (world units; everything when the document's
    // IsWholeScene says so), and then the grid lines.
    void DrawArea(CDC* dc, CRect* area);
    // Grows the visible block over the client area (the whole grid with the plane fitted); before
    // the first paint the block follows the size both ways.
    void UpdateVisibleBlock();
    // The left press, by tool; the handler then passes the message on.
    void LeftPress(CQuorvaneDoc* doc, CPoint p);
    void RightPress(CQuorvaneDoc* doc, CPoint p);
    void Escape(CQuorvaneDoc* doc);
    // One animation step of the document's mobile charge, then its repaint: the area around the
    // charge, or everything when the walk ended (which stops the animation).
    void AnimationStep(CQuorvaneDoc* doc);
    // Invalidates the device area of a world rectangle, grown by margin pixels, without erasing.
    void InvalidateWorldRect(const CRect& world, int margin);
    // Writes the repaint text into pane 0 of the frame's status bar and shows it at once.
    void SetStatusText(const char* text);
    // The cursor query, sent to the view itself: re-runs the cursor choice at the pointer.
    void RefreshViewCursor();
    // Stops the animation timer and clears the running flag.
    void StopAnimationTimer();
    // Tells screen readers what the scene holds now (counts of charges and lines, the mobile
    // charge and whether it moves); called after every change of those.
    void UpdateSceneDescription();
    // Drag pointers that no longer name an object of the document are cleared.
    void ValidateDragObjects(CQuorvaneDoc* doc);
    // The display toggles and the animation period go to the document, which stores them with
    // the scene and asks for the repaint; PullDisplay takes them back from it (after the
    // document changed them, or opened another scene).
    void PushDisplay();
    void PullDisplay(const CQuorvaneDoc* doc);

    // Set by every full invalidation and by an animation step, cleared by a paint that copied
    // the back buffer: an animation step that comes before the paint of an earlier
    // invalidation widens m_invalidRect to cover it (or leaves it empty for a pending full
    // repaint), so that no invalidated area is left out of the copy.
    bool m_fullRepaintPending = false;
    bool m_partialRepaintPending = false;
    // Raised by the document's workers; cancelled when the view is destroyed.
    std::shared_ptr<CInterfacePost> m_repaintPost;
    // What the document tells after each change of the scene; detached when the view goes.
    class ChangeTarget;
    std::shared_ptr<ChangeTarget> m_changeTarget;
};
