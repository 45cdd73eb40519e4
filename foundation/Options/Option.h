#pragma once

#include <stdexcept>
#include <utility>

#include "foundation/Options/IOption.h"
#include "foundation/Options/OptionValue.h"

// An observable setting: reading gives the value, writing a different value raises OptionChanged and then
// Changed with the new value. Value types: float, int32_t, bool, engine::Color, glm::ivec2, EquatableEnum.
template <class T>
class Option final : public IOption {
public:
    Option() = default;
    explicit Option(T initial) : _value(std::move(initial)) {}

    const T& Value() const { return _value; }
    // A value equal to the current one (floats exactly, channel by channel, component by component) changes
    // nothing and raises nothing.
    void SetValue(const T& value) {
        if (OptionValue<T>::Equal(_value, value)) return;
        _value = value;
        OptionChanged.Raise();
        Changed.Raise(_value);
    }
    operator const T&() const { return _value; }

    engine::Event<const T&> Changed;

    std::any BoxedValue() const override { return _value; }
    void SetBoxedValue(const std::any& value) override {
        const T* typed = std::any_cast<T>(&value);
        if (!typed) throw std::invalid_argument("the value is not of the option's type");
        SetValue(*typed);
    }

    nlohmann::ordered_json ToJson() const override {
        nlohmann::ordered_json json;
        json["_value"] = OptionValue<T>::ToJson(_value);
        return json;
    }
    bool FromJson(const nlohmann::json& json, bool raiseEvents) override {
        if (!json.is_object()) return false;
        const auto it = json.find("_value");
        if (it == json.end()) return true;
        T read = _value;
        if (!OptionValue<T>::FromJson(*it, read)) return false;
        if (raiseEvents)
            SetValue(read);
        else
            _value = read;
        return true;
    }
    bool CopyValueFrom(const IOption& other) override {
        const auto* typed = dynamic_cast<const Option*>(&other);
        if (!typed) return false;
        _value = typed->_value;
        return true;
    }

private:
    T _value{};
};
