// The document's scene as a file: what Save writes, what Open reads, what New leaves.
#include "model/CElectricCharge.h"
#include "model/CEquipotentiel.h"
#include "model/CMobileCharge.h"
#include "model/CQuorvaneDoc.h"
#include "model/CVisibleBlock.h"
#include "platform/core/CExceptions.h"

#include <mutex>
#include <ostream>

BOOL CQuorvaneDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument())
        return FALSE;
    ResetHistory();
    return TRUE;
}

void CQuorvaneDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        const std::string text = WriteSceneFile(SceneData());
        ar.OutStream()->write(text.data(), static_cast<std::streamsize>(text.size()));
        return;
    }
    CSceneError error;
    const std::optional<CSceneData> data = ReadSceneFile(ar.Bytes(), &error);
    if (!data)
        throw CArchiveException(error.Message());
    ApplyScene(*data);
    ResetHistory();
}

void CQuorvaneDoc::DeleteContents() {
    // Every charge goes: the grid is zeroed once, rather than each table subtracted in turn.
    if (!m_charges.IsEmpty()) {
        std::lock_guard<CCriticalSection> lock(m_gridLock);
        for (POSITION pos = m_charges.GetHeadPosition(); pos;)
            m_charges.GetNext(pos)->m_inGrid = false;
        ClearVisibleBlock();
    }
    while (!m_charges.IsEmpty())
        RemoveCharge(m_charges.GetHead());
    ClearEquipotentials();
    DeleteMobileCharge();
    RestartMobileWalk(); // empties the trajectory
    m_display = DisplaySettings();
}

CSceneData CQuorvaneDoc::SceneData() const {
    CSceneData data;
    for (POSITION pos = m_charges.GetHeadPosition(); pos;) {
        const CElectricCharge* c = m_charges.GetNext(pos);
        data.m_charges.push_back({c->m_position.x, c->m_position.y, c->m_sign, c->m_charge});
    }
    for (POSITION pos = m_equipotentials.GetHeadPosition(); pos;) {
        const CEquipotentiel* line = m_equipotentials.GetNext(pos);
        data.m_lines.push_back({line->m_seedX, line->m_seedY});
    }
    if (const CMobileCharge* mobile = m_mobileCharge)
        data.m_mobile = CSceneMobile{mobile->m_startPosition.x, mobile->m_startPosition.y,
                                     mobile->m_sign, mobile->m_charge, mobile->m_weight};
    data.m_display = m_display;
    return data;
}

void CQuorvaneDoc::ApplyScene(const CSceneData& data) {
    DeleteContents();
    // Every charge is listed with its table, then the grid is summed once, column by column, as
    // the rebuild sums it: the same values as adding the charges one by one onto a zero grid,
    // without refreshing every node once per charge.
    for (const CSceneCharge& c : data.m_charges) {
        auto* charge = new CElectricCharge(c.m_sign, CFloatPoint(c.m_x, c.m_y, 0.0), c.m_charge);
        std::lock_guard<CCriticalSection> lock(m_gridLock);
        m_charges.AddTail(charge);
        charge->m_inGrid = true;
    }
    if (!m_charges.IsEmpty()) {
        const CVisibleBlock block = VisibleBlock();
        for (int i = 0; i < block.columns; ++i) {
            std::lock_guard<CCriticalSection> lock(m_gridLock);
            SumColumn(i, block.LowestRow(), kGridNodes);
        }
    }
    // The lines are traced by the retrace worker, as after any change of the charges: the scene
    // is shown at once, and each line as soon as it is traced.
    const CChargeSnapshots charges = SnapshotCharges();
    for (const CSceneLine& line : data.m_lines)
        AppendEquipotential(charges, CFloatPoint(double(line.m_seedX), double(line.m_seedY), 0.0));
    if (!data.m_lines.empty())
        RetraceAllEquipotentials();
    if (data.m_mobile) {
        CMobileCharge* mobile = CreateMobileCharge();
        mobile->m_sign = data.m_mobile->m_sign;
        mobile->m_charge = data.m_mobile->m_charge;
        mobile->m_weight = data.m_mobile->m_weight;
        mobile->PlaceAt(CFloatPoint(data.m_mobile->m_x, data.m_mobile->m_y, 0.0));
        ComputeMobileForces();
    }
    m_display = data.m_display;
}
