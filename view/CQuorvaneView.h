// CQuorvaneView: the window that shows the work plane and drives the field model. It puts the
// world-to-device mapping on every context (10000 world units to 1400 pixels, y up; or, with the
// plane fitted to the window, to the client's smaller side, centred), paints the document's scene
// through a back buffer (the whole client area, or only the dirty area: around the mobile charge
// while it is animated, the keyboard cursor's crosshair after a step), owns the interaction state
// (tool, sign of new charges, drag in progress, the animation's running flag) and answers the
// toolbar commands, the mouse, the keys and the animation timer. The display settings and the
// animation period are the document's: the view reads them there and changes them through the
// document. The fit of the plane and the colour legend are the application's settings: with the
// legend shown, a strip at the client's right edge holds it and the plane uses the rest, as if the
// window were that much narrower. A keyboard cursor (KeyboardCursor) stands for the pointer: the
// view hands it the cursor keys. Screen readers read the view as "Plano de trabajo" with a
// description of the scene that follows every change.
//
// The code is kept by job: CQuorvaneView.cpp (making, document, mapping and paint, size and
// scale, the animation timer), CQuorvaneViewInput.cpp (the pointer's shape, the mouse, the tools,
// the keys), CQuorvaneViewCommands.cpp (the commands, the display switches' table, the update
// rules).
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
#include "model/DisplaySettings.h"
#include "model/HitReach.h"
#include "model/RepaintArea.h"
#include "view/KeyboardCursor.h"

#include <memory>
#include <string>

class CCmdUI;
class CDC;
class CElectricCharge;
class CEquipotentiel;
class CInterfacePost;
class CMobileCharge;
class CQuorvaneDoc;

class CQuorvaneView : public CView {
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
    // With the plane fitted, the least half-side of an object's hit square, in device pixels: a
    // seed point, 20 units each way, would otherwise be a target of one or two pixels.
    static constexpr int kFittedHitPixels = 5;

    CQuorvaneView();
    ~CQuorvaneView() override;

    // The document being shown, or null while the view has none.
    CQuorvaneDoc* GetDocument() const;
    // After the document was made, renewed or opened: ends any drag and the animation, registers
    // the repaint post and the change target with the document, names the view for screen
    // readers and repaints it all.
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
    // Paints through the back buffer: the dirty area, or the whole plane's part of the client
    // area; then the legend when its strip is asked for.
    void OnDraw(CDC* dc) override;
    // The client's width that the plane uses: all of it, or without the legend's strip while
    // the legend is shown (at least one pixel).
    int PlaneWidth() const;
    // The document's scene, limited to the dirty area, and then the grid lines, on a context that
    // carries the mapping.
    void DrawContents(CDC* dc);
    // A point in client pixels as integer world coordinates.
    CPoint ClientToWorld(CPoint client);
    // The part of the world square that the plane's part of the client area shows, in world units
    // (top holding the larger y): the points the keyboard cursor may stand on.
    CRect VisiblePlane();
    // The cursor that the current tool shows over a world point: a cursor resource number, or
    // 0 for the standard arrow.
    UINT CursorFor(CPoint world) const;
    // Full repaint: the dirty area becomes the whole scene and the whole client area is
    // invalidated without erasing. The scene's description for screen readers follows.
    void InvalidateAll();
    // What the next paint redraws and copies: the world area that the animation steps and the
    // keyboard cursor's moves marked since the last paint, or the whole scene. Tests set it to
    // paint a chosen area with OnDraw.
    const RepaintArea& DirtyArea() const { return m_dirtyArea; }
    void SetDirtyAreaForTesting(const RepaintArea& area) { m_dirtyArea = area; }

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
    // Edición menu: undoes (redoes) the document's newest step, after stopping the animation
    // where it is and ending any drag (a carry or drag in progress is the step undone); the
    // keyboard cursor's words say what: "Deshecho: colocar carga".
    void OnEditUndo();
    void OnEditRedo();

    // Update rules.
    void OnUpdateToolMove(CCmdUI* ui);
    void OnUpdateToolPositive(CCmdUI* ui);
    void OnUpdateToolNegative(CCmdUI* ui);
    void OnUpdateToolDelete(CCmdUI* ui);
    void OnUpdateToolMobile(CCmdUI* ui);
    void OnUpdateToolEquipotential(CCmdUI* ui);
    void OnUpdateDeleteEquipotentials(CCmdUI* ui);
    void OnUpdateAnimation(CCmdUI* ui);
    void OnUpdateFitPlane(CCmdUI* ui);
    void OnUpdateScaleNormal(CCmdUI* ui);
    void OnUpdateScaleLogarithmic(CCmdUI* ui);
    void OnUpdateShowLegend(CCmdUI* ui);
    // Enabled when there is a step to undo (redo); the item and its prompt name it.
    void OnUpdateEditUndo(CCmdUI* ui);
    void OnUpdateEditRedo(CCmdUI* ui);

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

    // ---- The interaction state ------------------------------------------------------------

