// The conversion error, logged under the utility's own class name.
#include "game/progress/StorageEnumData.h"

#include "game/core/LogTool.h"

void StorageEnumData::LogConversionError(const std::string& text) const {
    LogTool::ErrLog(*this, "枚举转换发送错误 stringValue:" + text);
}
