#pragma once

// A character's inventory, implemented by the survival layer. Its members come with the inventory.
class IInventory {
public:
    virtual ~IInventory() = default;
};
