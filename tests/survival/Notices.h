#pragma once

#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "foundation/Messages/IMessageListener.h"
#include "foundation/Messages/MessageDispatcher.h"
#include "survival/Vessik/World/World.h"

// Every notice of the world's bus, as "Info: text" and "Error: text"; the icons beside them.
class Notices final : public IMessageListener {
public:
    Notices() { World::Message().AddListener(this); }
    // The bus goes with the runtime, which the fixture tears down first.
    ~Notices() override {
        if (engine::Runtime::TryCurrent()) World::Message().RemoveListener(this);
    }
    void OnMessageReceived(ICharacter*, const MessageArgs& args) override {
        lines.push_back((args.Type == MessageType::Error ? "Error: " : "Info: ") + args.Message);
        icons.push_back(args.Sprite);
    }
    std::vector<std::string> lines;
    std::vector<engine::ImageAsset*> icons;
};
