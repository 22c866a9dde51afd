/*
 * Routes each call for the sums to one compiled variant of the same kernel, AVX2 with FMA or
 * portable, picked at run time.
 */
#include "model/PotentialExpansion.h"

#include "model/PotentialExpansionKernel.h"

#if QUORVANE_USE_SSE2 && defined(__x86_64__) && defined(__GNUC__)
// Compiled with AVX2 and FMA in a file of its own; called only where the processor has both.
int SumPotentialExpansionAvx2(const PotentialExpansionInput& input, PotentialExpansionSums& sums);
#endif

namespace {

using SumFunction = int (*)(const PotentialExpansionInput&, PotentialExpansionSums&);

SumFunction ChooseSumFunction() {
#if QUORVANE_USE_SSE2 && defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    // Both are required: the kernel behind that function is compiled with both instruction sets
    // enabled.
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
        return SumPotentialExpansionAvx2;
#endif
    return SumPotentialExpansionPortable;
}

} // namespace

int SumPotentialExpansionPortable(const PotentialExpansionInput& input,
                                  PotentialExpansionSums& sums) {
    return SumPotentialExpansionKernel(input, sums);
}

int SumPotentialExpansion(const PotentialExpansionInput& input, PotentialExpansionSums& sums) {
    // Initialised once, on the first call, even when several threads arrive together; later calls
    // reuse the choice.
    static const SumFunction sum = ChooseSumFunction();
    return sum(input, sums);
}
