#pragma once

#include <optional>
#include <string_view>

// The exposed parameters of the audio mixer, by name (the volumes, in decibels).
class IMixerParameters {
public:
    virtual ~IMixerParameters() = default;
    virtual void SetFloat(std::string_view name, float value) = 0;
    // Nullopt for a parameter never set.
    virtual std::optional<float> GetFloat(std::string_view name) const = 0;
};
