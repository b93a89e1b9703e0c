// Look-up of the shared curve instance of an EaseCurve member.
#pragma once

#include "game/util/EaseCurve.h"

class BuiltInCurve {
public:
    // The curve of a member. A value outside the enumeration is refused: it logs the error
    // "Invalid EaseCurve value (Parameter 'curveType')" with the value, and returns nullptr.
    static const ICurve* GetCurve(EaseCurve curveType);

    // GetCurve(curveType)->Evaluate(x); a refused value logs as above and shapes nothing
    // (returns x), so an animation still reaches its end.
    static float Evaluate(EaseCurve curveType, float x);
};
