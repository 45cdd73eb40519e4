#pragma once

#include "character/Character/CharacterBehaviour.h"
#include "character/Damage/IHealthManager.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "foundation/Input/InputContext.h"
#include "survival/Workstations/IInventoryInspectManagerCC.h"
#include "survival/Workstations/IWorkstation.h"

// Runs the inventory inspection: while it lasts the inventory input context is active and Escape
// ends it; dying ends it too. Opening and closing are each kept a short threshold apart, so the key
// that opened the inventory does not close it again at once.
class InventoryInspectManager final : public CharacterBehaviour, public IInventoryInspectManagerCC {
    CAMPER_FIELDS(InventoryInspectManager, CharacterBehaviour, _inventoryContext, _toggleThreshold)

public:
    static constexpr float DEFAULT_TOGGLE_THRESHOLD = 0.35f;

    bool IsInspecting() const override { return _isInspecting; }
    IWorkstation* Workstation() const override { return _workstation.Get(); }

    void StartInspection(IWorkstation* workstation) override;
    void StopInspection() override;

    void SetInventoryContext(InputContext* context) { _inventoryContext = context; }
    void SetToggleThreshold(float seconds) { _toggleThreshold = seconds; }

protected:
    void OnBehaviourStart(ICharacter& character) override;
    void OnBehaviourDestroy(ICharacter& character) override;

private:
    // Made active for the inspection; set in the editor.
    engine::Ref<InputContext> _inventoryContext;
    // Seconds between two toggles; 0.35 outlasts a key press.
    float _toggleThreshold = DEFAULT_TOGGLE_THRESHOLD;
    float _nextAllowedToggleTime = 0.0f;
    bool _isInspecting = false;
    engine::Ref<IWorkstation> _workstation;

    engine::Ref<IHealthManager> _health;
    engine::EventToken _deathToken = 0;
};
