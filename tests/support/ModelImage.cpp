/*
 * Turns a document into a list of named byte strings and compares two such lists. CaptureModel
 * writes the parts in a fixed order: charges, grid, lines, mobile charge, trajectory, display.
 * ModelImageDifference walks two lists in step and so relies on that order. The fields go through
 * Bytes one after another with no separators, and a model field takes part in the comparison only
 * if it is written here.
 */
#include "ModelImage.h"

#include "model/CElectricCharge.h"
#include "model/CEquipotentiel.h"
#include "model/CFieldNode.h"
#include "model/CMobileCharge.h"
#include "model/CQuorvaneDoc.h"
#include "model/CVisibleBlock.h"

#include <cstring>
#include <type_traits>

namespace {

class Bytes {
public:
    // Copies the object's own bytes, so the type must be trivially copyable, and padding would be
    // copied too. For the two point types the non-template overloads below win and write member by
    // member.
    template <class T> Bytes& operator<<(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        m_text.append(raw, sizeof(T));
        return *this;
    }
    Bytes& operator<<(const CFloatPoint& p) { return *this << p.x << p.y << p.z; }
    Bytes& operator<<(const CPoint& p) { return *this << p.x << p.y; }
    void Append(const double* values, std::size_t count) {
        m_text.append(reinterpret_cast<const char*>(values), count * sizeof(double));
    }
    std::string Take() { return std::move(m_text); }

private:
    std::string m_text;
};

} // namespace

ModelImage CaptureModel(const CQuorvaneDoc& doc) {
    const CVisibleBlock block = doc.VisibleBlock();
    ModelImage image;
    int index = 0;
    for (POSITION pos = doc.Charges().GetHeadPosition(); pos; ++index) {
        const CElectricCharge* c = doc.Charges().GetNext(pos);
        Bytes b;
        b << c->m_sign << c->m_charge << c->m_position << c->m_tableSign << c->m_inGrid
          << c->m_table.IsEmpty();
        // The emptiness flag is already written, so a charge without a table still differs from
        // one that has a table.
        if (!c->m_table.IsEmpty())
            for (int i = 0; i < block.columns; ++i) {
                // The pointers are moved up to the lowest visible row and rows doubles are copied
                // from there: with low 3 and rows 5, entries 3 to 7.
                const int low = block.LowestRow(), rows = block.rows;
                b.Append(c->m_table.Potentials(i) + low, std::size_t(rows));
                b.Append(c->m_table.FieldsX(i) + low, std::size_t(rows));
                b.Append(c->m_table.FieldsY(i) + low, std::size_t(rows));
                b.Append(c->m_table.Magnitudes(i) + low, std::size_t(rows));
            }
        image.emplace_back("charge " + std::to_string(index), b.Take());
    }
    Bytes grid;
    for (int i = 0; i < block.columns; ++i)
        for (int j = block.LowestRow(); j < kGridNodes; ++j) {
            const CFieldNode& n = doc.Node(i, j);
            grid << n.m_potential << n.m_field << n.m_direction << n.m_color << n.m_magnitude;
        }
    image.emplace_back("grid", grid.Take());
    index = 0;
    for (POSITION pos = doc.Equipotentials().GetHeadPosition(); pos; ++index) {
        const CEquipotentiel* line = doc.Equipotentials().GetNext(pos);
        Bytes b;
        b << line->m_seedX << line->m_seedY << line->m_potential << line->m_open << line->m_count
          << line->m_reverseCount;
        // Both counts stand before the points, so three points forward and one back cannot give
        // the same bytes as two and two.
        for (int k = 0; k < line->m_count; ++k)
            b << line->m_points[k];
        for (int k = 0; k < line->m_reverseCount; ++k)
            b << line->m_reversePoints[k];
        image.emplace_back("line " + std::to_string(index), b.Take());
    }
    Bytes mobile;
    // Without a mobile charge the part is still added, with no bytes, so the parts after it keep
    // their places.
    if (const CMobileCharge* m = doc.MobileCharge())
        mobile << m->m_radius << m->m_sign << m->m_charge << m->m_startPosition << m->m_position
               << m->m_weight << m->m_electricForce << m->m_resultantForce;
    image.emplace_back("mobile charge", mobile.Take());
    Bytes trajectory;
    for (POSITION pos = doc.Trajectory().GetHeadPosition(); pos;)
        trajectory << doc.Trajectory().GetNext(pos);
    image.emplace_back("trajectory", trajectory.Take());
    Bytes display;
    const DisplaySettings& d = doc.GetDisplay();
    display << d.showVoltage << d.showField << d.showEquipotentials << d.showControlPoints
            << d.showForces << d.showGridLines << d.animationPeriod;
    image.emplace_back("display", display.Take());
    return image;
}

std::string ModelImageDifference(const ModelImage& expected, const ModelImage& actual) {
    for (std::size_t k = 0; k < expected.size() && k < actual.size(); ++k) {
        if (expected[k].first != actual[k].first)
            return "expected " + expected[k].first + ", found " + actual[k].first;
        if (expected[k].second != actual[k].second)
            return expected[k].first + " differs";
    }
    // Reached only when the shorter list matches the start of the longer one.
    if (expected.size() != actual.size())
        return std::to_string(expected.size()) + " parts expected, " +
               std::to_string(actual.size()) + " found";
    return {};
}
