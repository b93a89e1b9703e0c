// Column choice per language code and the key fallback of the text look-up.
#include "game/util/RefLanguage.h"

#include "game/util/LanguageMgr.h"

void RefLanguage::LoadByLine(const CellMap& cells, int lineNumber) {
    RefBase::LoadByLine(cells, lineNumber);
    Key = GetString("Key");
    CN = GetString("CN");
    DE = GetString("DE");
    ES = GetString("ES");
    FR = GetString("FR");
    ID = GetString("ID");
    IT = GetString("IT");
    JA = GetString("JA");
    KO = GetString("KO");
    PT = GetString("PT");
    RU = GetString("RU");
    TH = GetString("TH");
    TR = GetString("TR");
    VI = GetString("VI");
    ZH_TW = GetString("ZH_TW");
}

const std::string& RefLanguage::TextFor(std::int32_t language) const {
    static constexpr struct {
        std::int32_t code;
        std::string RefLanguage::*column;
    } kColumns[] = {
        {40, &RefLanguage::CN}, {41, &RefLanguage::ZH_TW}, {15, &RefLanguage::DE},
        {34, &RefLanguage::ES}, {14, &RefLanguage::FR},    {20, &RefLanguage::ID},
        {21, &RefLanguage::IT}, {22, &RefLanguage::JA},    {23, &RefLanguage::KO},
        {28, &RefLanguage::PT}, {30, &RefLanguage::RU},    {36, &RefLanguage::TH},
        {37, &RefLanguage::TR}, {39, &RefLanguage::VI},
    };
    for (const auto& entry : kColumns) {
        if (entry.code == language) return this->*entry.column;
    }
    return Key;
}

std::string RefLanguage::GetValue(std::string_view key) {
    if (key.empty()) return {};
    const std::shared_ptr<RefLanguage> row = cacheMap.Find(key);
    if (!row) return std::string(key);
    const std::string& cell = row->TextFor(LanguageMgr::Instance().CurLang());
    if (cell.empty()) return std::string(key);
    std::string text;
    text.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += cell[i];
        }
    }
    return text;
}

std::string RefLanguage::GetValueParam(std::string_view key, const std::vector<std::string>& args) {
    std::string text = GetValue(key);
    return args.empty() ? text : Format(text, args);
}

std::string RefLanguage::Format(std::string_view text, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '{') {
            const std::size_t close = text.find('}', i + 1);
            if (close != std::string_view::npos && close > i + 1) {
                std::size_t index = 0;
                const char* first = text.data() + i + 1;
                const char* last = text.data() + close;
                const auto [ptr, ec] = std::from_chars(first, last, index);
                if (ec == std::errc{} && ptr == last && index < args.size()) {
                    out += args[index];
                    i = close + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}
