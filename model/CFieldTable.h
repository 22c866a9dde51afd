// CFieldTable: a fixed charge's field table, its contribution at every one of the 101 x 101 grid
// nodes, held in one block of memory. The block has four planes of 101 x 101 doubles (potential,
// field x, field y, magnitude), each in column order: the entry of node (100 i, 100 j) is at
// index i * 101 + j. The grid rebuild reads a column of the first three planes straight through.
// A field's z component and an entry's direction are always zero and the node position follows
// from the indices, so none of them is stored.
//
// table[i][j] gives the entry as a CFieldContribution value (*table[i][j], table[i][j]->m_field),
// for reading; the charge writes the planes directly. An empty table (before Allocate or after
// Free) has no entries to read.
#pragma once

#include "model/CFieldContribution.h"
#include "model/GridGlobals.h"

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

    static constexpr std::size_t Index(int i, int j) {
        return std::size_t(i) * kGridNodes + std::size_t(j);
    }
    double* Potentials() const { return m_block.get(); }
    double* FieldsX() const { return m_block.get() + kEntries; }
    double* FieldsY() const { return m_block.get() + 2 * kEntries; }
    double* Magnitudes() const { return m_block.get() + 3 * kEntries; }

    // Bytes of the block while allocated.
    static constexpr std::size_t kBytes = 4 * kEntries * sizeof(double);

private:
    std::unique_ptr<double[]> m_block;
};
