// The line's walk allocates nothing per step: a trace asks the heap for the same few blocks
// (the arrays of its table of the charges, made once per trace) whether it stores a hundred
// points or thousands. Every allocation of
// this test program is counted while a trace runs on the counting thread.
#include "model/CChargeSnapshot.h"
#include "model/CEquipotentiel.h"
#include "model/EquipotentialTracing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

thread_local bool t_counting = false;
thread_local long t_allocations = 0;

} // namespace

void* operator new(std::size_t size) {
    if (t_counting)
        ++t_allocations;
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

namespace {

CChargeSnapshot Charge(ChargeSign sign, double nanoCoulombs, double x, double y) {
    CChargeSnapshot c;
    c.m_sign = sign;
    c.m_charge = nanoCoulombs;
    c.m_position = CFloatPoint(x, y);
    return c;
}

TEST(TraceAllocationTest, NoAllocationPerStep) {
    CChargeSnapshots twenty;
    for (int k = 0; k < 20; ++k)
        twenty.push_back(Charge(k % 2 ? ChargeSign::Negative : ChargeSign::Positive, 1 + k % 5,
                                600 + 450 * k, 900 + (k * 3779) % 8200));
    const CChargeSnapshots one{Charge(ChargeSign::Positive, 2, 5000, 5000)};
    const struct {
        const char* name;
        const CChargeSnapshots& charges;
        double x, y;
    } cases[] = {
        {"a small closed circle", one, 5000, 5300},
        {"a large closed circle", one, 5000, 9500},
        {"open lines among twenty charges", twenty, 5000, 5000},
        {"open lines among twenty charges", twenty, 1234, 8765},
    };
    long least = -1, most = -1;
    int shortest = CEquipotentiel::kMaxPoints * 2, longest = 0;
    for (const auto& c : cases) {
        CEquipotentiel line(int(c.x), int(c.y), PotentialAt(c.charges, CFloatPoint(c.x, c.y)));
        t_allocations = 0;
        t_counting = true;
        TraceEquipotential(c.charges, line, CFloatPoint(c.x, c.y));
        t_counting = false;
        const int points = line.m_count + line.m_reverseCount;
        EXPECT_LE(t_allocations, 8) << c.name << ", " << points << " points";
        shortest = std::min(shortest, points);
        longest = std::max(longest, points);
        least = least < 0 ? t_allocations : std::min(least, t_allocations);
        most = std::max(most, t_allocations);
    }
    EXPECT_EQ(least, most) << "the number of blocks depends on the line";
    EXPECT_GT(longest, 10 * shortest) << "the cases must differ in length";
}

} // namespace
