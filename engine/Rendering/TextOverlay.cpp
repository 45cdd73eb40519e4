#include "engine/Rendering/TextOverlay.h"

#include "engine/Core/Runtime.h"

namespace engine {
namespace {

struct State {
    // Every line's characters, back to back, so a warmed-up frame allocates nothing for its text.
    std::string text;
    std::vector<TextOverlay::Line> lines;
};

// The runtime's: a new runtime draws none of an earlier one's lines.
State& S() { return Service<State>(); }

}  // namespace

void TextOverlay::Add(std::string_view text, glm::vec2 topLeftPixels, float pixelHeight, Color color) {
    State& s = S();
    if (text.empty() || !(pixelHeight > 0.0f)) return;
    s.lines.push_back({static_cast<uint32_t>(s.text.size()), static_cast<uint32_t>(text.size()),
                       topLeftPixels, pixelHeight, color});
    s.text += text;
}

const std::vector<TextOverlay::Line>& TextOverlay::Lines() {
    return S().lines;
}

std::string_view TextOverlay::Text(const Line& line) {
    return std::string_view(S().text).substr(line.offset, line.length);
}

void TextOverlay::Clear() {
    // Each runtime starts with no lines, so an overlay never written has nothing to clear.
    if (State* state = FindService<State>()) {
        state->text.clear();
        state->lines.clear();
    }
}

}  // namespace engine
