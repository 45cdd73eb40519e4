#include "vehicle/Stability/Veltrum_Stability.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "vehicle/Wheels/Veltrum_WheelCollider.h"

CAMPER_REGISTER_TYPE(Veltrum_Stability)
CAMPER_DEFINE_FIELDS(Veltrum_Stability)

namespace {
// Below this speed, m/s, the car's turn says little and ESP rests.
constexpr float ESP_MIN_SPEED = 3.0f;
}  // namespace

void Veltrum_Stability::Apply(std::vector<WheelTorques>& wheels, float forwardSpeed, float yawRate,
                              float expectedYawRate) {
    _absEngaged = _tcsEngaged = _espEngaged = false;
    for (WheelTorques& torques : wheels) {
        if (!torques.wheel || !torques.wheel->IsGrounded()) continue;
        const float slip = torques.wheel->ForwardSlip();
        if (ABS && torques.brakeTorque > 0.0f && slip > engageABSThreshold) {
            torques.brakeTorque *= 1.0f - std::clamp(ABSIntensity, 0.0f, 1.0f);
            _absEngaged = true;
        }
        if (TCS && torques.motorTorque != 0.0f && torques.brakeTorque <= 0.0f && slip > engageTCSThreshold) {
            torques.motorTorque *= 1.0f - std::clamp(TCSIntensity, 0.0f, 1.0f);
            _tcsEngaged = true;
        }
    }
    if (!ESP || std::abs(forwardSpeed) < ESP_MIN_SPEED || !std::isfinite(yawRate) ||
        !std::isfinite(expectedYawRate))
        return;
    // It acts when the car turns further than the steering asks or against it; turning less (the
    // tyres catching up with the wheel) is left alone.
    const float error = yawRate - expectedYawRate;
    const float side = expectedYawRate > 0.0f ? 1.0f : expectedYawRate < 0.0f ? -1.0f : 0.0f;
    const bool over = side == 0.0f
                          ? std::abs(yawRate) > engageESPThreshold
                          : side * error > engageESPThreshold || side * yawRate < -engageESPThreshold;
    if (!over) return;
    // Turning too far right is answered by the front left brake, too far left by the right.
    const int braked = error > 0.0f ? -1 : 1;
    for (WheelTorques& torques : wheels)
        if (torques.frontSide == braked) {
            const float extra =
                torques.maxBrakeTorque * std::clamp(ESPIntensity * std::abs(error), 0.0f, 1.0f);
            torques.brakeTorque = std::max(torques.brakeTorque, extra);
            torques.motorTorque = 0.0f;
            _espEngaged = true;
        }
}

void Veltrum_Stability::OnDisable() {
    Veltrum_Component::OnDisable();
    _absEngaged = _tcsEngaged = _espEngaged = false;
}
