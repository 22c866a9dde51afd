#include "model/CElectricCharge.h"

#include "model/ArithmeticPaths.h"
#include "model/Truncate.h"
#include "platform/core/CDC.h"

#include <algorithm>
#include <cmath>

#if QUORVANE_USE_SSE2
#include <emmintrin.h>
#endif

CFieldTable::Entry::Entry(const CFieldTable& table, int i, int j) {
    m_value.m_magnitude = table.Magnitudes(i)[j];
    m_value.m_potential = table.Potentials(i)[j];
    m_value.m_position = CFloatPoint(double(i * kNodeSpacing), double(j * kNodeSpacing), 0.0);
    m_value.m_field = CFloatPoint(table.FieldsX(i)[j], table.FieldsY(i)[j], 0.0);
}

void CFieldTable::Allocate() {
    if (!m_block)
        m_block = std::make_unique<double[]>(4 * kEntries);
}

CElectricCharge::CElectricCharge(ChargeSign sign, CFloatPoint position, double charge)
    : m_sign(sign), m_charge(charge), m_position(position), m_tableSign(sign) {
    BuildFieldTable();
}

CElectricCharge::~CElectricCharge() {
    FreeFieldTable();
}

namespace {

// The charge's values that every entry of a pass uses.
struct EntryInputs {
    bool positive; // the vector runs from the charge to the node (else from the node)
    double px;     // charge position, world units
    double py;
    double k; // 9 q, volt metres
};

// One entry, for the node (nx, ny). The distance is taken in metres. A node exactly under the
// charge has no defined field: it gets zero field and zero potential, so adding and subtracting
// the entry stay exact inverses and nothing infinite or NaN reaches the grid. The field is the
// distance vector given the length of the magnitude, a zero component staying zero.
void ComputeEntry(const EntryInputs& in, double nx, double ny, double& potential, double& fieldX,
                  double& fieldY, double& magnitude) {
    double fx = (in.positive ? nx - in.px : in.px - nx) * kMetresPerWorldUnit;
    double fy = (in.positive ? ny - in.py : in.py - ny) * kMetresPerWorldUnit;
    const double r2 = fx * fx + fy * fy;
    const double r = std::sqrt(r2);
    const double m = in.k / r2;
    const double v = in.k / r;
    if (!(r2 > 0.0) || !std::isfinite(m) || !std::isfinite(v)) {
        potential = magnitude = fieldX = fieldY = 0.0;
        return;
    }
    magnitude = m;
    potential = v;
    if (r == 0.0 || !std::isfinite(r)) {
        fieldX = fieldY = 0.0;
        return;
    }
    const double f = m / r;
    fieldX = fx == 0.0 ? 0.0 : fx * f;
    fieldY = fy == 0.0 ? 0.0 : fy * f;
}

} // namespace

