#include "vehicle/Controller/Veltrum_CarController.h"

#include <glm/geometric.hpp>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Services/Haptics.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "vehicle/Controller/Veltrum_Damage.h"
#include "vehicle/AddOns/Veltrum_OtherAddons.h"
#include "vehicle/Controller/Veltrum_Engine.h"
#include "vehicle/Controller/Veltrum_Input.h"
#include "vehicle/Controller/Veltrum_SceneManager.h"

CAMPER_REGISTER_TYPE(Veltrum_CarController)
CAMPER_DEFINE_FIELDS(Veltrum_CarController)

namespace {
// The experience event's name; the game layer's catalogue of names is above this one.
constexpr std::string_view EXP_GIVEN_EVENT = "OnEXPGiven";
}  // namespace

template <class T>
T* Veltrum_CarController::Part(engine::Ref<T>& held) const {
    if (!held) held = GetComponentInChildren<T>(true);
    return held.Get();
}

Veltrum_Engine* Veltrum_CarController::Engine() const { return Part(_engine); }
Veltrum_OtherAddons* Veltrum_CarController::OtherAddonsManager() const { return Part(_otherAddons); }
Veltrum_Damage* Veltrum_CarController::Damage() const { return Part(_damage); }
Veltrum_Input* Veltrum_CarController::Inputs() const { return Part(_inputs); }

void Veltrum_CarController::OnCollisionEnter(const engine::Collision& collision) {
    OnCollision.Raise(collision);
    if (Veltrum_Damage* damage = Damage()) damage->OnCollision(collision);
    if (PlayerLocalData::GetVibration()) engine::Haptics::Play(engine::HapticPreset::MediumImpact);
}

bool Veltrum_CarController::EngineRunning() const {
    const Veltrum_Engine* engine = Engine();
    return engine && engine->EngineRunning();
}

float Veltrum_CarController::EngineRPM() const {
    const Veltrum_Engine* engine = Engine();
    return engine ? engine->EngineRPM() : 0.0f;
}

void Veltrum_CarController::OnCreate() {
    if (Veltrum_SceneManager* scene = Veltrum_SceneManager::Instance()) scene->Register(this);
}

void Veltrum_CarController::OnDestroy() {
    if (Veltrum_SceneManager* scene = Veltrum_SceneManager::Instance()) scene->Unregister(this);
}

void Veltrum_CarController::OnEnable() {
    if (!OnEXPGivenScriptableEvent) OnEXPGivenScriptableEvent = engine::EventChannel::Get(EXP_GIVEN_EVENT);
    _calculateEXPRoutine = StartRoutine(CalculateEXPRoutine());
}

void Veltrum_CarController::OnDisable() {
    // Distance driven before leaving the wheel is not carried over to the next stay.
    StopRoutine(_calculateEXPRoutine);
}

engine::Routine Veltrum_CarController::CalculateEXPRoutine() {
    co_await engine::Seconds(EXP_START_DELAY);
    totalDistance = 0.0f;
    lastPosition = GetTransform().Position();
    float threshold = EXP_STEP_KM;
    const engine::Seconds wait(EXP_TICK);
    for (;;) {
        const engine::Vector3 position = GetTransform().Position();
        totalDistance += glm::distance(position, lastPosition) * 0.001f;
        lastPosition = position;
        // One award a tick at most, however far the car went in it.
        if (totalDistance >= threshold) {
            if (!_lookedForSpawner) {
                _floatingTextSpawnHelper = GetComponent<engine::FloatingTextSpawner>();
                _lookedForSpawner = true;
            }
            if (engine::FloatingTextSpawner* text = _floatingTextSpawnHelper.Get()) text->Spawn(EXP_TEXT);
            if (engine::EventChannel* exp = OnEXPGivenScriptableEvent.Get()) exp->Raise(EXP_PER_STEP);
            threshold += EXP_STEP_KM;
        }
        co_await wait;
    }
}
