/*
 * Reads a text script of timed input steps and plays it into Input and TouchControls. Parse goes
 * line by line: ParseLine cuts off comment and label, Tokenize splits the rest, ParseLength takes
 * the first token and ParseInput the others, and the first fault ends the parse. The player
 * expects one NextFrame call per frame; it applies a step on the step's first frame, keeps it
 * until StepOver says it is done, and releases its input after the last. FrameCount asks the same
 * StepOver, so its total fits a run at that fixed frame time.
 */
#include "engine/Input/InputScript.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/Files/AtomicFile.h"
#include "engine/Input/Input.h"
#include "engine/Input/TouchControls.h"
#include "engine/Input/TypedText.h"

namespace engine {
namespace {

constexpr int MAX_FRAMES = 10'000'000;
constexpr float MAX_SECONDS = 100'000.0f;

constexpr std::string_view POINTER = "Pointer";
constexpr std::string_view SCROLL = "Scroll";
constexpr std::string_view TEXT = "Text";

// The right button comes before the middle one in this numbering. ReleaseAll walks the same table,
// so a button added here is also let go at the end.
constexpr std::array<std::pair<std::string_view, MouseButton>, 3> MOUSE_BUTTONS = {{
    {"Mouse0", MouseButton::Left},
    {"Mouse1", MouseButton::Right},
    {"Mouse2", MouseButton::Middle},
}};

std::optional<MouseButton> MouseButtonNamed(std::string_view name) {
    for (const auto& [buttonName, button] : MOUSE_BUTTONS)
        if (buttonName == name) return button;
    return std::nullopt;
}

bool IsMouseButtonName(const std::string& name) { return MouseButtonNamed(name).has_value(); }

// What a script can press: the touch-control keys, then the mouse buttons.
const std::vector<std::string_view>& PressableNames() {
    // Built on the first call and kept. Apply sets the keys of this list and no others, so a name
    // has to be in it to be pressed by a script.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out = TouchControls::KeyNames();
        for (const auto& entry : MOUSE_BUTTONS) out.push_back(entry.first);
        return out;
    }();
    return names;
}

// '\r' counts as blank because Parse splits on '\n' alone; a file with Windows line ends would
// otherwise keep a '\r' at the end of each line.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// A name with a space needs quotes to be read back by Tokenize as one name.
std::string Quoted(std::string_view name) {
    return name.find(' ') == std::string_view::npos ? std::string(name) : fmt::format("\"{}\"", name);
}

std::string Joined(const std::vector<std::string_view>& names) {
    std::string out;
    for (std::string_view n : names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

bool ParseFloat(std::string_view text, float& out) {
    // std::from_chars takes no leading '+', so it is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole text must be used up, which refuses "1.5x". The finite check is needed because
    // from_chars also accepts "inf" and "nan".
    return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(out);
}

// "x,y", both finite.
bool ParsePair(std::string_view text, glm::vec2& out) {
    // Splits at the first comma, so "1,2,3" fails: "2,3" is left for y and is not one number.
    const size_t comma = text.find(',');
    return comma != std::string_view::npos && ParseFloat(text.substr(0, comma), out.x) &&
           ParseFloat(text.substr(comma + 1), out.y);
}

// One name of a line, with what follows it: "=value", "!" or nothing.
struct Token {
    std::string name;
    char mark = 0;  // '=', '!' or 0
    std::string value;
};

// Reads what stands in the quotes opening at `i` and moves `i` past them; false (with `error`) when they
// are not closed.
bool ReadQuoted(std::string_view text, size_t& i, std::string& out, std::string& error) {
    // The next quote always closes; there is no escape, so quoted text cannot hold a quote itself.
    const size_t close = text.find('"', i + 1);
    if (close == std::string_view::npos) {
        error = "a quote is not closed";
        return false;
    }
    out = text.substr(i + 1, close - i - 1);
    i = close + 1;
    return true;
}

// Splits what a line holds before its label; false (with `error`) on an unclosed quote.
bool Tokenize(std::string_view text, std::vector<Token>& tokens, std::string& error) {
    size_t i = 0;
    while (true) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= text.size()) return true;
        Token token;
        if (text[i] == '"') {
            if (!ReadQuoted(text, i, token.name, error)) return false;
        } else {
            const size_t start = i;
            // An unquoted name ends at a blank, '=' or '!'. "Horizontal=-1" becomes the name
            // "Horizontal", the mark '=' and the value "-1".
            while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '=' && text[i] != '!')
                ++i;
            token.name = text.substr(start, i - start);
        }
        if (i < text.size() && (text[i] == '=' || text[i] == '!')) {
            token.mark = text[i++];
            if (token.mark == '=' && i < text.size() && text[i] == '"') {
                // A value in quotes may hold spaces.
                if (!ReadQuoted(text, i, token.value, error)) return false;
                // A blank or the end must follow the closing quote, so Text="a"b is refused
                // instead of being read as two tokens.
                if (i < text.size() && text[i] != ' ' && text[i] != '\t') {
                    error =
                        fmt::format("'{}=\"{}\"' runs into '{}'", token.name, token.value, text.substr(i, 1));
                    return false;
                }
            } else {
                // This also picks up what follows a '!'. For a plain tap that is nothing; anything
                // else lands in the value, where ParseInput refuses it.
                const size_t start = i;
                while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
                token.value = text.substr(start, i - start);
            }
        } else if (i < text.size() && text[i] != ' ' && text[i] != '\t') {
            error = fmt::format("'{}' runs into '{}'", token.name, text.substr(i, 1));
            return false;
        }
        tokens.push_back(std::move(token));
    }
}

