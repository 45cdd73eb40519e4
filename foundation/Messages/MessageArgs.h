#pragma once

#include <string>

#include "engine/Content/ImageAsset.h"
#include "foundation/Messages/MessageType.h"

// One notice to the player: its kind, its (usually translated) text and an optional icon.
struct MessageArgs {
    MessageArgs() = default;
    MessageArgs(MessageType type, std::string message, engine::ImageAsset* sprite)
        : Type(type), Message(std::move(message)), Sprite(sprite) {}

    MessageType Type = MessageType::Info;
    std::string Message;
    // Null for a notice without an icon.
    engine::ImageAsset* Sprite = nullptr;
};
