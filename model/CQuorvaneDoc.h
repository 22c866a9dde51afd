// CQuorvaneDoc: the simulation document. It owns the whole model: the fixed charges with their
// field tables, the 101 x 101 grid of field nodes that superposes them, the equipotential lines,
// the mobile charge and its trajectory, and the display settings that scene drawing reads. Save
// writes the scene file (model/SceneFile.h); Open reads one and replaces the scene with it. Each
// change of the scene is a step of its history (model/SceneHistory.h), which undo and redo walk.
//
// Its public face is the scene's operations (each a whole change of the scene), the queries and
// read-only views of its data; the named steps the operations are made of, and the data itself,
// are private. The tests and benchmarks that check or measure one step on its own reach the steps
// through DocumentTestAccess (model/DocumentTestAccess.h), never the program.
//
// Threads: every public operation is for the interface thread; two long-lived workers (the grid
// rebuild and the line retrace) share the model with it under the grid lock and m_traceLock, and
// raise the repaint post when they finish the newest request. The rules in full are in
// docs/DESIGN.md, "Threads".
#pragma once

#include "geometry/CFloatPoint.h"
#include "model/CChargeSnapshot.h"
#include "model/CCoalescingWorker.h"
#include "model/CHelperThread.h"
#include "model/CVisibleBlock.h"
#include "model/DisplaySettings.h"
#include "model/HitReach.h"
#include "model/PlaneGeometry.h"
#include "model/RepaintArea.h"
#include "model/SceneFile.h"
#include "model/SceneHistory.h"
#include "platform/core/CCriticalSection.h"
#include "platform/core/CDocument.h"
#include "platform/core/CList.h"
#include "platform/core/CPoint.h"
#include "platform/core/CRect.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class CDC;
class CElectricCharge;
class CEquipotentiel;
class CMobileCharge;
class IInterfacePost;
class IInvalidateTarget;
struct CFieldNode;

class CQuorvaneDoc : public CDocument {
public:
    // A document with no visible block: the view sets the block its size asks for.
    CQuorvaneDoc() : CQuorvaneDoc(CVisibleBlock{}) {}
    // A document over the given block (clamped to the grid) from the start, before any scene
    // exists: its nodes are still untouched.
    explicit CQuorvaneDoc(CVisibleBlock block);
    ~CQuorvaneDoc() override;

    // New document: an empty scene (DeleteContents) with the base's path and title handling, and
    // an empty history.
    BOOL OnNewDocument() override;
    // Storing writes the scene file of SceneData(). Loading reads the whole file first and
    // throws CArchiveException with the line and the reason when it is not a valid scene,
    // leaving the scene as it was; otherwise the scene is replaced by the file's (ApplyScene).
    void Serialize(CArchive& ar) override;
    // Empties the scene: no charge, line or mobile charge, an empty trajectory, the display as
    // at start. Not a change of the scene: the caller renews the document around it.
    void DeleteContents() override;
    // The scene as a scene file keeps it: the charges and lines in list order, the mobile charge
    // at its start position, the display.
    CSceneData SceneData() const;
    // Replaces the scene with data: DeleteContents, then every charge added to the grid in order,
    // every line appended and its retrace asked of the worker, the mobile charge placed with its
    // forces. Not marked modified.
    void ApplyScene(const CSceneData& data);

    // ---- Changes of the scene ---------------------------------------------------------------
    //
    // The only public way to change the scene: everything the user does to it goes through one
    // of these. Each does the whole change (the charge's table, the grid, the request to retrace
    // the lines, the mobile charge's forces), marks the document modified and then tells the
    // change target once.