// Sets exactly one of the two lengths on success: "30" sets frames to 30, "0.5s" sets seconds to
// 0.5. StepOver relies on this, taking frames above 0 to mean a step counted in frames.
bool ParseLength(std::string_view text, InputScriptStep& step, std::string& error) {
    const std::string bad =
        fmt::format("a step starts with its length, in frames (30) or seconds (0.5s), not '{}'", text);
    if (!text.empty() && text.back() == 's') {
        float seconds = 0.0f;
        if (!ParseFloat(text.substr(0, text.size() - 1), seconds)) {
            error = bad;
            return false;
        }
        if (seconds <= 0.0f || seconds > MAX_SECONDS) {
            error =
                fmt::format("a step lasts more than 0 and at most {:.0f} seconds, not {}", MAX_SECONDS, text);
            return false;
        }
        step.seconds = seconds;
        return true;
    }
    int frames = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, frames);
    if (text.empty() || ec != std::errc() || ptr != end) {
        // A number too large for an int is well formed, so the message names the limit instead of
        // explaining the syntax.
        error = ec == std::errc::result_out_of_range
                    ? fmt::format("a step lasts at most {} frames", MAX_FRAMES)
                    : bad;
        return false;
    }
    if (frames < 1 || frames > MAX_FRAMES) {
        error = fmt::format("a step lasts from 1 to {} frames, not {}", MAX_FRAMES, frames);
        return false;
    }
    step.frames = frames;
    return true;
}

// Pointer=x,y, Scroll=x,y and Text="...".
bool ParseGiven(const Token& token, InputScriptStep& step, std::string& error) {
    const bool text = token.name == TEXT;
    if (token.mark != '=') {
        error = fmt::format("'{}' needs a value ({}={})", token.name, token.name, text ? "\"...\"" : "x,y");
        return false;
    }
    if (text) {
        if (token.value.empty()) {
            error = "'Text' types nothing";
            return false;
        }
        // The limit counts bytes, not characters: an "é" in UTF-8 takes up two of them.
        if (token.value.size() > Input::MAX_TEXT_BYTES) {
            error = fmt::format("'Text' types at most {} bytes a step", Input::MAX_TEXT_BYTES);
            return false;
        }
        if (WholeCodePointBytes(token.value, token.value.size()) != token.value.size()) {
            error = "'Text' is not UTF-8";
            return false;
        }
        step.text = token.value;
        return true;
    }
    glm::vec2 value(0.0f);
    if (!ParsePair(token.value, value)) {
        error =
            fmt::format("'{}' needs two numbers x,y ({}), not '{}'", token.name,
                        token.name == POINTER ? "pixels from the bottom-left" : "wheel notches", token.value);
        return false;
    }
    if (token.name == POINTER)
        step.pointer = value;
    else
        step.scroll = value;
    return true;
}

// Sorts one token into the step. The three given names go to ParseGiven first; after that an axis
// must have '=' and a key must not. "Horizontal=1" ends up in axes, a bare key name in held, and a
// key name with '!' in tapped.
bool ParseInput(const Token& token, InputScriptStep& step, std::string& error) {
    if (token.name == POINTER || token.name == SCROLL || token.name == TEXT)
        return ParseGiven(token, step, error);
    const bool axis = TouchControls::IsEmulatedAxis(token.name);
    const bool key = TouchControls::IsEmulatedKey(token.name) || MouseButtonNamed(token.name);
    if (token.mark == '=') {
        if (key) {
            error = fmt::format("'{}' is a key: it is held ({}) or tapped ({}!), not given a value",
                                token.name, Quoted(token.name), Quoted(token.name));
            return false;
        }
        if (!axis) {
            error = fmt::format("'{}' is no axis a script can hold (it holds {})", token.name,
                                Joined(TouchControls::AxisNames()));
            return false;
        }
        float value = 0.0f;
        if (!ParseFloat(token.value, value)) {
            error = fmt::format("'{}' needs a number, not '{}'", token.name, token.value);
            return false;
        }
        // Any finite number is kept as it stands; no range is imposed here.
        step.axes.emplace_back(token.name, value);
        return true;
    }
    if (axis) {
        error = fmt::format("'{}' is an axis and needs a value ({}=1)", token.name, Quoted(token.name));
        return false;
    }
    if (!key) {
        error = fmt::format("'{}' is no key a script can press (it presses {})", token.name,
                            Joined(PressableNames()));
        return false;
    }
    if (token.mark == '!' && !token.value.empty()) {
        error = fmt::format("'{}!' runs into '{}'", token.name, token.value);
        return false;
    }
    (token.mark == '!' ? step.tapped : step.held).push_back(token.name);
    return true;
}

