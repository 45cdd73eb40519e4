#pragma once

#include <any>

#include <nlohmann/json_fwd.hpp>

#include "engine/Core/Event.h"

// One observable setting of an option set, whatever its value type.
class IOption {
public:
    virtual ~IOption() = default;

    virtual std::any BoxedValue() const = 0;
    // Throws std::invalid_argument when the value is not of the option's own type.
    virtual void SetBoxedValue(const std::any& value) = 0;
    // Raised after every change of the value.
    engine::Event<> OptionChanged;

    // The option as option files hold it: {"_value": ...}.
    virtual nlohmann::ordered_json ToJson() const = 0;
    // Reads {"_value": ...}; false, and the value kept, when it holds no value of the option's type. The
    // change events are raised only when `raiseEvents` is set and the value changed.
    virtual bool FromJson(const nlohmann::json& json, bool raiseEvents) = 0;
    // Takes the value of an option of the same type without raising anything; false for another type.
    virtual bool CopyValueFrom(const IOption& other) = 0;
};
