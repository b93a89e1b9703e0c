// The curve classes, one per EaseCurve member, each a stateless Singleton. The formulas are the
// widely published easing equations; constants are the single-precision values the game uses.
#pragma once

#include "game/core/Singleton.h"
#include "game/util/EaseCurve.h"

// Leaves out the final semicolon, so each use supplies it. A name declared through this also needs
// its own Evaluate definition in EaseCurves.cpp, or the program will not link once the class is
// used.
#define TBX_DECLARE_CURVE(Name)                                     \
    class Name final : public ICurve, public Singleton<Name> {      \
    public:                                                         \
        Name() = default;                                           \
        float Evaluate(float x) const override;                     \
    }

TBX_DECLARE_CURVE(LinearCurve);
TBX_DECLARE_CURVE(InSineCurve);
TBX_DECLARE_CURVE(OutSineCurve);
TBX_DECLARE_CURVE(InOutSineCurve);
TBX_DECLARE_CURVE(InQuadCurve);
TBX_DECLARE_CURVE(OutQuadCurve);
TBX_DECLARE_CURVE(InOutQuadCurve);
TBX_DECLARE_CURVE(InCubicCurve);
TBX_DECLARE_CURVE(OutCubicCurve);
TBX_DECLARE_CURVE(InOutCubicCurve);
TBX_DECLARE_CURVE(InQuartCurve);
TBX_DECLARE_CURVE(OutQuartCurve);
TBX_DECLARE_CURVE(InOutQuartCurve);
TBX_DECLARE_CURVE(InQuintCurve);
TBX_DECLARE_CURVE(OutQuintCurve);
TBX_DECLARE_CURVE(InOutQuintCurve);
TBX_DECLARE_CURVE(InExpoCurve);
TBX_DECLARE_CURVE(OutExpoCurve);
TBX_DECLARE_CURVE(InOutExpoCurve);
// The circle curves take a square root, so x has to be kept in 0..1 before calling them.
TBX_DECLARE_CURVE(InCircCurve);
TBX_DECLARE_CURVE(OutCircCurve);
TBX_DECLARE_CURVE(InOutCircCurve);
// The back and elastic curves leave 0..1 on the way even for x inside it, so a caller that needs a
// bounded value, such as an alpha, must clamp the result.
TBX_DECLARE_CURVE(InBackCurve);
TBX_DECLARE_CURVE(OutBackCurve);
TBX_DECLARE_CURVE(InOutBackCurve);
TBX_DECLARE_CURVE(InElasticCurve);
TBX_DECLARE_CURVE(OutElasticCurve);
TBX_DECLARE_CURVE(InOutElasticCurve);
TBX_DECLARE_CURVE(InBounceCurve);
TBX_DECLARE_CURVE(OutBounceCurve);
TBX_DECLARE_CURVE(InOutBounceCurve);

#undef TBX_DECLARE_CURVE
