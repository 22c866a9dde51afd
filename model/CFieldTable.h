// CFieldTable: a fixed charge's field table, its contribution at every one of the 101 x 101 grid
// nodes, held in one block of memory. The block holds the 101 columns one after the other; a
// column (the nodes (100 i, 100 j), j = 0..100) is four runs of 101 doubles: potentials, field x,
// field y and magnitudes, indexed by j. The grid rebuild reads the first three runs of a column
// straight through.
// A field's z component and an entry's direction are always zero and the node position follows
// from the indices, so none of them is stored.
//
// table[i][j] gives the entry as a CFieldContribution value (*table[i][j], table[i][j]->m_field),
// for reading; the charge writes the planes directly. An empty table (before Allocate or after
// Free) has no entries to read.
#pragma once

#include "model/CFieldContribution.h"
#include "model/PlaneGeometry.h"

#include <cstddef>
#include <memory>

class CFieldTable {
public:
    static constexpr std::size_t kEntries = std::size_t(kGridNodes) * kGridNodes;

    // One entry, copied out of the planes.
    class Entry {
    public:
        Entry(const CFieldTable& table, int i, int j);
        CFieldContribution operator*() const { return m_value; }
        const CFieldContribution* operator->() const { return &m_value; }

    private:
        CFieldContribution m_value;
    };
    class Column {
    public:
        Column(const CFieldTable& table, int i) : m_table(table), m_i(i) {}
        Entry operator[](int j) const { return Entry(m_table, m_i, j); }

    private:
        const CFieldTable& m_table;
        int m_i;
    };

    // Allocates the block (values zero) if the table is empty. Throws std::bad_alloc.
    void Allocate();
    // Frees the block; the table is empty afterwards.
    void Free() { m_block.reset(); }
    bool IsEmpty() const { return !m_block; }

    Column operator[](int i) const { return Column(*this, i); }

    // Column i's runs, indexed by the row j.
    double* Potentials(int i) const { return m_block.get() + std::size_t(i) * kColumnDoubles; }
    double* FieldsX(int i) const { return Potentials(i) + kGridNodes; }
    double* FieldsY(int i) const { return Potentials(i) + 2 * kGridNodes; }
    double* Magnitudes(int i) const { return Potentials(i) + 3 * kGridNodes; }

    static constexpr std::size_t kColumnDoubles = 4 * std::size_t(kGridNodes);

    // Bytes of the block while allocated.
    static constexpr std::size_t kBytes = 4 * kEntries * sizeof(double);

private:
    std::unique_ptr<double[]> m_block;
};
