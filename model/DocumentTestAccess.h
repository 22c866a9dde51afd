// DocumentTestAccess: the tests' and benchmarks' way into a document, past its public face. The
// document's public operations each do a whole change of the scene; a test that checks one step
// on its own (a table added to the grid, one rebuild, one retrace, the forces alone) and a
// benchmark that measures one reach the named steps through here, and write the data a case is
// set up with (the mobile charge's values, a trajectory of chosen points). The program never
// includes this header: everything it does to a document goes through the operations.
//
// Threads: as the steps themselves (CQuorvaneDoc.h and docs/DESIGN.md, "Threads"): the interface
// thread's, the data written only while the workers are idle.
#pragma once

#include "model/CQuorvaneDoc.h"

struct DocumentTestAccess {
    // ---- Fixed charges and the grid -------------------------------------------------------

    static void AddCharge(CQuorvaneDoc& doc, CElectricCharge* charge) { doc.AddCharge(charge); }
    static void AddToGrid(CQuorvaneDoc& doc, CElectricCharge* charge) { doc.AddToGrid(charge); }
    static void SubtractFromGrid(CQuorvaneDoc& doc, CElectricCharge* charge) {
        doc.SubtractFromGrid(charge);
    }
    static void RecomputeFieldTable(CQuorvaneDoc& doc, CElectricCharge* charge) {
        doc.RecomputeFieldTable(charge);
    }
    static void RemoveCharge(CQuorvaneDoc& doc, CElectricCharge* charge) {
        doc.RemoveCharge(charge);
    }
    static void RequestGridRecompute(CQuorvaneDoc& doc) { doc.RequestGridRecompute(); }
    static BOOL RecomputeGrid(CQuorvaneDoc& doc, std::uint64_t request) {
        return doc.RecomputeGrid(request);
    }

    // ---- Equipotential lines --------------------------------------------------------------

    static CEquipotentiel* CreateEquipotential(CQuorvaneDoc& doc, CFloatPoint point) {
        return doc.CreateEquipotential(point);
    }
    static void RetraceEquipotential(CQuorvaneDoc& doc, CEquipotentiel* line) {
        doc.RetraceEquipotential(line);
    }
    static void RetraceAllEquipotentials(CQuorvaneDoc& doc) { doc.RetraceAllEquipotentials(); }
    static void RemoveEquipotential(CQuorvaneDoc& doc, CEquipotentiel* line) {
        doc.RemoveEquipotential(line);
    }
    static void ClearEquipotentials(CQuorvaneDoc& doc) { doc.ClearEquipotentials(); }
    // The lock a retrace publishes each line under: a test holds it to keep the worker from
    // publishing.
    static CCriticalSection& TraceLock(CQuorvaneDoc& doc) { return doc.m_traceLock; }

    // ---- Mobile charge ------------------------------------------------------------------

    static CMobileCharge* CreateMobileCharge(CQuorvaneDoc& doc) { return doc.CreateMobileCharge(); }
    static void DeleteMobileCharge(CQuorvaneDoc& doc) { doc.DeleteMobileCharge(); }
    static void ComputeMobileForces(CQuorvaneDoc& doc) { doc.ComputeMobileForces(); }
    // The mobile charge for writing its values, or null.
    static CMobileCharge* MobileCharge(CQuorvaneDoc& doc) { return doc.m_mobileCharge; }
    // The trajectory for writing chosen points.
    static CList<CPoint, CPoint>& Trajectory(CQuorvaneDoc& doc) { return doc.m_trajectory; }
};