    // A new 1 nC charge of the given sign at the point, added to the grid at once.
    CElectricCharge* PlaceCharge(ChargeSign sign, CFloatPoint position);
    // One step of a drag: the charge's own table is recomputed now; the grid is rebuilt and the
    // lines retraced by the workers, a newer move superseding an older one.
    void MoveCharge(CElectricCharge* charge, CFloatPoint position);
    // Puts a dragged charge back where it was (Escape): the grid is corrected at once.
    void ReturnCharge(CElectricCharge* charge, CFloatPoint position);
    // New sign and magnitude (nanocoulombs) from the properties dialog.
    void EditCharge(CElectricCharge* charge, ChargeSign sign, double nanoCoulombs);
    // Removes the charge and frees it; the pointer must not be used afterwards.
    void DeleteCharge(CElectricCharge* charge);
    // A new line seeded at the point, traced at once; lines and seed points are shown.
    CEquipotentiel* PlaceEquipotential(CFloatPoint seed);
    // The line's seed moves to the point and the line is retraced at once.
    void MoveSeed(CEquipotentiel* line, CPoint seed);
    void DeleteEquipotential(CEquipotentiel* line);
    void DeleteAllEquipotentials();
    // A new mobile charge with the default values, not yet placed, replacing any other.
    CMobileCharge* NewMobileCharge();
    // The mobile charge (if any) is placed at the point: start and current position.
    void PlaceMobileCharge(CFloatPoint position);
    // New sign, charge (nanocoulombs) and weight (grams) of the mobile charge, if any.
    void EditMobileCharge(ChargeSign sign, double nanoCoulombs, double weightGrams);
    void DeleteMobile();
    // What the scene shows and how fast it animates; stored with the scene. The view reads it
    // from here whenever it draws, ticks or sets its buttons, and changes it through SetDisplay.
    const DisplaySettings& GetDisplay() const { return m_display; }
    void SetDisplay(const DisplaySettings& display);

    // ---- Undo and redo ----------------------------------------------------------------------
    //
    // Each operation above but SetDisplay is one step of the history, named in Spanish
    // ("colocar carga", "borrar línea", ...), unless it left the charges, lines and mobile charge
    // as they were. A step keeps the state before the change (CSceneHistory); at most
    // CSceneHistory::kMaxSteps are kept. New and Open start an empty history.

    // While a gesture in which an operation ran is open, it counts as the newest step: undo
    // takes it back whole, and there is nothing to redo (its step will drop the redo steps).
    bool CanUndo() const;
    bool CanRedo() const;
    // The name of the step that Undo (Redo) would take back (do again); empty when none.
    const std::string& UndoName() const;
    const std::string& RedoName() const;
    // Ends an open gesture, then puts the scene back as it was before the newest step (after the
    // newest undone step): the charges, lines and mobile charge as ApplyScene builds them, the
    // lines retraced by the worker, the mobile charge's walk with its trajectory; the display as
    // it is now. The document is modified exactly when the state reached is not the one last
    // saved (or the display differs from the saved one); the change target is told once.
    // False, changing nothing, when there is no such step.
    bool Undo();
    bool Redo();
    // A gesture (a whole drag or keyboard carry, and its Escape) is one step: the operations
    // between BeginGesture and EndGesture record nothing, and EndGesture records one step from
    // the state at BeginGesture, named after the first operation inside, if the scene changed.
    // BeginGesture ends a gesture still open; EndGesture without one does nothing.
    void BeginGesture();
    void EndGesture();
    // Save, with the history told which state the file now holds.
    BOOL OnSaveDocument(const std::string& path) override;

    // What the operations above tell after each change; null for nothing. The view registers
    // one that repaints it, and detaches it when it goes, whichever of the two is freed first.
    void SetChangeTarget(std::shared_ptr<IInvalidateTarget> target) {
        m_changeTarget = std::move(target);
    }

    // ---- Fixed charges -----------------------------------------------------------------

    // The charges in creation order; the document owns them. Change them only through the
    // operations above.
    const CList<CElectricCharge*, CElectricCharge*>& Charges() const { return m_charges; }
    // The first charge, oldest first, whose hit square (half-side ChargeRadius around its
    // truncated position, widened by the reach, strict on every side) contains the world point;
    // null if none.
    CElectricCharge* ChargeAt(const CPoint& point, HitReach reach = {}) const;
    // True when the charge is listed in Charges() (a pointer comparison; it is not dereferenced).
    BOOL HasCharge(const CElectricCharge* charge) const;
    // Node (i, j) of the field grid, at (100 i, 100 j). The rebuild worker writes the nodes:
    // read them only while the workers are idle (DrawScene copies them under the grid lock).
    const CFieldNode& Node(int i, int j) const { return *m_grid[i][j]; }

