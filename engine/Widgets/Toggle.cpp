/*
 * A left click and a submit both end in Flip, and Flip and the public setters all go through Set,
 * where `_isOn` is written. Set consults the group before the value changes and informs it after,
 * then moves the checkmark and raises the events. A toggle joins its group's list on enable and
 * leaves it on disable, so SetGroup touches the lists only while it is enabled.
 */
#include "engine/Widgets/Toggle.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Widgets/Graphic.h"
#include "engine/Widgets/ToggleGroup.h"

namespace engine {

CAMPER_DEFINE_FIELDS(Toggle)
CAMPER_REGISTER_TYPE(Toggle)

namespace {
constexpr float CHECKMARK_FADE = 0.1f;
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* group = _group.Get()) group->Register(*this);
    ShowCheckmark(true);
}

void Toggle::OnDisable() {
    if (ToggleGroup* group = _group.Get()) group->Unregister(*this);
    Selectable::OnDisable();
}

void Toggle::SetGraphic(Graphic* graphic) {
    _graphic = graphic;
    ShowCheckmark(true);
}

void Toggle::SetGroup(ToggleGroup* group) {
    ToggleGroup* old = _group.Get();
    if (group == old) return;
    if (old && IsActiveAndEnabled()) old->Unregister(*this);
    _group = group;
    if (group && IsActiveAndEnabled()) group->Register(*this);
}

void Toggle::Set(bool on, bool notify) {
    if (on == _isOn) return;
    ToggleGroup* group = _group.Get();
    // With the toggle or its group inactive, the group has no say: nothing is refused and no other
    // toggle goes off.
    if (group && !(group->IsActiveAndEnabled() && IsActiveAndEnabled())) group = nullptr;
    if (!on && group && !group->AllowSwitchOff()) {
        bool otherOn = false;
        for (Toggle* t : group->ActiveToggles()) otherOn = otherOn || t != this;
        if (!otherOn) return;
    }
    // Written before the group is told: each toggle being turned off looks for another one that is
    // on, and finds this one.
    _isOn = on;
    if (on && group) group->NotifyToggleOn(*this, notify);
    ShowCheckmark(_toggleTransition == ToggleTransition::None);
    if (notify) Notify();
}

void Toggle::Notify() {
    onValueChanged.Raise(_isOn);
    _onValueChanged.Invoke(ActionArgument(_isOn));
}

void Toggle::Flip() {
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) Flip();
}

void Toggle::OnSubmit(BaseEventData&) { Flip(); }

void Toggle::ShowCheckmark(bool instant) {
    if (Graphic* graphic = _graphic.Get()) graphic->CrossFadeAlpha(_isOn ? 1.0f : 0.0f, instant ? 0.0f : CHECKMARK_FADE, true);
}

}  // namespace engine
