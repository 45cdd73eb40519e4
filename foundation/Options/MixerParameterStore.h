#pragma once

#include <functional>
#include <map>
#include <string>

#include "foundation/Options/IMixerParameters.h"

// Stands in for the audio mixer until the audio service brings one: keeps the parameters it is sent.
class MixerParameterStore final : public IMixerParameters {
public:
    // The store the audio options are bound to at start-up.
    static MixerParameterStore& Shared();

    void SetFloat(std::string_view name, float value) override;
    std::optional<float> GetFloat(std::string_view name) const override;
    void Clear() { _values.clear(); }

private:
    std::map<std::string, float, std::less<>> _values;
};
