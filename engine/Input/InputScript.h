#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// One stretch of a script: how long it lasts and what is held meanwhile. Anything it does not name is
// let go.
struct InputScriptStep {
    int line = 0;          // in the script's text, for messages
    int frames = 0;        // the length in frames, or
    float seconds = 0.0f;  // in seconds of game time; exactly one of the two is set
    std::string label;
    std::vector<std::pair<std::string, float>> axes;
    std::vector<std::string> held;    // keys and mouse buttons held throughout
    std::vector<std::string> tapped;  // keys and mouse buttons pressed on the first frame only
    // Where the pointer is held through the step, in pixels from the bottom-left; without one it stays
    // where it was.
    std::optional<glm::vec2> pointer;
    glm::vec2 scroll{0.0f};  // wheel notches, fed on the first frame
    std::string text;        // typed on the first frame

    // What it holds, in the script's own notation ("nothing held" when it holds nothing).
    std::string Describe() const;
};

// Scripted input, read from the small text format of docs/input-scripts.md: a line per step, its length
// first, then the axes, keys, mouse buttons, pointer place, wheel and text it holds or gives, then an
// optional ": label". The keys and axes are those of the touch-control layer, which the script plays
// through; the mouse buttons ("Mouse0" to "Mouse2") are held beside the mouse's own, as the touch keys are
// beside the keyboard's.
class InputScript {
public:
    // On a fault returns nothing and sets `error` to "line N: ..." (or what else is wrong).
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);

    const std::vector<InputScriptStep>& Steps() const { return _steps; }
    // How many frames the whole script plays at a steady frame time.
    int FrameCount(float frameTime) const;

    // Whether a step that has played `played` frames taking `elapsed` seconds is over before a frame of
    // `frameTime`. A length in seconds ends on the frame nearest to it, and every step plays one frame at
    // least.
    static bool StepOver(const InputScriptStep& step, int played, float elapsed, float frameTime);

private:
    std::vector<InputScriptStep> _steps;
};

// Plays a script into the touch-control layer and the pointer, a frame at a time. The script must outlive
// it.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(const InputScript& script) : _script(script) {}
    // Lets go of whatever the script still holds.
    ~InputScriptPlayer();
    InputScriptPlayer(const InputScriptPlayer&) = delete;
    InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

    // Sets the input for the coming frame of `frameTime` seconds, and is called once before every frame.
    // Returns the step that begins with this frame, or null when it goes on with the last one. Once every
    // step has played, it lets go of everything and Finished() turns true.
    const InputScriptStep* NextFrame(float frameTime);
    bool Finished() const { return _finished; }
    // The step playing now; null before the first frame and after the last.
    const InputScriptStep* Current() const;

private:
    void Apply(const InputScriptStep& step) const;
    // A key or mouse button by its name in the script.
    static void Press(std::string_view name, bool down);
    // Lets go of every key and button and centres every axis; the pointer stays.
    static void ReleaseAll();

    const InputScript& _script;
    size_t _index = 0;
    int _played = 0;
    float _elapsed = 0.0f;
    bool _started = false;
    bool _finished = false;
};

}  // namespace engine
