// BuiltInCurve: the member-to-instance table.
#include "game/util/BuiltInCurve.h"

#include <array>
#include <string>

#include "engine/core/Log.h"
#include "game/util/EaseCurves.h"

namespace {

// Turns an EaseCurve value into its shared curve object by using the number as an index into a
// fixed table. GetCurve checks the range before indexing, and Evaluate builds on it, falling back
// to the unshaped x when there is no curve. The table is made on the first call, so it doesn't
// depend on the initialisation order of other files.
const std::array<const ICurve*, kEaseCurveCount>& Table() {
    // The order must follow the enumeration's numbers exactly, for example InOutBack at 22 comes
    // before InBack at 23. A swapped pair would compile and silently give the wrong curve, and a
    // missing entry would leave a null pointer at the end.
    static const std::array<const ICurve*, kEaseCurveCount> table = {
        &LinearCurve::Instance(),     &InSineCurve::Instance(),      &OutSineCurve::Instance(),
        &InOutSineCurve::Instance(),  &InQuadCurve::Instance(),      &OutQuadCurve::Instance(),
        &InOutQuadCurve::Instance(),  &InCubicCurve::Instance(),     &OutCubicCurve::Instance(),
        &InOutCubicCurve::Instance(), &InQuartCurve::Instance(),     &OutQuartCurve::Instance(),
        &InOutQuartCurve::Instance(), &InQuintCurve::Instance(),     &OutQuintCurve::Instance(),
        &InOutQuintCurve::Instance(), &InExpoCurve::Instance(),      &OutExpoCurve::Instance(),
        &InOutExpoCurve::Instance(),  &InCircCurve::Instance(),      &OutCircCurve::Instance(),
        &InOutCircCurve::Instance(),  &InOutBackCurve::Instance(),   &InBackCurve::Instance(),
        &OutBackCurve::Instance(),    &InBounceCurve::Instance(),    &OutBounceCurve::Instance(),
        &InOutBounceCurve::Instance(), &InElasticCurve::Instance(),  &OutElasticCurve::Instance(),
        &InOutElasticCurve::Instance(),
    };
    return table;
}

}  // namespace

const ICurve* BuiltInCurve::GetCurve(EaseCurve curveType) {
    const auto value = static_cast<std::int32_t>(curveType);
    // The test is made on the signed value, since -1 cast to size_t would become a huge index.
    if (value < 0 || value >= kEaseCurveCount) {
        eng::Log::Error("Invalid EaseCurve value (Parameter 'curveType'): " + std::to_string(value));
        return nullptr;
    }
    return Table()[static_cast<std::size_t>(value)];
}

float BuiltInCurve::Evaluate(EaseCurve curveType, float x) {
    const ICurve* curve = GetCurve(curveType);
    return curve != nullptr ? curve->Evaluate(x) : x;
}
