// The physical constants of the model. Every computation of fields, potentials and forces takes
// them from here, and so do the tests that check those computations independently. A charge's
// sign is model/ChargeSign.h.
#pragma once

// Coulomb's constant for charges in nanocoulombs and distances in metres: 9e9 N m^2 / C^2 times
// 1e-9 C / nC, in volt metres per nanocoulomb. A charge of q nC gives 9 q / r volts and a field
// of 9 q / r^2 volts per metre at r metres.
inline constexpr double kVoltMetresPerNanocoulomb = 9.0;

// Length of one world unit, in metres (the world square is 10000 units, 10 m, on a side).
inline constexpr double kMetresPerWorldUnit = 0.001;

// An equipotential line's next point must have a potential within this many volts of the
// line's potential, strictly; without such a candidate the line ends.
inline constexpr double kTracingWindowVolts = 1000.0;

// Scale of the electric force on the mobile charge: q_fixed q_mobile / r^2 (nanocoulombs, metres)
// times this gives the force in the units of the mobile charge's weight (grams).
inline constexpr double kForceScale = 1000.0;
