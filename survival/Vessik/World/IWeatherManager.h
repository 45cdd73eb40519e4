#pragma once

#include <glm/glm.hpp>

// The weather's say on temperatures; features ask it instead of assuming a climate.
class IWeatherManager {
public:
    static constexpr float DEFAULT_TEMPERATURE_IN_CELSIUS = 20.0f;

    virtual ~IWeatherManager() = default;
    // Degrees Celsius.
    virtual float GlobalTemperature() const = 0;
    virtual float GetTemperatureAtPoint(const glm::vec3& point) const = 0;
};
