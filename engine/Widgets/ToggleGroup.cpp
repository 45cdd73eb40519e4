/*
 * Holds the list of joined toggles and changes their values through Toggle::Set, which calls back
 * into the group through ActiveToggles and NotifyToggleOn. Joining, leaving, enabling and changing
 * the switch-off rule each end in EnsureValidState, which repairs a group left with none on.
 */
#include "engine/Widgets/ToggleGroup.h"

#include <algorithm>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Widgets/Toggle.h"

namespace engine {

CAMPER_DEFINE_FIELDS(ToggleGroup)
CAMPER_REGISTER_TYPE(ToggleGroup)

void ToggleGroup::SetAllowSwitchOff(bool allow) {
    _allowSwitchOff = allow;
    EnsureValidState();
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const Ref<Toggle>& t : _toggles)
        if (t && t->IsOn()) on.push_back(t.Get());
    return on;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (const Ref<Toggle>& t : _toggles)
        if (t && t->IsOn()) return t.Get();
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool allowed = _allowSwitchOff;
    // Toggle::Set refuses to turn the last one off while this is false, so it is lifted for the
    // walk and then restored.
    _allowSwitchOff = true;
    // A callback may change the list: walk a copy.
    const std::vector<Ref<Toggle>> toggles = _toggles;
    for (const Ref<Toggle>& t : toggles)
        if (t) t->Set(false, sendCallback);
    _allowSwitchOff = allowed;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    // A copy, since callbacks raised by Set may register or unregister toggles and so invalidate
    // iterators into `_toggles`.
    const std::vector<Ref<Toggle>> toggles = _toggles;
    for (const Ref<Toggle>& t : toggles)
        if (t && t.Get() != &toggle) t->Set(false, sendCallback);
}

void ToggleGroup::Register(Toggle& toggle) {
    std::erase_if(_toggles, [](const Ref<Toggle>& t) { return !t; });
    if (std::find(_toggles.begin(), _toggles.end(), &toggle) == _toggles.end()) _toggles.emplace_back(&toggle);
    // One joining on wins over the one that was on.
    if (toggle.IsOn() && IsActiveAndEnabled()) NotifyToggleOn(toggle);
    EnsureValidState();
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase_if(_toggles, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
    // Runs after the removal, so a leaving toggle that is still on neither counts as the one on
    // nor gets picked.
    EnsureValidState();
}

void ToggleGroup::EnsureValidState() {
    if (!IsActiveAndEnabled() || _allowSwitchOff || _toggles.empty() || AnyTogglesOn()) return;
    if (Toggle* first = _toggles.front().Get()) first->SetIsOn(true);
}

}  // namespace engine