    // The tool of the left button, and the sign of the charges the charge tool places (the
    // positive and negative tool commands choose both).
    ToolMode Tool() const { return m_toolMode; }
    ChargeSign NewChargeSign() const { return m_newChargeSign; }
    // Chooses the tool of the left button, as its command does, whether or not the command is
    // enabled; the sign of new charges stays.
    void SelectTool(ToolMode tool) { m_toolMode = tool; }
    // A drag is in progress (from a press on an object with the move tool to the release), begun
    // with the keys (Space) or with the pointer; the world point where it began, and its object:
    // one of the three, or none once Escape has put the object back or the object is gone.
    bool IsDragging() const { return m_dragging != FALSE; }
    bool IsDraggingWithKeys() const { return m_keyDrag != FALSE; }
    CFloatPoint DragStart() const { return m_dragStart; }
    const CElectricCharge* DraggedCharge() const { return m_dragCharge; }
    const CEquipotentiel* DraggedLine() const { return m_dragEquipotential; }
    const CMobileCharge* DraggedMobile() const { return m_dragMobile; }
    // The animation runs: the timer ticks and each tick steps the mobile charge.
    bool IsAnimating() const { return m_animating != FALSE; }
    // The whole plane is fitted to the window (false: the fixed scale), and the colour legend is
    // shown beside it.
    bool IsPlaneFitted() const { return m_fitPlane != FALSE; }
    bool IsLegendShown() const { return m_showLegend != FALSE; }
    // The keyboard cursor's world point, always inside VisiblePlane(), and whether its crosshair
    // is drawn (from a cursor key to the next pointer move over the view).
    CPoint KeyCursor() const { return m_keyCursor.Position(); }
    bool IsKeyCursorShown() const { return m_keyCursor.IsShown(); }
    // The view has painted once: from then on a size change only grows the visible block.
    bool HasPainted() const { return m_painted != FALSE; }
    // For the tests of the rule before the first paint, which start it over on one view: the
    // next size change sets the visible block both ways again.
    void ForgetFirstPaintForTesting() { m_painted = FALSE; }

private:
    // The keyboard cursor is a part of the view: it presses, drags and marks its repaints through
    // the members below, as the mouse does.
    friend class KeyboardCursor;

    // ---- Interaction state ------------------------------------------------------------

    BOOL m_painted;
    // The sign of the charges the charge tool places.
    ChargeSign m_newChargeSign;
    ToolMode m_toolMode;
    BOOL m_dragging;
    CFloatPoint m_dragStart;
    CElectricCharge* m_dragCharge;
    CEquipotentiel* m_dragEquipotential;
    CMobileCharge* m_dragMobile;
    BOOL m_animating;
    RepaintArea m_dirtyArea; // what the next paint redraws and copies
    // The whole plane fitted to the window (the visible block is then the whole grid); FALSE:
    // the fixed scale.
    BOOL m_fitPlane;
    // The user's own choice of the fitted view (Ver > "Ajustar el plano a la ventana"), kept in
    // the settings: 1 fitted, 0 the fixed scale, -1 not made yet. Until it is made the view is
    // fitted exactly when the plane at the fixed scale does not fit the plane's part of the client.
    int m_fitChoice = -1;
    // The colour legend shown in a strip at the client's right edge, beside the plane.
    BOOL m_showLegend = FALSE;
    // The keyboard cursor, which the cursor keys move and act with.
    KeyboardCursor m_keyCursor;
    // The drag in progress was begun with Space: the arrows move its object, Space or Enter
    // drops it, and the pointer's moves leave it alone.
    BOOL m_keyDrag;

    // The back buffer, kept from paint to paint (recreated when the client size changes). A
    // paint of the dirty area redraws only a block a little larger than the area it copies.
    CBitmap m_backBuffer;

    void RegisterCommands();
    // The document's scene, limited to area, and then the grid lines.
    void DrawArea(CDC* dc, const RepaintArea& area);
    // Grows the visible block over the client area (the whole grid with the plane fitted); before
    // the first paint the block follows the size both ways.
    void UpdateVisibleBlock();
    // Without the user's choice, fits the plane exactly when it does not fit at the fixed scale.
    void FollowFitRule();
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
    // The document's display settings, which the view reads and never copies; the settings at
    // start while the view has no document.
    const DisplaySettings& Display() const;
    // Hands the settings to the document, which stores them with the scene and asks for the
    // repaint.
    void ChangeDisplay(const DisplaySettings& display);
    // A display switch's command (a row of the table the commands are registered from): the
    // setting turned over, and with the values the readout pane shown or emptied.
    void ToggleDisplay(bool DisplaySettings::*setting);
    // The speed commands: the animation period one step shorter (faster) or longer, within its
    // bounds; a running timer takes the new period at once.
    void StepPeriod(bool faster);
    // The body of OnEditUndo and OnEditRedo.
    void UndoOrRedo(bool undo);

    // Set by every full invalidation and by an animation step, cleared by a paint that copied
    // the back buffer: an animation step that comes before the paint of an earlier
    // invalidation widens the dirty area to cover it (or leaves it the whole scene for a pending
    // full repaint), so that no invalidated area is left out of the copy.
    bool m_fullRepaintPending = false;
    bool m_partialRepaintPending = false;
    // Raised by the document's workers; cancelled when the view is destroyed.
    std::shared_ptr<CInterfacePost> m_repaintPost;
    // What the document tells after each change of the scene; detached when the view goes.
    class ChangeTarget;
    std::shared_ptr<ChangeTarget> m_changeTarget;
};