    // ---- The visible block -------------------------------------------------------------

    // The block of grid nodes the document keeps up to date and draws, within the grid. Any
    // thread: the workers read it once when a job starts.
    CVisibleBlock VisibleBlock() const { return m_visibleBlock.load(); }
    // Sets the visible block to block, clamped to the grid; GrowVisibleBlock takes, on each axis,
    // the larger of block and the present one, so that the block never shrinks. Every node that
    // joins the block gets, before the counts change, each listed charge's table entry for its
    // current position, charge and sign and the superposition of the charges in the grid, equal bit
    // for bit to what a document built over the larger block from the start holds. Nodes that leave
    // it keep their values. The work is done column by column under the grid lock, while the
    // workers may run.
    void SetVisibleBlock(CVisibleBlock block);
    void GrowVisibleBlock(CVisibleBlock block);

    // ---- Equipotential lines -----------------------------------------------------------

    // The lines in creation order; the document owns them. A line's traced points change under
    // the trace lock while the retrace worker runs: read them while the workers are idle.
    const CList<CEquipotentiel*, CEquipotentiel*>& Equipotentials() const {
        return m_equipotentials;
    }
    // Potential of all fixed charges at a world point (see PotentialAt in ChargeField.h
    // for a charge exactly on the point).
    double PotentialAt(CFloatPoint point) const;
    // Sign, charge and position of every listed charge, in list order: for a caller that
    // computes the potential or the field at many points at once.
    CChargeSnapshots SnapshotCharges() const;
    // Electric field of all fixed charges at a world point, volts per metre (see FieldAt in
    // ChargeField.h; onCharge, when given, tells whether a charge sits on the point).
    CFloatPoint FieldAt(CFloatPoint point, bool* onCharge = nullptr) const;
    // The first line, oldest first, whose seed lies less than 20 units (widened by the reach)
    // from the point on both axes; null if none.
    CEquipotentiel* EquipotentialAt(const CPoint& point, HitReach reach = {}) const;
    // True when the line is listed in Equipotentials() (a pointer comparison).
    BOOL HasEquipotential(const CEquipotentiel* line) const;

    // ---- Mobile charge -----------------------------------------------------------------

    // The mobile charge, or null.
    const CMobileCharge* MobileCharge() const { return m_mobileCharge; }
    // The first fixed charge whose hit square contains the mobile charge's current position;
    // null without a mobile charge or without a hit.
    CElectricCharge* ChargeHitByMobile() const;
    // The mobile charge when the point lies strictly inside the square of half-side m_radius
    // (widened by the reach) around its start position; null otherwise.
    CMobileCharge* MobileChargeAt(const CPoint& point, HitReach reach = {}) const;

    // ---- Animation of the mobile charge ------------------------------------------------

    // World units that one animation step moves the mobile charge along the resultant force,
    // whatever the force's size.
    static constexpr double kMobileStep = 60.0;
    // The trajectory keeps at most this many of its newest points, so that a walk that runs on
    // for ever (out through the top or a side) keeps its memory and each paint's work bounded.
    static constexpr std::size_t kMaxTrajectoryPoints = 100000;

    // What one animation step did, and what it leaves to repaint.
    struct MobileStep {
        enum Outcome {
            kNoMobileCharge, // there is no mobile charge: nothing changed
            kGoesOn,         // the walk goes on: repaint area
            kEnded,          // the walk ended: stop the animation and repaint everything
        };
        Outcome outcome = kNoMobileCharge;
        // kEnded: why the walk ended.
        enum Ending {
            kNotEnded,
            kLeftThePlane, // through the bottom edge: the charge went back to its start
            kHitACharge,   // into a fixed charge's hit square: it stays on that charge
        };
        Ending ending = kNotEnded;
        // kGoesOn: the world area (top holds the larger y) that covers the charge and its
        // vectors before and after the step. Empty otherwise.
        CRect area;
    };

