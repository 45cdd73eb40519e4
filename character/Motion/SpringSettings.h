#pragma once

#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Content/FieldMacros.h"

// The parameters of a damped spring as designers set them on motion data.
struct SpringSettings {
    // Resists velocity; higher settles faster with less overshoot.
    float Damping = 10.0f;
    // Pull towards the target per unit of distance; higher is snappier.
    float Stiffness = 120.0f;
    // Divides both forces; data keeps it at 1 and tunes the other two.
    float Mass = 1.0f;
    // Scales the time the spring is integrated over (2 runs it twice as fast).
    float Speed = 1.0f;

    CAMPER_RECORD(SpringSettings, Damping, Stiffness, Mass, Speed)

    static constexpr SpringSettings Default() { return SpringSettings{}; }

    // Settings that would barely move anything.
    bool IsNull() const { return Damping < 0.01f || Stiffness < 0.01f; }
    std::string ToString() const;

    friend bool operator==(const SpringSettings& a, const SpringSettings& b) {
        return a.Damping == b.Damping && a.Stiffness == b.Stiffness && a.Mass == b.Mass && a.Speed == b.Speed;
    }
};

// Settings from a file whose mass is not above 0 are refused whole: the spring's acceleration would
// be infinite and the view lost for good.
template <>
struct engine::Serializer<SpringSettings> {
    template <class Json>
    static void Read(const Json& j, SpringSettings& value, ReadContext& context) {
        if (!j.is_object()) throw std::invalid_argument("expected an object");
        SpringSettings read = value;
        read.ReadFields(j, context);
        if (!(read.Mass > 0.0f)) throw std::invalid_argument("the mass must be above 0");
        value = read;
    }
    template <class Json = nlohmann::json>
    static Json Write(const SpringSettings& value, WriteContext& context) {
        Json j = Json::object();
        value.WriteFields(j, context);
        return j;
    }
    static void Copy(SpringSettings& to, const SpringSettings& from, CopyContext&) { to = from; }
};
