/*
 * Decides on each fixed step which wheels slide and on what ground, and turns the matching
 * particles on or off. Emitters are made lazily, one per pair of wheel and ground index, and kept
 * in a list for reuse. Starts and stops all pass through one switch that remembers the last state,
 * so the particles hear only of changes.
 */
#include "vehicle/Particles/Veltrum_Particles.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Content/Instantiate.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/SceneObject.h"
#include "vehicle/Controller/Veltrum_CarController.h"
#include "vehicle/Settings/Veltrum_GroundMaterials.h"
#include "vehicle/Utilities/Veltrum_WheelSlipParticles.h"
#include "vehicle/Wheels/Veltrum_WheelCollider.h"

CAMPER_REGISTER_TYPE(Veltrum_Particles)
CAMPER_DEFINE_FIELDS(Veltrum_Particles)

namespace {
// The entry of the ground under the wheel: the one of its material, else the first (the default
// ground); none when the content lists no grounds.
std::optional<size_t> GroundOf(const Veltrum_GroundMaterials& grounds, const engine::WheelContact& contact) {
    if (grounds.frictions.empty()) return std::nullopt;
    // The first matching entry wins when a material is listed twice. A contact without a material
    // matches none and falls through to entry 0.
    for (size_t i = 0; i < grounds.frictions.size(); ++i)
        if (contact.material && grounds.frictions[i].groundMaterial.Get() == contact.material) return i;
    return 0;
}
}  // namespace

// Gives the emitter for this pair, making it on first request. The pointer leads into the vector,
// so it holds only until the list next grows or is pruned; use it at once and do not store it.
Veltrum_Particles::Emitter* Veltrum_Particles::Find(Veltrum_WheelCollider* wheel, size_t ground) {
    for (Emitter& emitter : _emitters)
        if (emitter.wheel.Get() == wheel && emitter.ground == ground) return &emitter;
    const Veltrum_GroundMaterials* grounds = Veltrum_GroundMaterials::Instance();
    const engine::Template* particles = grounds && ground < grounds->frictions.size()
                                            ? grounds->frictions[ground].groundParticles.Get()
                                            : nullptr;
    // Starts as not emitting, so the caller's first switch to on gets through.
    Emitter made{wheel, ground, nullptr, false};
    if (particles)
        if (engine::SceneObject* copy = engine::Instantiate(*particles, &wheel->GetTransform())) {
            // The template may already carry the component on its root; one is added only when it
            // does not.
            made.particles = copy->GetComponent<Veltrum_WheelSlipParticles>();
            if (!made.particles) made.particles = copy->AddComponent<Veltrum_WheelSlipParticles>();
        }
    // A ground without particles is remembered too, so it is not looked up again every step.
    _emitters.push_back(made);
    return &_emitters.back();
}

void Veltrum_Particles::Switch(Emitter& emitter, bool on) {
    // Without this check a wheel that keeps sliding would call Emit again on every step.
    if (emitter.emitting == on) return;
    emitter.emitting = on;
    if (Veltrum_WheelSlipParticles* particles = emitter.particles.Get()) particles->Emit(on);
}

void Veltrum_Particles::OnFixedUpdate() {
    Veltrum_CarController* car = CarController();
    const Veltrum_GroundMaterials* grounds = Veltrum_GroundMaterials::Instance();
    if (!car || !grounds) return;
    // Emitters whose wheel is gone are dropped before the wheels are gone through, so the list
    // does not keep dead entries.
    std::erase_if(_emitters, [](const Emitter& emitter) { return !emitter.wheel; });
    for (Veltrum_WheelCollider* wheel : car->AllWheelColliders()) {
        // The size of the slip counts, not its sign: with minSlip at 0.25, a sideways slip of -0.3
        // throws particles, while exactly 0.25 does not.
        const bool slipping = wheel->IsGrounded() && (std::abs(wheel->wheelSlipAmountForward()) > minSlip ||
                                                      std::abs(wheel->wheelSlipAmountSideways()) > minSlip);
        // A wheel in the air has no ground, and an empty optional differs from every index, so its
        // emitters are switched off below.
        const std::optional<size_t> ground =
            wheel->IsGrounded() ? GroundOf(*grounds, wheel->GetGroundHit()) : std::nullopt;
        // The particles of the ground left behind stop before those of the new one start.
        for (Emitter& emitter : _emitters)
            if (emitter.wheel.Get() == wheel && (!slipping || emitter.ground != ground))
                Switch(emitter, false);
        if (slipping && ground) Switch(*Find(wheel, *ground), true);
    }
}

void Veltrum_Particles::OnDisable() {
    Veltrum_Component::OnDisable();
    // The emitters stay in the list, marked as off, so sliding after the component is enabled
    // again reuses them.
    for (Emitter& emitter : _emitters) Switch(emitter, false);
}
