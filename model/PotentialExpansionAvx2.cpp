// SumPotentialExpansion's loop compiled for processors with AVX2 and FMA (this file alone is
// built with -mavx2 -mfma); PotentialExpansion.cpp calls it only after checking the processor.
#include "model/PotentialExpansionKernel.h"

int SumPotentialExpansionAvx2(const PotentialExpansionInput& input, PotentialExpansionSums& sums);

int SumPotentialExpansionAvx2(const PotentialExpansionInput& input, PotentialExpansionSums& sums) {
    return SumPotentialExpansionKernel(input, sums);
}
