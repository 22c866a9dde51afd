/*
 * Turns the counts and flags of a SceneCounts into one Spanish sentence, its parts joined by
 * commas. Count words the three tallies, then DescribeScene adds the mobile charge's state and
 * capitalises the result.
 */
#include "view/SceneDescription.h"

namespace {

std::string Count(int n, const char* one, const char* many) {
    // A negative count reads as none, just like zero.
    if (n <= 0)
        return std::string("ninguna ") + one;
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

std::string DescribeScene(const SceneCounts& counts) {
    std::string text =
        Count(counts.positiveCharges, "carga positiva", "cargas positivas") + ", " +
        Count(counts.negativeCharges, "carga negativa", "cargas negativas") + ", " +
        Count(counts.equipotentialLines, "línea equipotencial", "líneas equipotenciales") + ", ";
    // Tested first, so animating has no effect without a mobile charge.
    if (!counts.mobileCharge)
        text += "sin carga móvil";
    else if (counts.animating)
        text += "carga móvil en movimiento";
    else
        text += "carga móvil detenida";
    // A sentence: its first letter is a capital ("Ninguna ...").
    if (text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}