// Parses one line into `step`; false when the line holds no step (blank or a comment) or on a fault.
bool ParseLine(std::string_view line, InputScriptStep& step, std::string& error) {
    // A '#' outside quotes starts a comment; a ':' outside quotes starts the label, which runs to the end.
    bool quoted = false;
    std::string_view body = line;
    // In 30 Text="a:b" : greet #1 the colon inside the quotes is passed over, the next one ends
    // the body, and the label becomes "greet #1", since a '#' after the colon is no longer looked
    // for.
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (quoted) continue;
        if (line[i] == '#') {
            body = line.substr(0, i);
            break;
        }
        if (line[i] == ':') {
            body = line.substr(0, i);
            step.label = Trim(line.substr(i + 1));
            break;
        }
    }
    body = Trim(body);
    if (body.empty()) {
        // Leaving the error empty is how Parse tells a blank or comment line from a fault. A label
        // without a length is a fault.
        if (!step.label.empty()) error = "a step starts with its length, in frames (30) or seconds (0.5s)";
        return false;
    }
    std::vector<Token> tokens;
    if (!Tokenize(body, tokens, error)) return false;
    // A marked first token such as "30=5" never reaches ParseLength, so the error is still empty
    // and is filled in below.
    if (tokens.front().mark != 0 || !ParseLength(tokens.front().name, step, error)) {
        if (error.empty())
            error = fmt::format("a step starts with its length, not '{}'", tokens.front().name);
        return false;
    }
    for (size_t i = 1; i < tokens.size(); ++i) {
        const auto same = [&](const Token& t) { return t.name == tokens[i].name; };
        // The mark is not compared, so a key cannot be both held and tapped in one step. Without
        // this, the release of the tap in NextFrame would also drop the hold.
        if (std::any_of(tokens.begin() + 1, tokens.begin() + static_cast<std::ptrdiff_t>(i), same)) {
            error = fmt::format("'{}' is named twice", tokens[i].name);
            return false;
        }
        if (!ParseInput(tokens[i], step, error)) return false;
    }
    return true;
}

}  // namespace

// Writes the inputs in the script's own notation, without length or label. A scroll of 0,0 is left
// out, just as Apply does nothing with it.
std::string InputScriptStep::Describe() const {
    std::string out;
    auto add = [&out](const std::string& s) { out += (out.empty() ? "" : " ") + s; };
    for (const auto& [name, value] : axes) add(fmt::format("{}={:g}", Quoted(name), value));
    if (pointer) add(fmt::format("{}={:g},{:g}", POINTER, pointer->x, pointer->y));
    if (scroll != glm::vec2(0.0f)) add(fmt::format("{}={:g},{:g}", SCROLL, scroll.x, scroll.y));
    if (!text.empty()) add(fmt::format("{}=\"{}\"", TEXT, text));
    for (const std::string& name : held) add(Quoted(name));
    for (const std::string& name : tapped) add(Quoted(name) + "!");
    return out.empty() ? "nothing held" : out;
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    InputScript script;
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Blank and comment lines are counted too, so the number in a message is the line's place
        // in the text.
        ++number;
        InputScriptStep step;
        step.line = number;
        std::string fault;
        if (ParseLine(line, step, fault)) {
            script._steps.push_back(std::move(step));
        } else if (!fault.empty()) {
            error = fmt::format("line {}: {}", number, fault);
            return std::nullopt;
        }
    }
    if (script._steps.empty()) {
        error = "the script holds no steps";
        return std::nullopt;
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
    const ReadResult read = AtomicFile::Read(file);
    if (read.ok()) return Parse(read.contents, error);
    error = read.Problem();
    return std::nullopt;
}

bool InputScript::StepOver(const InputScriptStep& step, int played, float elapsed, float frameTime) {
    // However short its length, a step gets at least one frame; otherwise 0.01s at 0.125 s a frame
    // would be over before it was applied.
    if (played < 1) return false;
    // A length in frames ignores the frame time altogether.
    if (step.frames > 0) return played >= step.frames;
    // Over when the coming frame would overshoot the length by more than it keeps short of it.
    return elapsed + frameTime * 0.5f >= step.seconds;
}

