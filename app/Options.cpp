/*
 * Turns the command line into an Options value and loads the input script it names. ParseOptions
 * goes through the arguments once from left to right, taking an option's value from the argument
 * after it, and stops at the first mistake with a message for the caller to show. LoadOptionScript
 * works on the finished options afterwards, so a script that cannot be read is found separately
 * from a bad argument.
 */
#include "app/Options.h"

#include <charconv>

#include <fmt/format.h>

namespace {
// The whole text must be one number: "12x" stops at the x and is refused, and so are an empty
// text, a leading plus or space and a number too large for long long. `out` may be overwritten
// even when the range check fails, so use it only after true.
bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= min && out <= max;
}
}  // namespace

// The options are listed by hand, so a change to those ParseOptions accepts needs one here too.
const char* UsageText() {
    return "usage: camper [--headless] [--scene NAME] [--script FILE] [--frames N] [--data-dir DIR]\n"
           "              [--seed N] [--screenshot FILE]\n"
           "  Plays in a window where a display is available, otherwise headless.\n"
           "  --headless         no window; plain lines on standard output\n"
           "  --scene NAME       start in that scene\n"
           "  --script FILE      play the start scene with the scripted input in FILE (see\n"
           "                     docs/input-scripts.md); the run lasts as long as the script\n"
           "                     unless --frames says otherwise\n"
           "  --frames N         stop after N frames\n"
           "  --data-dir DIR     the persistent data folder (as PERSISTENT_DATA_DIR); without\n"
           "                     either, a headless run writes into a folder of its own\n"
           "  --seed N           the random seed\n"
           "  --screenshot FILE  play the scene in a hidden window for a few frames and write the last\n"
           "                     one to FILE as PNG (needs no display)\n";
}

// A repeated option replaces the earlier one: "--frames 5 --frames 9" leaves 9. Asking for help
// does not end the parsing, so a mistake after it is still an error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            // Moves the loop's index on, so the value is not read as an option next. `a` was bound
            // before that and still names the option in messages.
            return &args[++i];
        };
        // A folder or file that must be named, not left empty.
        auto path = [&](const char* what, std::string& into) {
            // A missing value gets its message from `value`, an empty one from the next line, in
            // the same words.
            const std::string* v = value(what);
            if (v && v->empty()) error = a + " needs " + what;
            if (!v || v->empty()) return false;
            into = *v;
            return true;
        };
        long long n = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--scene") {
            const std::string* v = value("a scene name");
            if (!v) return std::nullopt;
            o.scene = *v;
        } else if (a == "--frames") {
            const std::string* v = value("a number of frames");
            if (!v) return std::nullopt;
            // The upper limit fits in an int, so the cast below loses nothing.
            if (!ParseInt(*v, 0, 100000000, n)) {
                error = "--frames takes a whole number from 0, not '" + *v + "'";
                return std::nullopt;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--data-dir") {
            if (!path("a folder", o.dataDir)) return std::nullopt;
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            if (!v) return std::nullopt;
            // The limit is the largest uint32_t; parsing into long long lets it through and still
            // sees a negative number as one.
            if (!ParseInt(*v, 0, 4294967295LL, n)) {
                error = "--seed takes a whole number from 0 to 4294967295, not '" + *v + "'";
                return std::nullopt;
            }
            o.seed = static_cast<uint32_t>(n);
        } else if (a == "--script") {
            if (!path("a file", o.script)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!path("a file", o.screenshot)) return std::nullopt;
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    // Checked after the loop, so the order of the two options does not matter.
    if (o.headless && !o.screenshot.empty()) {
        error = "--screenshot draws in a window and cannot be combined with --headless";
        return std::nullopt;
    }
    return o;
}

bool LoadOptionScript(const Options& options, std::optional<engine::InputScript>& script, std::ostream& err) {
    // Cleared first, so no earlier script survives. No script is a success too: look at `script`,
    // not just at the result, to know whether there is one.
    script.reset();
    if (options.script.empty()) return true;
    std::string error;
    script = engine::InputScript::Load(options.script, error);
    if (!script) err << fmt::format("camper: the script '{}' cannot be played: {}\n", options.script, error);
    return script.has_value();
}
