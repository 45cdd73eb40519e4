#include "survival/Workstations/InventoryInspectManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Time.h"
#include "foundation/Input/InputManager.h"

namespace {

// A threshold read from a file that is not a number or below 0 falls back to the default; a huge one
// is cut to a few seconds so the inventory cannot lock for good.
float ToggleDelay(float threshold) {
    constexpr float LONGEST = 5.0f;
    if (!std::isfinite(threshold) || threshold < 0.0f) return InventoryInspectManager::DEFAULT_TOGGLE_THRESHOLD;
    return std::min(threshold, LONGEST);
}

}  // namespace

CAMPER_REGISTER_TYPE(InventoryInspectManager)

void InventoryInspectManager::OnBehaviourStart(ICharacter& character) {
    IHealthManager* health = character.HealthManager();
    _health = health;
    if (health) _deathToken = health->Death.Add([this](const DamageArgs&) { StopInspection(); });
}

void InventoryInspectManager::OnBehaviourDestroy(ICharacter&) {
    // A scene switch mid-inspection must not leave the inventory context on the input stack.
    StopInspection();
    if (IHealthManager* health = _health.Get()) health->Death.Remove(_deathToken);
    _health = nullptr;
    _deathToken = 0;
}

void InventoryInspectManager::StartInspection(IWorkstation* workstation) {
    if (_isInspecting || engine::Time::GameTime() < _nextAllowedToggleTime) return;

    _workstation = workstation;
    _isInspecting = true;
    _nextAllowedToggleTime = engine::Time::GameTime() + ToggleDelay(_toggleThreshold);

    if (InputManager* input = InputManager::Instance()) {
        input->PushEscapeCallback(EscapeCallback(this, &InventoryInspectManager::StopInspection));
        input->PushContext(_inventoryContext.Get());
    }
    if (workstation) workstation->BeginInspection();

    InspectionStarted.Raise();
    AfterInspectionStarted.Raise();
}

void InventoryInspectManager::StopInspection() {
    if (!_isInspecting) return;

    if (IWorkstation* workstation = _workstation.Get()) workstation->EndInspection();
    _isInspecting = false;
    _nextAllowedToggleTime = engine::Time::GameTime() + ToggleDelay(_toggleThreshold);

    if (InputManager* input = InputManager::Instance()) {
        input->PopEscapeCallback(EscapeCallback(this, &InventoryInspectManager::StopInspection));
        input->PopContext(_inventoryContext.Get());
    }

    InspectionEnded.Raise();
    _workstation = nullptr;
}

CAMPER_DEFINE_FIELDS(InventoryInspectManager)
