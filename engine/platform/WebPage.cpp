/*
 * Connects the game to the browser page around it. The address query becomes command-line words,
 * values pass through Module.tbx, and the page's script is asked to copy the store out. That
 * request comes from a hook at the end of a frame, which compares commit counts to skip frames
 * that wrote nothing, and from the exported function for a hiding page. Outside a browser only the
 * query splitting does any work.
 */
#include "engine/platform/WebPage.h"

#include <cstddef>
#include <string>

#include "engine/core/AppLoop.h"
#include "engine/store/Store.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Counts UTF-8 bytes without the terminator, so the buffer for the copy needs one more.
EM_JS(int, tbx_query_length, (), { return lengthBytesUTF8(window.location.search || ""); });
EM_JS(void, tbx_query_copy, (char* out, int size), { stringToUTF8(window.location.search || "", out, size); });
EM_JS(void, tbx_sync_store, (), { if (Module.tbxSync) Module.tbxSync(); });
EM_JS(void, tbx_page_ready, (), { if (Module.tbxReady) Module.tbxReady(); });
// JSON.parse throws on malformed text, so the caller must pass valid JSON.
EM_JS(void, tbx_publish, (const char* key, const char* json), {
    Module.tbx = Module.tbx || {};
    Module.tbx[UTF8ToString(key)] = JSON.parse(UTF8ToString(json));
});
// The "| 0" turns a missing value into 0 and cuts fractions: 3.7 reads as 3.
EM_JS(int, tbx_read_int, (const char* key), {
    const value = Module.tbx && Module.tbx[UTF8ToString(key)];
    return value | 0;
});
#endif

namespace eng {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A broken escape stays as it is: "100%" comes out unchanged. "%2B" gives 2 * 16 + 11 = 43, a plus
// sign, and the index then skips both digits so it is not read again as a space.
std::string Decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

#ifdef __EMSCRIPTEN__
std::size_t lastSyncedCommits = 0;

void SyncStore() { tbx_sync_store(); }
#endif

}  // namespace

// Splits before decoding, so an escaped '&' or '=' stays inside its word. Only the first '='
// divides: "a=1=2" gives "--a" and "1=2", "a=" gives "--a" and an empty word, and "a" gives "--a"
// alone.
std::vector<std::string> WebPage::ArgumentsOf(std::string_view query) {
    std::vector<std::string> words;
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (pair.empty()) continue;
        const std::size_t eq = pair.find('=');
        words.push_back("--" + Decode(pair.substr(0, eq)));
        if (eq != std::string_view::npos) words.push_back(Decode(pair.substr(eq + 1)));
    }
    return words;
}

#ifdef __EMSCRIPTEN__

std::vector<std::string> WebPage::Arguments() {
    const int length = tbx_query_length();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    tbx_query_copy(text.data(), length + 1);
    // Drops the terminator that the copy wrote into the extra byte.
    text.resize(static_cast<std::size_t>(length));
    return ArgumentsOf(text);
}

void WebPage::Attach(AppLoop& loop) {
    // After the store's commit (order 1000): a frame whose commit wrote is copied out at once.
    loop.Hook(FramePhase::EndOfFrame, "page store sync", [] {
        if (!Store::HasMain()) return;
        const std::size_t commits = Store::Main().CommitCount();
        if (commits == lastSyncedCommits) return;
        // Remembered so that the following frames stay idle until the count changes again.
        lastSyncedCommits = commits;
        SyncStore();
    }, 1001);
}

void WebPage::Ready() {
    tbx_page_ready();
}

void WebPage::Publish(std::string_view key, std::string_view json) {
    // A string_view need not end in a zero byte, which the script's string reader relies on; these
    // copies supply it and live through the call.
    const std::string k(key), j(json);
    tbx_publish(k.c_str(), j.c_str());
}

int WebPage::ReadInt(std::string_view key) {
    const std::string k(key);
    return tbx_read_int(k.c_str());
}

#else

std::vector<std::string> WebPage::Arguments() { return {}; }
void WebPage::Attach(AppLoop&) {}
void WebPage::Ready() {}
void WebPage::Publish(std::string_view, std::string_view) {}
int WebPage::ReadInt(std::string_view) { return 0; }

#endif

}  // namespace eng

#ifdef __EMSCRIPTEN__
// The page hides (another tab, the phone's home screen, a closing tab): what is pending is
// committed and copied out now, as the page may never run again.
extern "C" EMSCRIPTEN_KEEPALIVE void tbx_page_hidden() {
    // Saves before the sync so that the copy includes what was pending. The synced count is not
    // updated here, so a page that comes back may sync once more.
    if (eng::Store::HasMain()) eng::Store::Main().Save();
    eng::SyncStore();
}
#endif
