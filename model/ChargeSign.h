// ChargeSign: the sign of a fixed or a mobile charge, wherever one is kept or chosen (the model,
// the view's charge tool, the properties dialog). The enumerators carry the model's sign codes,
// 1 and 2: a sign kept as bytes (the model's image in the tests) or drawn as a code at random
// (the randomized runs) keeps its value. The scene file writes a sign as "+" or "-".
#pragma once

enum class ChargeSign {
    Positive = 1,
    Negative = 2,
};
