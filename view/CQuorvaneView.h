// CQuorvaneView: the window that shows the work plane and drives the field model. It puts the
// world-to-device mapping on every context (10000 world units to 1400 pixels, y up; or, with the
// plane fitted to the window, to the client's smaller side, centred), paints
// the document's scene through a back buffer (whole client area, or only the rectangle around the
// mobile charge while it is animated), owns the interaction state (tool, sign of new charges,
// display toggles, drag in progress, timer period) and answers the toolbar commands, the mouse,
// the keys F5 and Escape and the animation timer. With the colour legend shown, a strip at the
// client's right edge holds it and the plane uses the rest, as if the window were that much
// narrower. A keyboard cursor (arrows, Home) stands for the pointer: Space or Enter is a left
// click at it, Shift+F10 or the menu key a right click, and what lies under it is told to screen
// readers and in the status bar. Screen readers read the
// view as "Plano de trabajo" with a description of the scene that follows every change.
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

#include "model/ChargeSign.h"
#include "model/HitReach.h"
#include "model/IInvalidateTarget.h"
#include "model/PotentialColor.h"
#include "view/PointWords.h"

#include <memory>
#include <string>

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
    // World units the keyboard cursor moves per arrow press: plain, with Shift, with Ctrl.
    static constexpr int kCursorStep = 100;
    static constexpr int kCursorFineStep = 10;
    static constexpr int kCursorCoarseStep = 1000;
    // Half the side of the keyboard cursor's crosshair, in device pixels.
    static constexpr int kCursorArm = 12;
    // With the plane fitted, the least half-side of an object's hit square, in device pixels: a
    // seed point, 20 units each way, would otherwise be a target of one or two pixels.
    static constexpr int kFittedHitPixels = 5;

    CQuorvaneView();
    ~CQuorvaneView() override;

    // The document being shown, or null while the view has none.
    CQuorvaneDoc* GetDocument() const;
    // After the document was made, renewed or opened: ends any drag and the animation, registers
    // the repaint post and the change target with the document, takes its display settings,
    // names the view for screen readers and repaints it all.
    void OnInitialUpdate() override;

    // The user's choice of the whole plane fitted to the window (true) or the fixed scale, as the
    // Ver menu's item makes it: kept in the settings, and from then on the size of the window no
    // longer decides it.
    void SetFitPlane(bool fitted);
    // How far the hit tests reach at the current scale: with the plane fitted, an object's hit
    // square is never smaller on the screen than at the fixed scale, nor than kFittedHitPixels.
    HitReach Reach() const;

    // Puts the mapping on a context: isotropic, world (0, 10000)-(10000, 0) onto device
    // (0, 0)-(1400, 1400); with the plane fitted, onto the largest square that the plane's part of
    // the client area holds, centred in it (see PlaneMapping.h).
    void PrepareMapping(CDC* dc) const;
    // Paints through the back buffer: the whole plane's part of the client area, or the area of
    // m_invalidRect; then the legend when its strip is asked for.
    void OnDraw(CDC* dc) override;
    // The client's width that the plane uses: all of it, or without the legend's strip while
    // the legend is shown (at least one pixel).
    int PlaneWidth() const;
    // The document's scene and then the grid lines, on a context that carries the mapping.
    void DrawContents(CDC* dc);
    // A point in client pixels as integer world coordinates.
    CPoint ClientToWorld(CPoint client);
    // The part of the world square that the plane's part of the client area shows, in world units
    // (top holding the larger y): the points the keyboard cursor may stand on.
    CRect VisiblePlane();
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
    // "Muestra Valores": the potential as numbers over the plane, and the readout pane.
    void OnShowValues();
    // Other simulation commands.
    void OnDeleteEquipotentials();
    void OnCreateMobileCharge();
    void OnAnimation();
    void OnSpeedUp();
    void OnSlowDown();
    // Ver menu: fits the whole plane to the window, or goes back to the fixed scale. The choice
    // is written to the application's settings at once; a new view starts with it.
    void OnFitPlane();
    // Ver menu: the colour rule of the map (kept in the scene), and the colour legend beside the
    // plane (kept in the application's settings, as the fit).
    void OnScaleNormal();
    void OnScaleLogarithmic();
    void OnShowLegend();

    // Update rules.
    void OnUpdateToolMove(CCmdUI* ui);
    void OnUpdateToolPositive(CCmdUI* ui);
    void OnUpdateToolNegative(CCmdUI* ui);
    void OnUpdateToolDelete(CCmdUI* ui);
    void OnUpdateToolMobile(CCmdUI* ui);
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
    void OnUpdateScaleNormal(CCmdUI* ui);
    void OnUpdateScaleLogarithmic(CCmdUI* ui);
    void OnUpdateShowLegend(CCmdUI* ui);

    // Where the fit and legend choices are kept in the application's settings.
    static constexpr const char* kSettingsSection = "Ver";
    static constexpr const char* kFitPlaneEntry = "AjustarPlano";
    static constexpr const char* kLegendEntry = "LeyendaColores";

    // What screen readers are told when the animation starts (the Animación command), starts
    // again from the start (F5), is stopped, and ends by itself, with the reason.
    static constexpr const char* kAnimationStarted = "Animación en marcha";
    static constexpr const char* kAnimationRestarted = "Animación en marcha desde el inicio";
    static constexpr const char* kAnimationStopped = "Animación detenida";
    static constexpr const char* kAnimationLeftThePlane =
        "Animación terminada, la carga móvil salió del plano";
    static constexpr const char* kAnimationHitACharge =
        "Animación terminada, la carga móvil chocó con una carga fija";

    // Interaction state, in declaration order.
    CRect m_worldRect;
    BOOL m_painted;
    BOOL m_showGridLines;
    // The sign of the charges the charge tool places.
    ChargeSign m_newChargeSign;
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
    // The user's own choice of the fitted view (Ver > "Ajustar el plano a la ventana"), kept in
    // the settings: 1 fitted, 0 the fixed scale, -1 not made yet. Until it is made the view is
    // fitted exactly when the plane at the fixed scale does not fit the plane's part of the client.
    int m_fitChoice = -1;
    // The potential shown as numbers over the plane, with a readout of the point under the
    // pointer in the status bar; and the colour rule of the potential map.
    BOOL m_showValues = FALSE;
    ColorScale m_colorScale = ColorScale::Normal;
    // The colour legend shown in a strip at the client's right edge, beside the plane.
    BOOL m_showLegend = FALSE;
    // The keyboard cursor, in world units, always inside VisiblePlane(); drawn while shown (from
    // a cursor key to the next pointer move over the view).
    CPoint m_keyCursor;
    BOOL m_keyCursorShown;
    // The drag in progress was begun with Space: the arrows move its object, Space or Enter
    // drops it, and the pointer's moves leave it alone.
    BOOL m_keyDrag;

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
    // Without the user's choice, fits the plane exactly when it does not fit at the fixed scale.
    void FollowFitRule();
    // What a left press did, for the words the keyboard gives.
    enum class PressResult {
        Nothing,
        PlacedPositive,
        PlacedNegative,
        PlacedLine,
        PlacedMobile,
        DeletedCharge,
        DeletedLine,
        DeletedMobile,
        TookCharge,
        TookSeed,
        TookMobile,
    };
    // The left press at a world point, by tool; the mouse and the keyboard share it.
    PressResult LeftPress(CQuorvaneDoc* doc, CPoint p);
    // A drag's move to a world point, and the release that ends any drag: the bodies of the
    // mouse's move and release, shared with the keyboard.
    void DragTo(CQuorvaneDoc* doc, CPoint p);
    void EndDrag();
    // The right press at a world point: the properties dialog of the charge or mobile charge
    // there. True when the dialog changed it.
    bool RightPress(CQuorvaneDoc* doc, CPoint p);
    void Escape(CQuorvaneDoc* doc);
    // The keyboard cursor's keys (arrows, Home, Space, Enter, Shift+F10, the menu key); false
    // for any other key.
    bool CursorKey(CQuorvaneDoc* doc, UINT virtualKey);
    // Moves the keyboard cursor to a world point, clamped to the visible plane, shows it and
    // repaints its old and new places; false when the clamp changed the point.
    bool MoveKeyCursor(CPoint to);
    // Keeps the keyboard cursor inside the visible plane after the window or the scale changed.
    void ClampKeyCursor();
    // Hides the keyboard cursor (the pointer took over) and repaints its place.
    void HideKeyCursor();
    // The world area the crosshair at the keyboard cursor covers, and its drawing on a context
    // that carries the mapping.
    CRect KeyCursorArea();
    void DrawKeyCursor(CDC* dc);
    // The words for what a left press did, and for the dragged object moved, dropped or put
    // back.
    std::string PressWords(PressResult result) const;
    enum class DragWord { Moved, Dropped, Returned };
    std::string DragWords(DragWord word) const;
    // Tells, after a key: the action's words (if any), then what lies under the keyboard
    // cursor, once to screen readers and in the status bar's point pane. After a step of a
    // carried object, only where the cursor is and what changed since the words told last.
    void TellAtCursor(const std::string& action, bool carryStep = false);
    // Marks a world area for the next partial paint (merged with an area not painted yet; left
    // out when a full repaint is pending) and invalidates it, grown by margin pixels.
    void InvalidatePartial(CRect area, int margin);
    // One animation step of the document's mobile charge, then its repaint: the area around the
    // charge, or everything when the walk ended (which stops the animation).
    void AnimationStep(CQuorvaneDoc* doc);
    // Invalidates the device area of a world rectangle, grown by margin pixels, without erasing.
    void InvalidateWorldRect(const CRect& world, int margin);
    // The readout of a world point in the status bar's values pane, and the pane's text.
    void ShowValuesAt(const CQuorvaneDoc& doc, CPoint world);
    void SetValuesPaneText(const std::string& text);
    // Writes the repaint text into pane 0 of the frame's status bar and shows it at once.
    void SetStatusText(const char* text);
    // The cursor query, sent to the view itself: re-runs the cursor choice at the pointer.
    void RefreshViewCursor();
    // Stops the animation timer and clears the running flag.
    void StopAnimationTimer();
    // Tells screen readers that the animation runs (words), adding that nothing will move
    // when there is no mobile charge.
    void TellAnimationStarted(const char* words);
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

    // The parts of the point's words told last, against which a carry step tells what changed.
    PointParts m_toldPoint;
    // The keyboard cursor has been placed: before that, the first cursor key starts from the
    // centre of the visible plane.
    bool m_keyCursorPlaced = false;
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
