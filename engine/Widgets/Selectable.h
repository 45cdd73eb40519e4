#pragma once

#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Color.h"
#include "engine/Math/Types.h"
#include "engine/Widgets/EventHandlers.h"
#include "engine/Widgets/Graphic.h"
#include "engine/Widgets/IWidgetListener.h"

namespace engine {

class EventSystem;
class RectTransform;
class Selectable;

// The target graphic's colour per state (times `colorMultiplier`), faded over `fadeDuration`.
struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    // Half see-through, so a disabled control reads as unavailable over any background.
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // 1 to 5: brightens every colour above white for a graphic whose own colour is dark.
    float colorMultiplier = 1.0f;
    // Seconds of real time, so a paused game's menus still fade.
    float fadeDuration = 0.1f;
    CAMPER_RECORD(ColorBlock, normalColor, highlightedColor, pressedColor, selectedColor, disabledColor,
                  colorMultiplier, fadeDuration)
};

// Where a move (keys, pad) goes from a selectable. The numbers are what content uses.
struct Navigation {
    enum class Mode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
    // Automatic: the nearest enabled, interactable selectable in the direction of the move; Horizontal
    // and Vertical only along that axis; Explicit: the four named targets.
    Mode mode = Mode::Automatic;
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnDown;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnRight;
    CAMPER_RECORD(Navigation, mode, selectOnUp, selectOnDown, selectOnLeft, selectOnRight)
};

// The base of the controls a player points at, presses and selects (buttons, toggles, sliders,
// dropdowns, input fields). It follows the pointer (enter, exit, down, up) and the event system's
// selection into a state (normal, highlighted, pressed, selected, disabled) shown by tinting a target
// graphic, and moves the selection on navigation moves. It is interactable when its own flag is on and
// every canvas group above allows interaction.
class Selectable : public FrameFreeBehaviour,
                   public IWidgetListener,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
    CAMPER_FIELDS(Selectable, FrameFreeBehaviour, _interactable, _targetGraphic, _transition, _colors, _navigation)

public:
    // The numbers are what content uses.
    enum class Transition { None = 0, ColorTint = 1 };
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    ~Selectable() override;

    bool Interactable() const { return _interactable; }
    // Turned off, it also gives up the event system's selection.
    void SetInteractable(bool interactable);
    // Its own flag and what the canvas groups above it allow.
    bool IsInteractable() const { return _interactable && _groupsAllowInteraction; }
    // Without one set, the graphic on its own object.
    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    Transition GetTransition() const { return _transition; }
    void SetTransition(Transition transition);
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors);
    const Navigation& GetNavigation() const { return _navigation; }
    void SetNavigation(const Navigation& navigation) { _navigation = navigation; }

    SelectionState CurrentSelectionState() const;
    bool IsPointerInside() const { return _pointerInside; }
    bool IsPointerDown() const { return _pointerDown; }
    bool HasSelection() const { return _hasSelection; }

    // Makes this the current event system's selection (nothing while the selection is changing).
    void Select();
    // Where a move in that direction goes; null when nowhere.
    virtual Selectable* FindSelectableOnLeft() const;
    virtual Selectable* FindSelectableOnRight() const;
    virtual Selectable* FindSelectableOnUp() const;
    virtual Selectable* FindSelectableOnDown() const;
    // The enabled, interactable selectable (other than this one, navigable) whose centre is nearest
    // ahead of this one's edge in `direction` (world space), weighing closeness to the line over distance.
    Selectable* FindSelectable(Vector3 direction) const;
    // The enabled selectables of the runtime, in no particular order.
    static const std::vector<Selectable*>& AllSelectables();

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override;

    void OnCanvasGroupChanged() override;
    void OnTransformParentChanged() override { OnCanvasGroupChanged(); }
    void OnDidApplyAnimationProperties() override { ShowState(false); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // Shows `state`: at once when `instant`, else over the fade duration.
    virtual void DoStateTransition(SelectionState state, bool instant);
    // Shows the current state, when active and interactable.
    void EvaluateAndTransitionToSelectionState();
    // Forgets pointer and selection and shows the untinted look at once.
    void InstantClearState();
    void ShowState(bool instant) { DoStateTransition(CurrentSelectionState(), instant); }
    bool IsPressed() const { return IsActiveAndEnabled() && IsInteractable() && _pointerDown; }
    // Selects `target` through the event system the move came from.
    void Navigate(AxisEventData& eventData, Selectable* target);
    // The event system an event came from, or the current one.
    static EventSystem* EventsOf(const BaseEventData* eventData);
    // Asks `events` to select `object` (null: nothing) unless a selection change is under way.
    static void SelectThrough(EventSystem& events, SceneObject* object, BaseEventData* eventData = nullptr);
    RectTransform* Rect() const;

private:
    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    Transition _transition = Transition::ColorTint;
    ColorBlock _colors;
    Navigation _navigation;

    bool _groupsAllowInteraction = true;
    bool _pointerInside = false;
    bool _pointerDown = false;
    bool _hasSelection = false;
    bool _registered = false;
};

}  // namespace engine
