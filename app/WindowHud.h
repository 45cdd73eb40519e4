#pragma once

#include <deque>
#include <string>

#include "foundation/Messages/IMessageListener.h"

// What the windowed game shows over the picture until the interface arrives: the controls, what the
// player looks at, the world's latest messages and the frame rate. Drawn through the text overlay.
class WindowHud final : public IMessageListener {
public:
    WindowHud();
    ~WindowHud() override;
    WindowHud(const WindowHud&) = delete;
    WindowHud& operator=(const WindowHud&) = delete;

    // Queues this frame's lines; `realSeconds` is the frame's real time, `width`/`height` the drawable size.
    void Draw(float realSeconds, int width, int height, bool pointerCaught);

    void OnMessageReceived(ICharacter* character, const MessageArgs& args) override;

private:
    struct Notice {
        std::string text;
        float secondsLeft;
    };
    std::deque<Notice> _notices;
    float _fps = 0.0f;
};
