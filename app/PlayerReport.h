#pragma once

#include <string>

#include <fmt/format.h>

#include "app/Sample/SampleReport.h"
#include "foundation/Messages/IMessageListener.h"
#include "foundation/Messages/MessageDispatcher.h"
#include "survival/Inventory/IInventory.h"
#include "survival/Inventory/IItemContainer.h"
#include "survival/Inventory/ItemSlot.h"
#include "survival/Vessik/World/World.h"

// What the acts that play the player tell of the player's world.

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
