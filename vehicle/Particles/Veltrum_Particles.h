#pragma once

#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Physics/Collision.h"
#include "vehicle/Controller/Veltrum_Component.h"

class Veltrum_WheelCollider;
class Veltrum_WheelSlipParticles;

// The dust and smoke under sliding wheels: each wheel that slips more than minSlip throws up the
// particles of the ground it stands on (the ground materials' template, made once per wheel and
// ground under the wheel) and stops them when it grips again or leaves that ground.
class Veltrum_Particles final : public Veltrum_Component {
    CAMPER_FIELDS(Veltrum_Particles, Veltrum_Component, minSlip)

public:
    // A knock of the car, for sparks and debris.
    void OnCollision(const engine::Collision&) {}

protected:
    void OnFixedUpdate() override;
    void OnDisable() override;

private:
    struct Emitter {
        engine::Ref<Veltrum_WheelCollider> wheel;
        size_t ground = 0;
        engine::Ref<Veltrum_WheelSlipParticles> particles;
        bool emitting = false;
    };
    Emitter* Find(Veltrum_WheelCollider* wheel, size_t ground);
    void Switch(Emitter& emitter, bool on);

    // The slip share beyond which a wheel throws particles.
    float minSlip = 0.25f;
    std::vector<Emitter> _emitters;
};