// The same operations as ComputeEntry, two rows at a time where the instruction set has them:
// SSE2's square root, division and products round exactly as the scalar ones. A pair in which
// anything is zero, infinite or NaN is recomputed by ComputeEntry.
void CElectricCharge::ComputeColumn(int i, int lowest, int end) {
    const EntryInputs in{m_sign == ChargeSign::Positive, m_position.x, m_position.y,
                         kVoltMetresPerNanocoulomb * m_charge};
    double* const potential = m_table.Potentials(i);
    double* const fieldX = m_table.FieldsX(i);
    double* const fieldY = m_table.FieldsY(i);
    double* const magnitude = m_table.Magnitudes(i);
    const double nx = double(i * kNodeSpacing);
    int j = lowest;
#if QUORVANE_USE_SSE2
    const __m128d scale = _mm_set1_pd(kMetresPerWorldUnit);
    const __m128d k = _mm_set1_pd(in.k);
    const __m128d zero = _mm_setzero_pd();
    const __m128d infinity = _mm_set1_pd(HUGE_VAL);
    const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL));
    const __m128d x = _mm_set1_pd(nx - in.px);
    const __m128d xNegative = _mm_set1_pd(in.px - nx);
    const __m128d fx = _mm_mul_pd(in.positive ? x : xNegative, scale);
    auto finite = [&](__m128d v) { return _mm_cmplt_pd(_mm_and_pd(v, absMask), infinity); };
    for (; j + 1 < end; j += 2) {
        const __m128d ny = _mm_set_pd(double((j + 1) * kNodeSpacing), double(j * kNodeSpacing));
        const __m128d py = _mm_set1_pd(in.py);
        const __m128d fy = _mm_mul_pd(in.positive ? _mm_sub_pd(ny, py) : _mm_sub_pd(py, ny), scale);
        const __m128d r2 = _mm_add_pd(_mm_mul_pd(fx, fx), _mm_mul_pd(fy, fy));
        const __m128d r = _mm_sqrt_pd(r2);
        const __m128d m = _mm_div_pd(k, r2);
        const __m128d v = _mm_div_pd(k, r);
        const __m128d f = _mm_div_pd(m, r);
        // r2 > 0 and m, v, r and f finite: then fx * f is 0 exactly where fx is 0.
        const __m128d ok = _mm_and_pd(_mm_and_pd(_mm_cmpgt_pd(r2, zero), finite(m)),
                                      _mm_and_pd(_mm_and_pd(finite(v), finite(r)), finite(f)));
        if (_mm_movemask_pd(ok) != 3) {
            for (int row = j; row <= j + 1; ++row)
                ComputeEntry(in, nx, double(row * kNodeSpacing), potential[row], fieldX[row],
                             fieldY[row], magnitude[row]);
            continue;
        }
        _mm_storeu_pd(potential + j, v);
        _mm_storeu_pd(magnitude + j, m);
        _mm_storeu_pd(fieldX + j, _mm_mul_pd(fx, f));
        _mm_storeu_pd(fieldY + j, _mm_mul_pd(fy, f));
    }
#endif
    for (; j < end; ++j)
        ComputeEntry(in, nx, double(j * kNodeSpacing), potential[j], fieldX[j], fieldY[j],
                     magnitude[j]);
}

void CElectricCharge::BuildFieldTable() {
    m_table.Allocate();
    for (int i = 0; i < kGridNodes; ++i)
        ComputeColumn(i, 0, kGridNodes);
    m_tableSign = m_sign;
}

void CElectricCharge::RecomputeFieldTable(CVisibleBlock block) {
    if (!m_table.IsEmpty()) {
        for (int i = 0; i < block.columns; ++i)
            ComputeColumn(i, block.LowestRow(), kGridNodes);
    }
    m_tableSign = m_sign;
}

void CElectricCharge::RecomputeTableRows(int i, int lowest, int end) {
    if (!m_table.IsEmpty() && i >= 0 && i < kGridNodes)
        ComputeColumn(i, std::max(lowest, 0), std::min(end, kGridNodes));
}

void CElectricCharge::FreeFieldTable() {
    m_table.Free();
}

int CElectricCharge::ChargeRadius() const {
    return TruncateToInt(m_charge * kRadiusPerNanocoulomb);
}

void CElectricCharge::DrawCharge(CDC* dc) const {
    if (m_sign != ChargeSign::Positive && m_sign != ChargeSign::Negative)
        return;
    int r = ChargeRadius();
    int x = TruncateToInt(m_position.x);
    int y = TruncateToInt(m_position.y);
    int h = r / 2;
    dc->SelectStockObject(BLACK_PEN);
    dc->SelectObject(CBrush(m_sign == ChargeSign::Positive ? RGB(255, 0, 0) : RGB(0, 0, 255)));
    dc->Ellipse(x - r, y + r, x + r, y - r);

    // The white sign: a geometric pen 16 units wide with square ends.
    LOGBRUSH white{BS_SOLID, RGB(255, 255, 255), 0};
    dc->SelectObject(CPen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE, 16, &white));
    dc->MoveTo(x - h, y);
    dc->LineTo(x + h + 1, y);
    if (m_sign == ChargeSign::Positive) {
        dc->MoveTo(x, y + h);
        dc->LineTo(x, y - h - 1);
    }
}
