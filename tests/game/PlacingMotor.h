#pragma once

#include "tests/character/Movement/StubMotor.h"

// A motor that goes where it is teleported and counts the teleports.
class PlacingMotor : public StubMotor {
public:
    void Teleport(const engine::Vector3& position, const engine::Quaternion& rotation, bool) override {
        GetTransform().SetPositionAndRotation(position, rotation);
        ++teleports;
        Teleported.Raise();
    }
    int teleports = 0;
};
