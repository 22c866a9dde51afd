// Which arithmetic the model's hot loops take. QUORVANE_USE_SSE2 is 1 where they use SSE2 (the
// compiler targets it and the build has not asked for the plain loops with the CMake option
// QUORVANE_PLAIN_ARITHMETIC), 0 where they take the plain loops. Both give the same results bit
// for bit; the plain build's tests check it against results recorded from the SSE2 build.
#pragma once

#if defined(__SSE2__) && !defined(QUORVANE_PLAIN_ARITHMETIC)
#define QUORVANE_USE_SSE2 1
#else
#define QUORVANE_USE_SSE2 0
#endif
