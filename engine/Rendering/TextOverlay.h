#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math/Color.h"
#include "engine/Math/Types.h"

namespace engine {

// Text drawn on top of the frame, in window pixels from the top-left corner. Any code queues lines
// during a frame; the drawing back end draws them over everything and then clears the queue (the null
// back end only clears it), so a line shows for as long as something adds it every frame.
class TextOverlay {
public:
    struct Line {
        // Into Text()'s buffer.
        uint32_t offset = 0;
        uint32_t length = 0;
        glm::vec2 topLeft{0.0f};
        float pixelHeight = 16.0f;
        Color color = Color::White;
    };

    // Copies the text into the frame's buffer.
    static void Add(std::string_view text, glm::vec2 topLeftPixels, float pixelHeight = 16,
                    Color color = Color::White);
    // In the order they were added.
    static const std::vector<Line>& Lines();
    static std::string_view Text(const Line& line);
    // Keeps the memory for the next frame.
    static void Clear();
};

}  // namespace engine
