#pragma once

#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Math/Color.h"

namespace engine {

// The numbers are what content uses.
enum class LightType { Directional = 0, Point = 1, Spot = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

// A light source as data. A directional light shines along its object's forward axis from everywhere;
// point and spot lights reach `Range` metres from their object, a spot one within `SpotAngle` degrees
// of forward. Enabled lights on active objects are listed for the drawing back end.
class Light final : public FrameFreeBehaviour {
    CAMPER_FIELDS(Light, FrameFreeBehaviour, _type, _color, _intensity, _range, _spotAngle, _shadows)

public:
    ~Light() override;

    LightType Type() const { return _type; }
    void SetType(LightType type) { _type = type; }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    float Intensity() const { return _intensity; }
    // Negative intensities are taken as 0.
    void SetIntensity(float intensity) { _intensity = intensity > 0.0f ? intensity : 0.0f; }
    float Range() const { return _range; }
    void SetRange(float range) { _range = range > 0.0f ? range : 0.0f; }
    float SpotAngle() const { return _spotAngle; }
    void SetSpotAngle(float degrees) { _spotAngle = degrees; }
    // Kept for the back ends; a mode outside the three reads as none.
    LightShadows Shadows() const;
    void SetShadows(LightShadows shadows) { _shadows = shadows; }

    static const std::vector<Light*>& AllEnabled();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Point: the lamps, fires and torches that make up most of a night.
    LightType _type = LightType::Point;
    // White, so the designer tints from neutral.
    Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    // 1, a plain lamp; fires flicker around it.
    float _intensity = 1.0f;
    // Metres a point or spot light reaches; 10 lights a campsite.
    float _range = 10.0f;
    // Full cone angle of a spot light in degrees; 30, a torch beam.
    float _spotAngle = 30.0f;
    LightShadows _shadows = LightShadows::None;
};

}  // namespace engine
