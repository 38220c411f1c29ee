/*
 * Turns command-line arguments into RunOptions fields and supplies the help text. Parse walks the
 * arguments once, passing sizes and numbers through two strict helpers that accept a text only if
 * all of it is used, and checks rules between options after the loop. The first problem ends
 * parsing with a message.
 */
#include "engine/RunOptions.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

// Splits at the first 'x' and writes *out only on success. "1280x720" gives 1280 and 720.
bool ParseSize(const std::string& text, Size* out) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0;
    int h = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto r1 = std::from_chars(begin, begin + x, w);
    auto r2 = std::from_chars(begin + x + 1, end, h);
    // Each number must end exactly where its part ends: "1280x" fails because the second part is
    // empty, and "10x20x30" because the second number stops at the next 'x'.
    if (r1.ec != std::errc() || r1.ptr != begin + x || r2.ec != std::errc() || r2.ptr != end) {
        return false;
    }
    // from_chars reads a minus sign into an int, so negative values get this far and are refused
    // here together with zero.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    *out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

// The whole text must be a number that fits T: "60fps" leaves characters over, and "-1" is no
// match for an unsigned T.
template <class T>
bool ParseNumber(const std::string& text, T* out) {
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, *out);
    return r.ec == std::errc() && r.ptr == end;
}

}  // namespace

// The defaults quoted here repeat the member initialisers in RunOptions.h (1280x720, 60, 30), so
// change both together.
const char* RunOptions::Usage() {
    return "usage: sidestrike [options]\n"
           "  --window WxH           window size in pixels (default 1280x720)\n"
           "  --fullscreen           start fullscreen\n"
           "  --assets DIR           packaged assets (default: assets next to the executable, "
           "else\n"
           "                         ../share/sidestrike/assets from it)\n"
           "  --data-dir DIR         where saved files live (default: $XDG_DATA_HOME/sidestrike\n"
           "                         or ~/.local/share/sidestrike)\n"
           "  --log FILE             also write the debug log to FILE\n"
           "  --seed S               fix the game's random generator\n"
           "  --offscreen            run without a window (needs --frames)\n"
           "  --frames N             offscreen: run exactly N display frames\n"
           "  --fps F                offscreen: fixed step of 1/F seconds (default 60)\n"
           "  --size WxH             offscreen: surface size (default 1280x720)\n"
           "  --screenshot-dir DIR   offscreen: write PNG screenshots into DIR\n"
           "  --screenshot-every K   offscreen: every K frames (default 30; 0: last only)\n"
           "  --input FILE           offscreen: touch script (FRAME PHASE ID X Y per line)\n"
           "  --version              show the game's version\n"
           "  --help                 show this text\n";
}

// Fields are written as options are met: a repeated option keeps its last value, and a failure
// leaves the earlier ones applied. --help and --version only set flags, so a bad option after them
// still fails.
bool RunOptions::Parse(const std::vector<std::string>& args, std::string* error) {
    auto fail = [error](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the option's value and steps i past it, so the loop never
        // reads it as an option, even if it starts with dashes. arg was bound before the step and
        // still names the option in messages.
        auto value = [&](std::string* out) {
            if (i + 1 >= args.size()) return false;
            *out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            showHelp = true;
        } else if (arg == "--version") {
            showVersion = true;
        } else if (arg == "--fullscreen") {
            fullscreen = true;
        } else if (arg == "--offscreen") {
            offscreen = true;
        } else if (arg == "--window" || arg == "--size") {
            Size s;
            if (!value(&v) || !ParseSize(v, &s)) return fail(arg + " needs WxH, e.g. 1280x720");
            (arg == "--window" ? windowSize : size) = s;
        } else if (arg == "--frames") {
            // Zero is refused because the checks after the loop read frames == 0 as "not given".
            if (!value(&v) || !ParseNumber(v, &frames) || frames == 0) {
                return fail("--frames needs a positive count");
            }
        } else if (arg == "--fps") {
            // from_chars also accepts "inf" and "nan" for a float; isfinite keeps them out of the
            // step of 1 / fps.
            if (!value(&v) || !ParseNumber(v, &fps) || !std::isfinite(fps) || fps <= 0 ||
                fps > 1000) {
                return fail("--fps needs a number of frames per second (0 < F <= 1000)");
            }
        } else if (arg == "--screenshot-every") {
            if (!value(&v) || !ParseNumber(v, &screenshotEvery)) {
                return fail("--screenshot-every needs a frame count");
            }
        } else if (arg == "--seed") {
            // Parsed into a local so that the optional is filled only by a valid number; seed 0
            // thus differs from no seed.
            uint32_t s = 0;
            if (!value(&v) || !ParseNumber(v, &s)) return fail("--seed needs an unsigned number");
            seed = s;
        } else if (arg == "--screenshot-dir") {
            if (!value(&screenshotDir)) return fail("--screenshot-dir needs a directory");
        } else if (arg == "--input") {
            if (!value(&inputFile)) return fail("--input needs a file");
        } else if (arg == "--assets") {
            if (!value(&assetsDir)) return fail("--assets needs a directory");
        } else if (arg == "--data-dir") {
            if (!value(&dataDir)) return fail("--data-dir needs a directory");
        } else if (arg == "--log") {
            if (!value(&logFile)) return fail("--log needs a file");
        } else {
            return fail("unknown option " + arg);
        }
    }
    // Checked after the loop because --offscreen and --frames may come in either order.
    if (offscreen && frames == 0) return fail("--offscreen needs --frames N");
    // A window runs until the player closes it; a frame count there would be silently ignored.
    if (!offscreen && frames != 0) return fail("--frames needs --offscreen");
    return true;
}

}  // namespace engine
