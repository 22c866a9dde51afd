// The words in which a screen reader (and the status bar) tells what lies at a world point of the
// plane: where it is, as percent of the plane from the left and from the top; the object there,
// if any, found as the move tool finds it; the potential's sign and the colour band the map shows
// for it under the document's colour rule; and the field's direction, as one of eight compass
// directions (y up is north), and its strength in bands of one power of ten of volts per metre. For
// example "25 % desde la izquierda, 40 % desde arriba, carga positiva de 3 nC, potencial positivo
// fuerte, campo medio hacia el noreste". Interface thread (it reads the document's lists).
#pragma once

#include "model/HitReach.h"
#include "model/PotentialColor.h"
#include "platform/core/CPoint.h"

#include <string>

class CQuorvaneDoc;

// The object is looked for with the view's reach, as the move tool looks for it.
std::string DescribePoint(const CQuorvaneDoc& doc, CPoint world, HitReach reach = {});

// The parts of those words, each empty where there is nothing to say: where ("fuera del plano"
// outside it), the object, the potential ("sin cargas" without charges) and the field ("sin
// campo" without charges).
struct PointParts {
    std::string where;
    std::string object;
    std::string potential;
    std::string field;
};
PointParts DescribePointParts(const CQuorvaneDoc& doc, CPoint world, HitReach reach = {});
// The words for a point reached from another, when what lies there is known already (a carried
// object's step): where, always, then each of the other parts that is not as it was before (a
// part now empty is left out).
std::string DescribeChange(const PointParts& before, const PointParts& now);

// The band of a potential's colour on the map, by the shade the colour rule gives it: 0 white
// (up to 1 V either way, and a value that is not a number), 1 to 4 ever deeper red for positive
// potentials (each a quarter of the shade's range; under the normal rule from 1, about 2, 3.4
// and 5.8 V, the last up to saturation; under the logarithmic one from 1, about 5.5, 31 and
// 177 V), -1 to -4 blue for negative ones.
int PotentialBand(double potential, ColorScale scale = ColorScale::Normal);
// "potencial neutro", "potencial positivo débil" ... "potencial negativo muy fuerte".
std::string PotentialWords(double potential, ColorScale scale = ColorScale::Normal);
// The field (volts per metre, y up) as "campo <fuerza> hacia el <dirección>": the strength
// "muy débil" below 1 V/m, "débil", "medio", "fuerte" from 1, 10, 100 V/m, "muy fuerte" from
// 1000 V/m; "campo nulo" for a zero field, "campo indefinido" for one that is not finite.
std::string FieldWords(double ex, double ey);
