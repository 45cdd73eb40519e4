/*
 * Draws the text over the play window: frame rate, key help, the prompt for the object being
 * looked at, and recent messages. The object listens to the World's messages for its whole life
 * and queues them, and Draw ages, drops and prints that queue.
 */
#include "app/WindowHud.h"

#include <fmt/format.h>

#include "character/Character/Player.h"
#include "engine/Rendering/TextOverlay.h"
#include "foundation/Messages/MessageDispatcher.h"
#include "survival/Interaction/IHoverable.h"
#include "survival/Interaction/IInteractionHandlerCC.h"
#include "survival/Vessik/World/World.h"

using engine::Color;
using engine::TextOverlay;

namespace {
constexpr float NOTICE_SECONDS = 4.0f;
constexpr size_t MAX_NOTICES = 4;
constexpr float LINE = 22.0f;
const Color SHADOW{0.0f, 0.0f, 0.0f, 0.8f};

// White text over a dark copy one pixel down and right, so it reads on sky and grass alike.
void Text(std::string_view text, float x, float y, float size = 18.0f, Color color = Color::White) {
    // The shadow is added first so that the coloured text ends up over it.
    TextOverlay::Add(text, {x + 1.0f, y + 1.0f}, size, SHADOW);
    TextOverlay::Add(text, {x, y}, size, color);
}

// Formats into a buffer on the stack, so the lines drawn every frame cost no allocation.
template <typename... Args>
void Text(float x, float y, float size, fmt::format_string<Args...> format, Args&&... args) {
    fmt::memory_buffer buffer;
    fmt::format_to(std::back_inserter(buffer), format, std::forward<Args>(args)...);
    Text(std::string_view(buffer.data(), buffer.size()), x, y, size);
}
}  // namespace

WindowHud::WindowHud() {
    World::Message().AddListener(this);
}

WindowHud::~WindowHud() {
    // The dispatcher was given this pointer, so it must be taken back before the object goes.
    World::Message().RemoveListener(this);
}

void WindowHud::OnMessageReceived(ICharacter*, const MessageArgs& args) {
    // A fifth message pushes out the oldest at once, even if that still had time left.
    _notices.push_back({args.Message, NOTICE_SECONDS});
    while (_notices.size() > MAX_NOTICES) _notices.pop_front();
}

void WindowHud::Draw(float realSeconds, int width, int height, bool pointerCaught) {
    // A running average: at 60 fps, one frame of 0.05 s gives 57 + 1 = 58. The first frame sets
    // the value directly, and a time of zero is skipped to avoid dividing by it.
    if (realSeconds > 0.0f) _fps = _fps == 0.0f ? 1.0f / realSeconds : _fps * 0.95f + 0.05f / realSeconds;
    Text(12.0f, 10.0f, 16.0f, "{:.0f} fps", _fps);
    Text(pointerCaught
             ? "WASD move, mouse look, Shift run, C crouch, Space jump, E use, Esc frees the pointer"
             : "Click in the window to play",
         12.0f, static_cast<float>(height) - 30.0f, 16.0f);

    if (Player* player = Player::LocalPlayer())
        if (auto* hands = player->GetCC<IInteractionHandlerCC>(); hands && hands->Hoverable())
            Text(width * 0.5f - 60.0f, height * 0.5f + 24.0f, 18.0f, "[E] {}", hands->Hoverable()->Title());
    // A dot in the middle, where the interaction ray points.
    Text("+", width * 0.5f - 5.0f, height * 0.5f - 11.0f, 20.0f);

    // All notices start with the same time and join at the back, so the expired ones are at the
    // front and checking there is enough.
    for (Notice& notice : _notices) notice.secondsLeft -= realSeconds;
    while (!_notices.empty() && _notices.front().secondsLeft <= 0.0f) _notices.pop_front();
    float y = 40.0f;
    for (const Notice& notice : _notices) {
        Text(notice.text, 12.0f, y);
        y += LINE;
    }
}
