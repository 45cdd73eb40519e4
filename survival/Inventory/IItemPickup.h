#pragma once

#include <memory>

class IItem;

// The world object an item becomes when the character drops it: it takes over the dropped item.
class IItemPickup {
public:
    virtual ~IItemPickup() = default;
    virtual void LinkWithItem(std::shared_ptr<IItem> item) = 0;
};