int InputScript::FrameCount(float frameTime) const {
    int total = 0;
    for (const InputScriptStep& step : _steps) {
        if (step.frames > 0) {
            total += step.frames;
            continue;
        }
        // Steps in seconds are played through instead of divided, so that rounding falls as it
        // does in NextFrame. At 0.125 s a frame, a step of 0.3s takes 2 frames (0.25 + 0.0625
        // reaches 0.3) and one of 0.35s takes 3.
        int played = 0;
        float elapsed = 0.0f;
        while (!StepOver(step, played, elapsed, frameTime)) ++played, elapsed += frameTime;
        total += played;
    }
    return total;
}

InputScriptPlayer::~InputScriptPlayer() {
    // A player dropped in mid-script must not leave keys down. One that never started or has
    // already finished has nothing to let go, and leaves the input alone.
    if (_started && !_finished) ReleaseAll();
}

void InputScriptPlayer::Press(std::string_view name, bool down) {
    if (const std::optional<MouseButton> button = MouseButtonNamed(name))
        Input::InjectScriptedMouseButton(*button, down);
    else
        TouchControls::SetKey(name, down);
}

void InputScriptPlayer::ReleaseAll() {
    TouchControls::ReleaseAll();
    for (const auto& entry : MOUSE_BUTTONS) Input::InjectScriptedMouseButton(entry.second, false);
}

// Null before the first NextFrame and again once the script has ended.
const InputScriptStep* InputScriptPlayer::Current() const {
    return _started && !_finished ? &_script.Steps()[_index] : nullptr;
}

// Gives the step only on the frame it begins; null means either that a step goes on or that the
// script has ended. For a step of 3 frames, the first call applies it, the next two raise _played
// to 3, and the fourth finds it over and begins the next.
const InputScriptStep* InputScriptPlayer::NextFrame(float frameTime) {
    if (_finished) return nullptr;
    const std::vector<InputScriptStep>& steps = _script.Steps();
    if (_started) {
        const InputScriptStep& step = steps[_index];
        if (!InputScript::StepOver(step, _played, _elapsed, frameTime)) {
            // A tap is a press for one frame, not a hold.
            if (_played == 1)
                for (const std::string& name : step.tapped) Press(name, false);
            // Held in place over whatever the mouse does meanwhile.
            if (step.pointer) Input::InjectPointerPosition(*step.pointer);
            ++_played;
            _elapsed += frameTime;
            return nullptr;
        }
        // Falls through to the code that begins a step, so the next one starts in this very frame
        // with no idle frame between them.
        ++_index;
    }
    _started = true;
    // Reached on the call after the last step's final frame, so that frame still has its input in
    // full before everything is let go.
    if (_index >= steps.size()) {
        _finished = true;
        ReleaseAll();
        return nullptr;
    }
    // The frame that applies the step counts as its first, for both frames and seconds.
    _played = 1;
    _elapsed = frameTime;
    Apply(steps[_index]);
    return &steps[_index];
}

// Sets the whole state a step describes: keys it does not name go up and axes it does not name
// return to 0, so nothing carries over from the step before unless it is named again.
void InputScriptPlayer::Apply(const InputScriptStep& step) const {
    // Key by key rather than letting go of everything first: a key held on from the last step must not
    // read as a fresh press.
    for (std::string_view key : PressableNames()) {
        const auto named = [key](const std::string& n) { return n == key; };
        // A tapped key goes down like a held one. NextFrame lets it go on the step's second frame;
        // after a step of one frame, the next Apply does so unless that step names the key too.
        Press(key, std::any_of(step.held.begin(), step.held.end(), named) ||
                       std::any_of(step.tapped.begin(), step.tapped.end(), named));
    }
    for (std::string_view axis : TouchControls::AxisNames()) {
        float value = 0.0f;
        for (const auto& [name, v] : step.axes)
            if (name == axis) value = v;
        TouchControls::SetAxis(axis, value);
    }
    // A script that points or clicks is a mouse, whether or not the machine has one.
    if (step.pointer || std::any_of(step.held.begin(), step.held.end(), IsMouseButtonName) ||
        std::any_of(step.tapped.begin(), step.tapped.end(), IsMouseButtonName))
        Input::SetMousePresent(true);
    // A step without a pointer leaves the pointer where it was.
    if (step.pointer) Input::InjectPointerPosition(*step.pointer);
    // Scroll and text go in once, when the step begins; unlike the pointer, NextFrame does not
    // repeat them on later frames.
    if (step.scroll != glm::vec2(0.0f)) Input::InjectScroll(step.scroll);
    if (!step.text.empty()) Input::InjectText(step.text);
}

}  // namespace engine
