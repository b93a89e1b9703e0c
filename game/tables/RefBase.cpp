// Typed getters of RefBase; messages go straight to the engine log, as the loader's do.
#include "game/tables/RefBase.h"

#include "game/tables/RefText.h"

// Copies one row's cells into the shared `lineValue` slot and turns them into typed values on
// request. A table's LoadByLine has to call this version before its getters, since they find cells
// only through that slot and take the row number in their messages from `line`. A missing or
// unreadable cell gives a default value, so the remaining fields of the row are still read.
void RefBase::LoadByLine(const CellMap& cells, int lineNumber) {
    lineValue = cells;
    line = lineNumber;
}

// The pointer leads into `lineValue`, so it holds only until the slot is refilled or ClearData
// empties it; the getters use it at once and return values.
const std::string* RefBase::Cell(std::string_view field) const {
    if (!lineValue) return nullptr;
    const auto it = lineValue->find(field);
    return it == lineValue->end() ? nullptr : &it->second;
}

std::string RefBase::FieldErrorMessage(std::string_view typeName, int line, std::string_view field,
                                       std::string_view cell) {
    std::string text = "表\"";
    text.append(typeName)
        .append("\"：第")
        .append(std::to_string(line))
        .append("行第")
        .append(field);
    text.append("列数据填写错误: ").append(cell);
    return text;
}

std::string RefBase::EnumErrorMessage(std::string_view field, std::string_view enumName,
                                      std::string_view cell) {
    std::string text = "字段名";
    text.append(field).append(":填写错误 ").append(enumName).append("枚举不存在").append(cell);
    text.append("这个值, 将返回一个默认值");
    return text;
}

void RefBase::LogFieldError(std::string_view field, std::string_view cell) const {
    eng::Log::Error(FieldErrorMessage(RefTypeName(), line, field, cell));
}

void RefBase::LogEnumError(std::string_view field, std::string_view enumName,
                           std::string_view cell) {
    eng::Log::Error(EnumErrorMessage(field, enumName, cell));
}

int RefBase::GetInt(std::string_view field) const {
    const std::string* cell = Cell(field);
    if (cell == nullptr) {
        LogFieldError(field, "");
        return 0;
    }
    const std::optional<std::int32_t> value = RefText::ParseInt32(*cell);
    // A cell such as "abc" gives 0 and is kept here untrimmed without a log line, while a blank
    // cell gives 0 and leaves no entry.
    if (!value && !RefText::Trim(*cell).empty()) badCells.push_back({std::string(field), *cell});
    return value.value_or(0);
}

float RefBase::GetFloat(std::string_view field) const {
    const std::string* cell = Cell(field);
    if (cell == nullptr) {
        LogFieldError(field, "");
        return 0.0f;
    }
    const std::optional<float> value = RefText::ParseFloat(*cell);
    if (!value && !RefText::Trim(*cell).empty()) badCells.push_back({std::string(field), *cell});
    return value.value_or(0.0f);
}

bool RefBase::GetBool(std::string_view field) const {
    const std::string* cell = Cell(field);
    if (cell == nullptr) {
        LogFieldError(field, "");
        return false;
    }
    const std::string_view text = RefText::Trim(*cell);
    if (text.empty()) return false;
    if (RefText::EqualsIgnoreCase(text, "true")) return true;
    // The text is neither blank nor "true" here, so "1" logs the error and still reads as false;
    // unlike the number getters, this adds nothing to badCells.
    if (!RefText::EqualsIgnoreCase(text, "false")) LogFieldError(field, *cell);
    return false;
}

std::string RefBase::GetString(std::string_view field) const {
    const std::string* cell = Cell(field);
    if (cell == nullptr) {
        LogFieldError(field, "");
        return {};
    }
    return std::string(RefText::Trim(*cell));
}
