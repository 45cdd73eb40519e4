#pragma once

#include "engine/Content/DesignerEvent.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Widgets/Selectable.h"
#include "engine/Widgets/ToggleGroup.h"

namespace engine {

// An on/off control: a click with the primary button or a submit flips it while it is active and
// interactable, and a checkmark graphic fades in when on and out when off. In an enabled group,
// turning it on turns the group's others off, and turning the last one off is refused unless the group
// allows it. Every change of value raises `onValueChanged`, then the designer's calls with 1 for on and
// 0 for off; `SetIsOnWithoutNotify` changes it quietly.
class Toggle final : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    CAMPER_FIELDS(Toggle, Selectable, _isOn, _graphic, _group, _toggleTransition, _onValueChanged)

public:
    // The numbers are what content uses.
    enum class ToggleTransition { None = 0, Fade = 1 };

    Event<bool> onValueChanged;
    DesignerEvent& OnValueChangedCalls() { return _onValueChanged; }

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    // The checkmark; optional.
    Graphic* GetGraphic() const { return _graphic.Get(); }
    void SetGraphic(Graphic* graphic);
    ToggleTransition GetToggleTransition() const { return _toggleTransition; }
    void SetToggleTransition(ToggleTransition transition) { _toggleTransition = transition; }
    ToggleGroup* Group() const { return _group.Get(); }
    // Leaves the old group and joins the new one (null: none).
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void Flip();
    void ShowCheckmark(bool instant);
    void Notify();

    bool _isOn = false;
    Ref<Graphic> _graphic;
    Ref<ToggleGroup> _group;
    // Fade: the checkmark fades over a tenth of a second of real time; None: it switches at once.
    ToggleTransition _toggleTransition = ToggleTransition::Fade;
    DesignerEvent _onValueChanged;
};

}  // namespace engine
