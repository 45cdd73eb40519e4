#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Widgets/CanvasGroup.h"
#include "engine/Widgets/Text.h"
#include "engine/Widgets/UiImage.h"
#include "foundation/Input/InputContext.h"
#include "survival/CustomActions/CustomActionArgs.h"

// The overlay of the player's interface that shows the one timed action running (crafting, lighting
// or putting out the fire, a repair, an item action): its description, a bar filling over its
// duration, and a fade-in. While an action runs the overlay's input context is pushed (so the inputs it
// does not list are off) and so is an Escape callback that stops the action.
//
// The component's enabled flag tells whether an action runs. Stopping resets the overlay before the
// action's callback is called, so a callback may start the next action, and one that throws leaves
// nothing half stopped. Anything that ends the overlay's part in the frame (the component disabled,
// its object deactivated or destroyed, its scene unloaded) stops the running action as cancelled.
class CustomActionManagerUI final : public engine::Behaviour {
    CAMPER_FIELDS(CustomActionManagerUI, engine::Behaviour, _actionContext, _canvasGroup, _fillImg, _loadTxt,
                  _alphaLerpSpeed)

public:
    // The first overlay created, until it is destroyed or its scene unloaded; null when there is none.
    // Callers in the player's interface require one.
    static CustomActionManagerUI* Instance();

    // Stops what runs (its callback is called; until nothing runs, as that callback may start another),
    // then runs `args`. An overlay that is inactive or going cannot show it: the action is cancelled
    // at once (logged).
    void StartAction(CustomActionArgs args);
    // False when nothing runs or the running action cannot be cancelled; otherwise stops it.
    bool CancelCurrentAction();
    // Stops the running action: completed when the game time now is past its end, else cancelled.
    // Nothing runs afterwards unless the callback started an action. Also the Escape callback.
    void StopAction();

    void SetActionContext(InputContext* context) { _actionContext = context; }
    void SetCanvasGroup(engine::CanvasGroup* group) { _canvasGroup = group; }
    void SetFillImage(engine::UiImage* image) { _fillImg = image; }
    void SetLoadText(engine::Text* text) { _loadTxt = text; }
    void SetAlphaLerpSpeed(float speed) { _alphaLerpSpeed = speed; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool CanShowActions() const;
    bool SceneUnloaded() const;
    void GiveUpInstance();
    void Call(const CustomActionArgs::Callback& callback);

    // Live while an action runs; lists the inputs left on meanwhile.
    engine::Ref<InputContext> _actionContext;
    // Fades the overlay in and makes it catch the pointer while an action runs.
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    // Filled by the action's progress, 0..1.
    engine::Ref<engine::UiImage> _fillImg;
    // Shows the action's description.
    engine::Ref<engine::Text> _loadTxt;
    // Per second of scaled time: the share of the way to fully visible covered each frame is frame time
    // times this (at most all of it); 10 is most of the fade within a quarter second.
    float _alphaLerpSpeed = 10.0f;

    CustomActionArgs _customAction;
    float _actionEndTime = 0.0f;
    // Whether an action runs and the context pushed for it, kept apart from the enabled flag and the
    // context field, which outside code may change meanwhile: what is popped is what was pushed.
    bool _running = false;
    engine::Ref<InputContext> _pushedContext;
};
