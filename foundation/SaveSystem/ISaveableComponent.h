#pragma once

#include <memory>

#include "engine/Serialization/SaveRecord.h"

// A component whose own state goes into a save slot. SaveMembers hands out a registered record of
// that state; LoadMembers takes back what an earlier SaveMembers returned.
class ISaveableComponent {
public:
    virtual ~ISaveableComponent() = default;
    virtual std::unique_ptr<engine::SaveRecord> SaveMembers() = 0;
    virtual void LoadMembers(const engine::SaveRecord& data) = 0;
};
