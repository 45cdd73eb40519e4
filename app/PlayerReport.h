#pragma once

#include <cmath>
#include <string>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "app/HeadlessAct.h"
#include "app/Sample/SampleReport.h"
#include "engine/Core/Ref.h"
#include "engine/Core/SceneObject.h"
#include "engine/Input/Input.h"
#include "engine/Input/TouchControls.h"
#include "engine/Math/Mathf.h"
#include "foundation/Messages/IMessageListener.h"
#include "foundation/Messages/MessageDispatcher.h"
#include "survival/Interaction/IInteractionHandlerCC.h"
#include "survival/Inventory/IInventory.h"
#include "survival/Inventory/IItemContainer.h"
#include "survival/Inventory/ItemSlot.h"
#include "survival/Vessik/World/World.h"

// What the acts that play the player share: what they tell of the player's world, and how they walk
// the player up to something.

// Turns the player (whose body is `body`) towards `target` and walks it there through the touch axes,
// until it stands within `stopDistance` of it on the ground plane facing it, the target is gone or
// `maxFrames` frames have passed; lets go of the axes at the end. Returns the frames played.
inline int WalkUpTo(engine::Runtime& runtime, const engine::Transform& body,
                    const engine::Ref<engine::SceneObject>& target, float stopDistance, int maxFrames) {
    // Facing it this closely, the view ray reaches it.
    constexpr float FACING = 5.0f;
    const auto flat = [](engine::Vector3 v) { return engine::Vector3(v.x, 0.0f, v.z); };
    int frames = 0;
    for (; frames < maxFrames && target; ++frames) {
        const engine::Vector3 to = flat(target->GetTransform().Position() - body.Position());
        const bool near = glm::length(to) < stopDistance;
        const float turn =
            engine::Mathf::SignedAngle(flat(body.Forward()), to, engine::Vector3(0.0f, 1.0f, 0.0f));
        // Already there (placed beside it, say): it only turns to face it.
        if (near && std::abs(turn) < FACING) break;
        engine::TouchControls::SetAxis(engine::Input::MOUSE_X,
                                       engine::Mathf::Clamp(turn / 10.0f, -1.0f, 1.0f));
        engine::TouchControls::SetAxis(engine::Input::VERTICAL,
                                       !near && std::abs(turn) < 20.0f ? 1.0f : 0.0f);
        runtime.Tick(HEADLESS_FRAME_TIME);
    }
    engine::TouchControls::ReleaseAll();
    return frames;
}

// Tilts the view at `pitch` (the look axis' value) until the interaction handler has something in view
// or `maxFrames` frames have passed; lets go of the axes at the end. Returns the frames played.
inline int LookUntilInView(engine::Runtime& runtime, const IInteractionHandlerCC& hands, float pitch,
                           int maxFrames) {
    int frames = 0;
    for (; frames < maxFrames && hands.Hoverable() == nullptr; ++frames) {
        engine::TouchControls::SetAxis(engine::Input::MOUSE_Y, pitch);
        runtime.Tick(HEADLESS_FRAME_TIME);
    }
    engine::TouchControls::ReleaseAll();
    return frames;
}

// Tells the report (under `act`) every notice the world shows, while it lives.
class NoticeBoard final : public IMessageListener {
public:
    NoticeBoard(SampleReport& report, const char* act) : _report(report), _act(act) {
        World::Message().AddListener(this);
    }
    ~NoticeBoard() override { World::Message().RemoveListener(this); }
    NoticeBoard(const NoticeBoard&) = delete;
    NoticeBoard& operator=(const NoticeBoard&) = delete;

    void OnMessageReceived(ICharacter*, const MessageArgs& args) override {
        _report.Line("{}: message ({}): \"{}\"", _act,
                     args.Type == MessageType::Info      ? "info"
                     : args.Type == MessageType::Warning ? "warning"
                                                         : "error",
                     args.Message);
    }

private:
    SampleReport& _report;
    const char* _act;
};

// "2 x Canned Beans, 1 x Water Bottle", or "empty".
inline std::string ContainerContents(const IItemContainer& container) {
    std::string contents;
    for (const auto& slot : container)
        if (slot->HasItem())
            contents += fmt::format("{}{} x {}", contents.empty() ? "" : ", ", slot->Item()->StackCount(),
                                    slot->Item()->Name());
    return contents.empty() ? "empty" : contents;
}

// One line per container of the inventory.
inline void ReportInventory(const IInventory& inventory, SampleReport& report, const char* act) {
    for (const IItemContainer* container : inventory.Containers())
        if (container)
            report.Line("{}: {} ({} slots): {}", act, container->Name(), container->Capacity(),
                        ContainerContents(*container));
}
