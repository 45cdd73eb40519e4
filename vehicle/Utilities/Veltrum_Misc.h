#pragma once

#include <string>

#include "engine/Core/Behaviour.h"
#include "engine/Core/Event.h"

// Where an asset came from in the editor; a built game has no such path.
struct Veltrum_GetAssetPath {
    static std::string GetAssetPath(const engine::Object*) { return {}; }
};

struct Veltrum_Version {
    static constexpr const char* version = "V1.0.0";
};

// Marks the objects that hold a car's light boxes; no behaviour of its own.
class Veltrum_LightBox final : public engine::Behaviour {};

// A torque handed from one part of the drive train to the next.
struct Veltrum_Output {
    // Newton-metres.
    float NM = 0.0f;
};
using Veltrum_Event_Output = engine::Event<Veltrum_Output>;
