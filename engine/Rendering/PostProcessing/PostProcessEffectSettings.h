#pragma once

#include <memory>
#include <stdexcept>
#include <string_view>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Object.h"
#include "engine/Math/Color.h"

// The six kinds of effect settings share this header: each is a handful of parameters, and reading
// them side by side shows which kind carries what.

namespace engine {

// One value of an effect and whether the profile sets it. A parameter that is not overridden leaves
// the effect's own default in place, so a profile names only what it changes.
template <class T>
struct VolumeParameter {
    T value{};
    bool overrideState = false;

    // Sets the value and marks it as set, as ticking its box in a profile would.
    void Override(T v) {
        value = v;
        overrideState = true;
    }
};

using FloatParameter = VolumeParameter<float>;
using ColorParameter = VolumeParameter<Color>;

// In content: {"value": 0.3, "override": true}; a member left out keeps what the code gave.
template <class T>
struct Serializer<VolumeParameter<T>> {
    template <class Json>
    static void Read(const Json& j, VolumeParameter<T>& parameter, ReadContext& c) {
        if (!j.is_object()) throw std::invalid_argument("a parameter is {\"value\": v, \"override\": true}");
        if (auto it = j.find("value"); it != j.end()) Serializer<T>::Read(*it, parameter.value, c);
        if (auto it = j.find("override"); it != j.end()) parameter.overrideState = it->template get<bool>();
    }
    template <class Json = nlohmann::json>
    static Json Write(const VolumeParameter<T>& parameter, WriteContext& c) {
        return {{"value", Serializer<T>::Write(parameter.value, c)}, {"override", parameter.overrideState}};
    }
    static void Copy(VolumeParameter<T>& to, const VolumeParameter<T>& from, CopyContext&) { to = from; }
};

// One kind of full-screen effect within a profile. A profile holds at most one of each kind; the
// renderer reads `active` and every overridden parameter. Settings are objects so that a handle to
// them (or to a parameter's owner) tests false once they are removed from their profile.
class PostProcessEffectSettings : public Object {
    CAMPER_FIELDS(PostProcessEffectSettings, Object, active)

public:
    // The kind's name in content ("Vignette").
    virtual const char* Kind() const = 0;

    // Settings of the named kind with the code's defaults; null for a name no kind has.
    static std::unique_ptr<PostProcessEffectSettings> Create(std::string_view kind);
    // A settings object of the same kind with the same values.
    std::unique_ptr<PostProcessEffectSettings> Clone() const;

    // Off: the renderer skips the effect whatever its parameters say. On, since settings are listed
    // in a profile to be seen.
    bool active = true;
};

class ChromaticAberration final : public PostProcessEffectSettings {
    CAMPER_FIELDS(ChromaticAberration, PostProcessEffectSettings, intensity)

public:
    static constexpr const char* KIND = "ChromaticAberration";
    const char* Kind() const override { return KIND; }

    // Colour fringing towards the edges, 0 (none) to 1; 0 so a fresh profile leaves colours clean.
    FloatParameter intensity;
};

class DepthOfField final : public PostProcessEffectSettings {
    CAMPER_FIELDS(DepthOfField, PostProcessEffectSettings, aperture, focusDistance, nearFocusStart,
                  nearFocusEnd, farFocusStart, farFocusEnd)

public:
    static constexpr const char* KIND = "DepthOfField";
    const char* Kind() const override { return KIND; }

    // Lens opening as an f-number; 5.6 blurs a little outside the focus, like an everyday camera.
    FloatParameter aperture{5.6f, false};
    // Metres from the camera to the sharpest plane; 10 keeps the view ahead of a walking player sharp.
    FloatParameter focusDistance{10.0f, false};
    // Metres from the camera where blur in front of the focus is full; 0, right at the lens.
    FloatParameter nearFocusStart{0.0f, false};
    // Metres where the near blur has faded out; 4, so only what is almost in the player's face blurs.
    FloatParameter nearFocusEnd{4.0f, false};
    // Metres where blur behind the focus begins; 10, the focus distance's own default.
    FloatParameter farFocusStart{10.0f, false};
    // Metres where the far blur is full; 20, so the distance softens without hiding the road.
    FloatParameter farFocusEnd{20.0f, false};
};

class LensDistortion final : public PostProcessEffectSettings {
    CAMPER_FIELDS(LensDistortion, PostProcessEffectSettings, intensity)

public:
    static constexpr const char* KIND = "LensDistortion";
    const char* Kind() const override { return KIND; }

    // Barrel (positive) or pincushion (negative) bending of the image, -1 to 1; 0 keeps lines straight.
    FloatParameter intensity;
};

class ColorGrading final : public PostProcessEffectSettings {
    CAMPER_FIELDS(ColorGrading, PostProcessEffectSettings, postExposure, saturation, colorFilter)

public:
    static constexpr const char* KIND = "ColorGrading";
    const char* Kind() const override { return KIND; }

    // Exposure added after tone mapping, in EV stops; 0 leaves brightness as lit.
    FloatParameter postExposure;
    // Colour strength, -100 (grey) to 100; 0 leaves colours as lit.
    FloatParameter saturation;
    // Multiplies every pixel's colour; white leaves colours as lit.
    ColorParameter colorFilter{Color::White, false};
};

class Vignette final : public PostProcessEffectSettings {
    CAMPER_FIELDS(Vignette, PostProcessEffectSettings, intensity)

public:
    static constexpr const char* KIND = "Vignette";
    const char* Kind() const override { return KIND; }

    // Darkening of the screen's edges, 0 (none) to 1 (dark corners); 0 so a fresh profile shows none.
    FloatParameter intensity;
};

}  // namespace engine
