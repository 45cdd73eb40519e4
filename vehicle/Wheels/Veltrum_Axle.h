#pragma once

#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "vehicle/Controller/Veltrum_Component.h"

class Veltrum_WheelCollider;

// A pair of wheels and what the car does through them: steer, drive, brake, hold with the handbrake.
// Its roles are handed to the physics wheels when the car first drives.
class Veltrum_Axle final : public Veltrum_Component {
    CAMPER_FIELDS(Veltrum_Axle, Veltrum_Component, leftWheelCollider, rightWheelCollider, isSteer, isPower,
                  isBrake, isHandbrake, maxSteerAngle, maxBrakeTorque, maxHandbrakeTorque, powerMultiplier)

public:
    // The axle's wheels that are set, left first.
    std::vector<Veltrum_WheelCollider*> Wheels() const;
    // Hands the roles to the physics wheels.
    void ApplyRoles() const;
    // The mean position of its wheels along the car, metres ahead of the car's origin.
    float LocalZ() const;

    engine::Ref<Veltrum_WheelCollider> leftWheelCollider;
    engine::Ref<Veltrum_WheelCollider> rightWheelCollider;
    bool isSteer = false;
    bool isPower = false;
    bool isBrake = true;
    bool isHandbrake = false;
    // Degrees the wheels turn at full lock.
    float maxSteerAngle = 35.0f;
    // N·m on each wheel at a full pedal.
    float maxBrakeTorque = 3000.0f;
    // N·m on each wheel with the handbrake pulled.
    float maxHandbrakeTorque = 5000.0f;
    // The share of the engine's drive this axle takes against the other powered ones.
    float powerMultiplier = 1.0f;
};
