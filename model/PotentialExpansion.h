// The sums over the charges that expand their potential around one point to third order, so that
// the potential a short offset d away is a polynomial in d: the tracer estimates the candidates
// of several steps from one pass over the charges instead of one pass per candidate.
//
// For a charge of signed strength K (9 q / kMetresPerWorldUnit, so K / r is its potential with r
// in world units) at distance R from the point, with a = 1 / R, u the unit vector from the
// charge to the point and w = -(u . d):
//
//     K / |r + d| = K (a + a^2 w + a^3 (3 w^2 - d.d) / 2 + a^4 (5 w^3 - 3 w d.d) / 2 + ...)
//                 = K (sum over n of a^(n+1) |d|^n P_n(w / |d|))
//
// (P_n the Legendre polynomials, |P_n| <= 1 on [-1, 1]), so stopping after n = 3 leaves at most
// |K| a h^4 / (1 - h), h = |d| a. Charges nearer than a given distance are left out of the sums
// and flagged, for the caller to add term by term. Any thread; no allocation.
#pragma once

#include <cstddef>
#include <cstdint>

// The charges, side by side and padded to a multiple of four with charges of no strength placed
// far away (1e200), and the point to expand around.
struct PotentialExpansionInput {
    const double* x; // charge positions, world units
    const double* y;
    const double* strength; // K, signed
    const double* absolute; // |K|
    std::size_t count;      // a multiple of four
    double pointX;
    double pointY;
    double nearSquared;      // charges with R^2 below this are left out and flagged
    std::int64_t* nearFlags; // count entries: nonzero for a charge left out
};

struct PotentialExpansionSums {
    double s0;                         // sum K a
    double s1x, s1y;                   // sum K a^2 u
    double s2, s2xx, s2xy, s2yy;       // sum K a^3, sum K a^3 u u
    double s3x, s3y;                   // sum K a^4 u
    double s3xxx, s3xxy, s3xyy, s3yyy; // sum K a^4 u u u
    double magnitude;                  // sum |K| a
    double remainder;                  // sum |K| a^5: times |d|^4, the bound on what is left out
};

// Fills sums over the charges that are not near the point; returns how many are near (flagged).
// Uses the widest vectors the processor has (checked once at run time); every variant gives sums
// within a few roundings of the exact ones.
int SumPotentialExpansion(const PotentialExpansionInput& input, PotentialExpansionSums& sums);
// The variant for any processor, whichever one SumPotentialExpansion uses here.
int SumPotentialExpansionPortable(const PotentialExpansionInput& input,
                                  PotentialExpansionSums& sums);