    // One animation step. The forces are recomputed at the current position and the charge
    // moves kMobileStep along the resultant; a zero resultant has no direction, so it stays and
    // nothing is recorded. The new position, truncated, is appended to the trajectory, unless
    // more than ten points are recorded and it repeats one of the last four: then the charge is
    // caught between forces, the step is taken back and nothing is recorded. The walk ends when
    // the truncated y falls below 0 (the charge goes back to its start, its forces are
    // recomputed there and the trajectory is emptied) or when the charge lies in a fixed
    // charge's hit square (it stays on that charge's centre and the trajectory stays). Once the
    // trajectory holds kMaxTrajectoryPoints, each new point drops the oldest.
    MobileStep StepMobileCharge();
    // Starts a walk: appends the mobile charge's start position, truncated, to the trajectory as
    // its first point (dropping the oldest beyond kMaxTrajectoryPoints). Does nothing without a
    // mobile charge.
    void BeginMobileWalk();
    // Empties the trajectory and puts the mobile charge, if any, back at its start position. The
    // forces are not recomputed.
    void RestartMobileWalk();
    // Ends a walk: RestartMobileWalk, then the forces recomputed at the start position.
    void StopMobileWalk();
    // The mobile charge's path, its newest kMaxTrajectoryPoints points, oldest first.
    const CList<CPoint, CPoint>& Trajectory() const { return m_trajectory; }

    // ---- Drawing -----------------------------------------------------------------------

    // Draws the scene in world coordinates, in eight layers: potential cells, field arrows,
    // fixed charges, equipotential lines, their seed points, the mobile charge, its forces and
    // its trajectory. area is what is being repainted (model/RepaintArea.h); only the potential
    // cells are limited to it.
    void DrawScene(CDC* dc, const RepaintArea& area);

    // ---- Repaint after background work -------------------------------------------------

    // The post that the rebuild and retrace workers raise when they finish the newest request;
    // null for none. The view registers its own, whose action repaints it.
    void SetRepaintPost(std::shared_ptr<IInterfacePost> post);

    // ---- Test support ------------------------------------------------------------------

    // Blocks until every worker has served every request made so far. For tests and benchmarks
    // only: the program's interface thread must never call it.
    void WaitForIdleForTesting();
    // The same wait, for a caller that shows no window and so has no interface to keep live:
    // the picture export, which draws the scene once it has settled.
    void WaitUntilSettled();
    // Called by the retrace worker after it has traced a line and before it publishes it, with
    // the line's number in creation order (1 for the first line the document made). Set it
    // while the workers are idle; for tests only.
    void SetLineTracedHookForTesting(std::function<void(std::uint64_t lineNumber)> hook);
    // The number of the history's state shown: a new step, New and Open make a new one, undo and
    // redo go back to the one they restore.
    std::uint64_t HistoryStateForTesting() const { return m_history.CurrentSerial(); }

    // ---- Display flags -----------------------------------------------------------------

    BOOL m_showTrajectory = TRUE; // trajectory of the mobile charge

private:
    // The tests' and benchmarks' way to the steps below and to the data
    // (model/DocumentTestAccess.h).
    friend struct DocumentTestAccess;

    // ---- The steps the operations are made of -----------------------------------------
    //
    // Each does one part of a change and tells nobody; the operations above compose them.

    // Appends the charge at the tail of m_charges; the document owns it from now on.
    void AddCharge(CElectricCharge* charge);
    // Adds (subtracts) the charge's table into (from) the visible block of the grid, with the
    // sign the table was computed for, and recolours those nodes. Adding a charge whose table is
    // already in the grid, or subtracting one whose table is not, does nothing.
    void AddToGrid(CElectricCharge* charge);
    void SubtractFromGrid(CElectricCharge* charge);
    // Recomputes the visible block of the charge's table for its current position, charge and
    // sign, under the grid lock. Use this instead of CElectricCharge::RecomputeFieldTable once
    // the charge belongs to the document. The grid is not updated: follow it with
    // RequestGridRecompute, or bracket it with SubtractFromGrid and AddToGrid.
    void RecomputeFieldTable(CElectricCharge* charge);
    // Unlinks the charge, subtracts it from the grid and frees it with its table (one block; no
    // worker reads an unlinked charge). Removing the last charge sets the visible block to zero.
    // Does nothing when the charge is not listed. The pointer must not be used after this call.
    void RemoveCharge(CElectricCharge* charge);

