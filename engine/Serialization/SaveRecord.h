#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Object.h"

namespace engine {

// A saved record whose type is named in the file: the state a component hands to a save slot. Its
// fields are declared once with CAMPER_FIELDS(Self, SaveRecord, ...) and it is registered with
// CAMPER_REGISTER_TYPE, so that only registered record types are ever made from a file.
class SaveRecord : public Object {
public:
    ~SaveRecord() override = default;
};

}  // namespace engine
