// Command-line parsing for the game.
#include "AppOptions.h"

#include <charconv>
#include <cstdio>

namespace {

// True only when the whole text is a decimal integer that fits: "12x", "" and " 5" all fail.
// Callers test the result before they look at out, which "12x" would have set to 12.
bool ParseInt(const std::string& s, long long& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool ParseFloat(const std::string& s, float& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

// This text is separate from Parse, so an option added there has to be added here too. A line
// starting with "..." continues the option above it.
const char* AppOptions::Usage() {
    return "usage: tamblerox [options]\n"
           "  --demo                 show the demo scene instead of the game\n"
           "  --autoplay N           play N levels with the rules bot through the touch road\n"
           "  --json                 ... and print the report as one JSON object\n"
           "  --touch-coach          ... in the browser, through touches the page makes\n"
           "  --monkey N             N random touches with invariant checks (--seed S picks them)\n"
           "  --headless             no window; the null renderer\n"
           "  --size WxH             window size in points (default 540x960)\n"
           "  --fullscreen           fill the screen\n"
           "  --mute                 no sound (the audio device is not opened)\n"
           "  --screenshot FILE      write the frame as PNG and quit\n"
           "  --at-frame N           ... at frame N (default 3)\n"
           "  --at-time S            ... at the first frame at or after S seconds\n"
           "  --frames N             quit after N frames\n"
           "  --stats                print frame time and draw counts once a second\n"
           "  --trace-start N        print where the start-up's time goes, through frame N\n"
           "  --assets DIR           the assets folder\n"
           "  --data-dir DIR         the player's data folder\n"
           "  --cache-dir DIR        where compiled shaders are kept between runs\n"
           "  --seed N               seed the random generator\n"
           "  --ads local|none|fail  rewarded advertisements: the game's own sponsor card (default),\n"
           "                         none ever ready, or every show failing\n";
}

// Reads the arguments from left to right and stops at the first bad one. The program name must
// already be removed, or it would be refused as an unknown option. Nothing resets out: options not
// given keep the values the caller passed in, a repeated option takes its last value, and after a
// failure out holds whatever was read before it.
bool AppOptions::Parse(const std::vector<std::string>& args, AppOptions& out, std::string* error) {
    // Returns false so that each check can report and leave in one statement; a null error just
    // drops the message.
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i onto it, so the loop's own step passes it. With
        // "--seed 7" at i = 0, v becomes "7", i becomes 1, and the loop goes on at 2. At the end
        // of the list it returns false and leaves i and v alone.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--demo") out.demo = true;
        else if (a == "--headless") out.headless = true;
        else if (a == "--fullscreen") out.fullscreen = true;
        else if (a == "--mute") out.mute = true;
        else if (a == "--stats") out.stats = true;
        else if (a == "--json") out.json = true;
        else if (a == "--touch-coach") out.touchCoach = true;
        else if (a == "--autoplay") {
            long long n = 0;
            // Read as long long and checked against the range before the cast, so a count too
            // large for an int is refused instead of wrapped. The order of the tests matters, as n
            // is set only after value and ParseInt succeed. The lower limit of 1 keeps 0 free to
            // mean that autoplay is off.
            if (!value(v) || !ParseInt(v, n) || n < 1 || n > 100000) return fail("--autoplay needs a level count, 1..100000");
            out.autoplay = int(n);
        }
        else if (a == "--monkey") {
            long long n = 0;
            if (!value(v) || !ParseInt(v, n) || n < 1 || n > 100000000) return fail("--monkey needs a touch count, 1..100000000");
            out.monkey = int(n);
        }
        else if (a == "--trace-start") {
            long long n = 0;
            if (!value(v) || !ParseInt(v, n) || n < 1 || n > 10000) return fail("--trace-start needs a frame count, 1..10000");
            out.traceStart = int(n);
        }
        else if (a == "--help" || a == "-h") out.help = true;
        else if (a == "--size") {
            if (!value(v)) return fail("--size needs WxH");
            // Splits at the first x, so "800x600" gives 800 and 600, while "800x600x2" leaves
            // "600x2" for the height and fails.
            const auto x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 64 ||
                h < 64 || w > 16384 || h > 16384)
                return fail("--size " + v + ": expected WxH, each 64..16384, like 540x960");
            out.size = {int(w), int(h)};
        } else if (a == "--screenshot") {
            // An empty name is refused because an empty screenshot field means that none was asked
            // for.
            if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
            out.screenshot = v;
        } else if (a == "--at-frame") {
            long long n = 0;
            if (!value(v) || !ParseInt(v, n) || n < 1 || n > 1000000) return fail("--at-frame needs a frame number >= 1");
            out.atFrame = int(n);
        } else if (a == "--at-time") {
            float s = 0;
            // Zero is a valid time here, unlike for --at-frame, so the unset value is -1 and later
            // checks test atTime >= 0.
            if (!value(v) || !ParseFloat(v, s) || s < 0 || s > 36000) return fail("--at-time needs seconds >= 0");
            out.atTime = s;
        } else if (a == "--frames") {
            long long n = 0;
            if (!value(v) || !ParseInt(v, n) || n < 1) return fail("--frames needs a count >= 1");
            out.frames = int(n);
        } else if (a == "--assets") {
            if (!value(v)) return fail("--assets needs a folder");
            out.assets = v;
        } else if (a == "--data-dir") {
            if (!value(v)) return fail("--data-dir needs a folder");
            out.dataDir = v;
        } else if (a == "--cache-dir") {
            if (!value(v)) return fail("--cache-dir needs a folder");
            out.cacheDir = v;
        } else if (a == "--ads") {
            if (!value(v)) return fail("--ads needs local, none or fail");
            const auto kind = VeskGames::ParseAdProviderKind(v);
            if (!kind) return fail("--ads " + v + ": expected local, none or fail");
            out.ads = *kind;
        } else if (a == "--seed") {
            long long n = 0;
            // Parsed as a signed number so that "-1" is refused with this message, which limits
            // seeds to the range of long long. The field is optional, so --seed 0 differs from
            // giving no seed.
            if (!value(v) || !ParseInt(v, n) || n < 0) return fail("--seed needs a number >= 0");
            out.seed = static_cast<unsigned long long>(n);
        } else {
            return fail("unknown option " + a);
        }
    }
    // Combinations are checked after the loop, when every option has been read, so their order on
    // the command line does not matter: "--json --autoplay 3" and "--autoplay 3 --json" both pass.
    if (out.json && out.autoplay == 0) return fail("--json goes with --autoplay N");
    if (out.touchCoach && out.autoplay == 0) return fail("--touch-coach goes with --autoplay N");
    if (out.demo && out.autoplay > 0) return fail("--demo and --autoplay exclude each other");
    if (out.monkey > 0 && (out.demo || out.autoplay > 0)) return fail("--monkey goes without --demo and --autoplay");
    // Each side is compared with its own unset value: atFrame starts at -1 and is at least 1 when
    // given, atTime starts at -1 and may be 0.
    if (out.atFrame > 0 && out.atTime >= 0) return fail("--at-frame and --at-time exclude each other");
    if ((out.atFrame > 0 || out.atTime >= 0) && out.screenshot.empty())
        return fail("--at-frame and --at-time need --screenshot FILE");
    return true;
}