    // Asks the rebuild worker to rebuild the visible block from all charges in the grid; returns
    // at once. A newer request makes a running rebuild give way.
    void RequestGridRecompute();
    // The rebuild itself, as the worker runs it for the given request number: each visible
    // column, under the grid lock, is reset and re-summed from the tables of the listed charges
    // that are in the grid, in list order. Returns FALSE as soon as a newer request exists (the
    // block is then partly rebuilt; the newer rebuild finishes it), TRUE when it ran to its end.
    // With no charge listed it changes nothing.
    BOOL RecomputeGrid(std::uint64_t request);

    // Creates a line seeded at the point (truncated toward zero) that follows the potential at
    // the exact point, appends it to m_equipotentials and traces it before returning. Returns
    // the new line.
    CEquipotentiel* CreateEquipotential(CFloatPoint point);
    // Retraces one listed line from its current seed (m_seedX, m_seedY) before returning. Does
    // nothing for a line that is not listed.
    void RetraceEquipotential(CEquipotentiel* line);
    // Asks the retrace worker to retrace every line from the charges and seeds as they are now;
    // returns at once. A newer request supersedes an older one that has not finished. Each line
    // is published whole, under m_traceLock. A job starts at the line where the one it
    // superseded stopped and wraps round, so that during a drag, however fast the moves come,
    // every line is refreshed about as often as the others.
    void RetraceAllEquipotentials();
    // Unlinks and destroys the line; does nothing when it is not listed.
    void RemoveEquipotential(CEquipotentiel* line);
    // Destroys every line and empties the list.
    void ClearEquipotentials();

    // Deletes any mobile charge and makes a new one with the default values, not yet placed.
    CMobileCharge* CreateMobileCharge();
    // Deletes the mobile charge, if any, and sets m_mobileCharge to null.
    void DeleteMobileCharge();
    // Recomputes the electric force of the fixed charges on the mobile charge at its current
    // position, and the resultant with its weight. A fixed charge exactly at the mobile charge's
    // position contributes nothing. Does nothing without a mobile charge.
    void ComputeMobileForces();

    // ---- Their parts -------------------------------------------------------------------

    struct RetraceLine {
        std::uint64_t id;
        std::uint64_t generation;
        int seedX;
        int seedY;
        bool open; // the line was open when the job started
    };
    struct RetraceJob {
        std::uint64_t request = 0;
        CChargeSnapshots charges;
        std::vector<RetraceLine> lines;
    };

    // One pass of a charge's table over the visible block; direction +1 adds, -1 subtracts.
    // Caller holds the grid lock.
    void ApplyToGrid(CElectricCharge* charge, int direction);
    // Column i, rows lowest .. end - 1, summed afresh from the tables of the listed charges that
    // are in the grid, in list order, with directions and colours. Caller holds the grid lock.
    void SumColumn(int i, int lowest, int end);
    // The block becomes block, clamped to the grid, with its new nodes filled in.
    void ChangeVisibleBlock(CVisibleBlock block);
    // Zero field and potential over the visible block; caller holds the grid lock.
    void ClearVisibleBlock();
    // Worker jobs.
    void RetraceJobRun(std::uint64_t request);
    // Stops and joins every worker.
    void StopWorkers();
    // A new line seeded at the point (truncated), following the potential of charges at the
    // exact point, appended to m_equipotentials without any traced point yet.
    CEquipotentiel* AppendEquipotential(const CChargeSnapshots& charges, CFloatPoint point);
    // Ends a change of the scene: marks the document modified and tells the change target.
    void SceneChanged();
    // One step of the history open from its construction to its destruction: an operation's
    // first line. Inside a gesture or another step it only names a gesture not named yet
    // (gestureName, when given, instead of name).
    class StepScope {
    public:
        StepScope(CQuorvaneDoc& doc, const char* name, const char* gestureName = nullptr);
        ~StepScope();
        StepScope(const StepScope&) = delete;
        StepScope& operator=(const StepScope&) = delete;

