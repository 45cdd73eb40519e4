#pragma once

#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"

namespace engine {

class Toggle;

// Keeps at most one of its toggles on: the enabled toggles that name it. Unless `allowSwitchOff`, one
// is always on while any is there: when the one that was on leaves, is disabled or is turned off by
// its group, the first left is turned on.
class ToggleGroup final : public FrameFreeBehaviour {
    CAMPER_FIELDS(ToggleGroup, FrameFreeBehaviour, _allowSwitchOff)

public:
    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool allow);

    bool AnyTogglesOn() const;
    // The toggles that are on (at most one, unless set quietly around the group).
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    // Turns every toggle off, whatever `allowSwitchOff` says.
    void SetAllTogglesOff(bool sendCallback = true);
    // `toggle` turned on: the others go off.
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    const std::vector<Ref<Toggle>>& Toggles() const { return _toggles; }

protected:
    void OnEnable() override { EnsureValidState(); }

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // With switching off refused and none on, the first toggle goes on.
    void EnsureValidState();

    bool _allowSwitchOff = false;
    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace engine
