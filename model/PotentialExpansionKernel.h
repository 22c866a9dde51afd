// The loop behind SumPotentialExpansion, included by each file that compiles it for one kind of
// processor (plain x86-64, or with AVX2 and FMA). It includes nothing that defines an inline
// function shared with the rest of the program, so no instruction of a wider variant can end up
// in code that runs on a processor without it.
#pragma once

#include "model/ArithmeticPaths.h"
#include "model/PotentialExpansion.h"

#if QUORVANE_USE_SSE2
#include <immintrin.h>
#endif

typedef double ExpansionLanes __attribute__((vector_size(32)));

// The processor's float estimate of 1 / sqrt(v) for each lane, within 1.5 * 2^-12 relatively
// (both the x86 manuals bound it so); on other processors the exact value.
// (Through references: a wide vector passed by value would change the calling convention.)
static inline void RoughInverseRoot(const ExpansionLanes& v, ExpansionLanes& root) {
#if QUORVANE_USE_SSE2
    typedef float Floats __attribute__((vector_size(16)));
    const Floats narrow = __builtin_convertvector(v, Floats);
    const Floats estimate = (Floats)_mm_rsqrt_ps((__m128)narrow);
    root = __builtin_convertvector(estimate, ExpansionLanes);
#else
    for (int lane = 0; lane < 4; ++lane)
        root[lane] = 1.0 / __builtin_sqrt(v[lane]);
#endif
}

static inline int SumPotentialExpansionKernel(const PotentialExpansionInput& in,
                                              PotentialExpansionSums& out) {
    // Four charges side by side: the compiler maps the four lanes onto whatever registers the
    // file is compiled for.
    typedef ExpansionLanes Lanes;
    typedef long long Mask __attribute__((vector_size(32)));
    const Lanes px = {in.pointX, in.pointX, in.pointX, in.pointX};
    const Lanes py = {in.pointY, in.pointY, in.pointY, in.pointY};
    const Lanes nearSquared = {in.nearSquared, in.nearSquared, in.nearSquared, in.nearSquared};
    const Lanes half = {0.5, 0.5, 0.5, 0.5};
    const Lanes threeHalves = {1.5, 1.5, 1.5, 1.5};
    const Lanes floatLimit = {1e30, 1e30, 1e30, 1e30};
    Lanes s0 = {}, s1x = {}, s1y = {}, s2 = {}, s2xx = {}, s2xy = {}, s2yy = {};
    Lanes s3x = {}, s3y = {}, s3xxx = {}, s3xxy = {}, s3xyy = {}, s3yyy = {};
    Lanes magnitude = {}, remainder = {};
    Mask anyNear = {};
    for (std::size_t c = 0; c < in.count; c += 4) {
        Lanes qx, qy, k, absK;
        __builtin_memcpy(&qx, in.x + c, sizeof qx);
        __builtin_memcpy(&qy, in.y + c, sizeof qy);
        __builtin_memcpy(&k, in.strength + c, sizeof k);
        __builtin_memcpy(&absK, in.absolute + c, sizeof absK);
        const Lanes rx = px - qx;
        const Lanes ry = py - qy;
        const Lanes r2 = rx * rx + ry * ry;
        // A near charge, or one so far that its square distance leaves the float range, is
        // left to the caller.
        const Mask near = (r2 < nearSquared) | (r2 > floatLimit);
        // 1 / sqrt(r2): the processor's float estimate (relative error at most 1.5 * 2^-12) and
        // two Newton steps in double, each squaring the error and multiplying it by 1.5, leave
        // the relative error of a within 1e-13.
        Lanes a;
        RoughInverseRoot(r2, a);
        const Lanes halfR2 = half * r2;
        a = a * (threeHalves - halfR2 * a * a);
        a = a * (threeHalves - halfR2 * a * a);
        // A near charge (possibly on the point, where a is infinite) adds nothing here.
        a = (Lanes)((Mask)a & ~near);
        const Lanes a2 = a * a;
        const Lanes ux = rx * a;
        const Lanes uy = ry * a;
        const Lanes ka = k * a;
        const Lanes ka2 = ka * a;
        const Lanes ka3 = ka2 * a;
        const Lanes ka4 = ka2 * a2;
        const Lanes uxx = ux * ux, uxy = ux * uy, uyy = uy * uy;
        s0 += ka;
        s1x += ka2 * ux;
        s1y += ka2 * uy;
        s2 += ka3;
        s2xx += ka3 * uxx;
        s2xy += ka3 * uxy;
        s2yy += ka3 * uyy;
        const Lanes ka4x = ka4 * ux, ka4y = ka4 * uy;
        s3x += ka4x;
        s3y += ka4y;
        s3xxx += ka4x * uxx;
        s3xxy += ka4x * uxy;
        s3xyy += ka4y * uxy;
        s3yyy += ka4y * uyy;
        const Lanes absKa = absK * a;
        magnitude += absKa;
        remainder += absKa * (a2 * a2);
        __builtin_memcpy(in.nearFlags + c, &near, sizeof near);
        anyNear |= near;
    }
    auto total = [](const Lanes& v) { return (v[0] + v[1]) + (v[2] + v[3]); };
    out.s0 = total(s0);
    out.s1x = total(s1x);
    out.s1y = total(s1y);
    out.s2 = total(s2);
    out.s2xx = total(s2xx);
    out.s2xy = total(s2xy);
    out.s2yy = total(s2yy);
    out.s3x = total(s3x);
    out.s3y = total(s3y);
    out.s3xxx = total(s3xxx);
    out.s3xxy = total(s3xxy);
    out.s3xyy = total(s3xyy);
    out.s3yyy = total(s3yyy);
    out.magnitude = total(magnitude);
    out.remainder = total(remainder);
    if ((anyNear[0] | anyNear[1] | anyNear[2] | anyNear[3]) == 0)
        return 0;
    int nearCount = 0;
    for (std::size_t c = 0; c < in.count; ++c)
        nearCount += in.nearFlags[c] != 0 ? 1 : 0;
    return nearCount;
}
