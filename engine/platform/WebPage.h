// The page the web build runs in. Its address's query gives the command line, its persistent
// folder (IndexedDB through the emscripten file system, mounted by web/pre.js before the game
// starts) holds the store, which is copied to IndexedDB after every frame whose commit wrote and
// when the page hides; values the game publishes are read by the page's script and the browser
// test. On the desktop there is no page: every call does nothing and Arguments() is empty.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AppLoop;

// Whether this build runs in a browser.
inline constexpr bool kRunsInBrowser =
#ifdef __EMSCRIPTEN__
    true;
#else
    false;
#endif

class WebPage {
public:
    // Where the page keeps what outlives a visit, and where its packed assets are.
    static constexpr const char* kDataDir = "/data";
    static constexpr const char* kAssetDir = "/assets";

    // The query of the page's address as command-line words: "?autoplay=1&json" gives
    // "--autoplay 1 --json". Percent escapes and '+' are decoded.
    static std::vector<std::string> Arguments();
    // Splits a query ("?a=1&b") the same way; for tests.
    static std::vector<std::string> ArgumentsOf(std::string_view query);

    // Hooks the store's sync into `loop` (after each frame whose commit wrote) and the page's
    // hiding (the store is saved, then synced).
    static void Attach(AppLoop& loop);
    // The first frame is drawn: the page hides its loading bar.
    static void Ready();
    // Sets Module.tbx[key] to the parsed `json` for the page's script and the browser test.
    static void Publish(std::string_view key, std::string_view json);
    // Module.tbx[key] as an integer (0 when unset or no number).
    static int ReadInt(std::string_view key);
};

}  // namespace eng