    private:
        CQuorvaneDoc& m_doc;
        bool m_opened = false;
    };
    // The step or gesture being recorded.
    struct OpenStep {
        CSceneState before;
        std::string name; // empty: a gesture with no operation yet
        bool gesture = false;
        BOOL wasModified = FALSE;
        DisplaySettings display;
        // Saved while open (a save in the middle of a drag): the state the file holds.
        std::optional<CSceneState> saved;
    };
    CSceneState CaptureState();
    void RestoreState(const CSceneState& state);
    void OpenHistoryStep(const char* name, bool gesture);
    void CloseHistoryStep();
    // A new or opened scene: no step either way, and the state shown counts as saved.
    void ResetHistory();
    // The modified flag as the history has it.
    void FollowHistory();
    // Worker side: raises the repaint post, if any.
    void PostRepaint();
    // Appends a point to the trajectory and drops the oldest beyond kMaxTrajectoryPoints.
    void AppendTrajectoryPoint(CPoint point);

    DisplaySettings m_display;

    // ---- The model ---------------------------------------------------------------------

    CList<CElectricCharge*, CElectricCharge*> m_charges;      // creation order; owned
    CMobileCharge* m_mobileCharge = nullptr;                  // owned, or null
    CList<CEquipotentiel*, CEquipotentiel*> m_equipotentials; // creation order; owned
    // [i][j]: the node at (100 i, 100 j).
    CFieldNode* m_grid[kGridNodes][kGridNodes];
    CList<CPoint, CPoint> m_trajectory; // mobile charge's path, its newest kMaxTrajectoryPoints

    // Held while a line's traced points change and while the lines are drawn.
    mutable CCriticalSection m_traceLock;
    mutable CCriticalSection m_gridLock;
    // Written by the interface thread alone, once the nodes that join it are complete; read
    // whole by anyone.
    std::atomic<CVisibleBlock> m_visibleBlock;
    std::shared_ptr<IInvalidateTarget> m_changeTarget;
    std::uint64_t m_nextLineId = 1;

    std::mutex m_retraceMutex; // guards m_pendingRetrace
    std::unique_ptr<RetraceJob> m_pendingRetrace;
    std::unique_ptr<CEquipotentiel> m_scratchLine; // the retrace worker's trace buffer
    // Retrace worker only: the number of the first line that a job which gave way left
    // untraced; the next job starts there.
    std::uint64_t m_retraceResumeId = 0;
    std::function<void(std::uint64_t)> m_lineTracedHook;

    CSceneHistory m_history;
    std::optional<OpenStep> m_openStep;
    DisplaySettings m_savedDisplay; // the display of the state last saved
    // The trajectory as last captured: shared by every state taken while it does not change.
    std::shared_ptr<const std::vector<CPoint>> m_capturedTrajectory;

    std::mutex m_repaintMutex; // guards m_repaintPost
    std::shared_ptr<IInterfacePost> m_repaintPost;

    // Drawing scratch: the visible block's colours and directions copied under the grid lock.
    std::vector<COLORREF> m_drawColors;
    std::vector<double> m_drawPotentials; // only under another colour rule than the normal one
    std::vector<CFloatPoint> m_drawDirections;
    // The nodes' positions truncated to world units, taken in the same pass: the nodes lie
    // apart in memory, and the cells and the arrows would each read them again.
    std::vector<CPoint> m_drawPositions;

    // Declared last: constructed after, and stopped before, everything their jobs use.
    CCoalescingWorker m_rebuildWorker;
    CCoalescingWorker m_retraceWorker;
    // The retrace worker's second thread: walks the second branch of a line that was open while
    // the worker walks the first. Stopped after the worker.
    CHelperThread m_retraceHelper;
};
