#pragma once

#include <memory>
#include <vector>

#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "engine/Input/InputActionReference.h"
#include "foundation/Input/EscapeCallback.h"
#include "foundation/Input/IInputBehaviour.h"
#include "foundation/Input/InputContext.h"
#include "foundation/Managers/Manager.h"

// Which inputs are live: a stack of input contexts whose top one enables the registered input behaviours
// by type, and a stack of Escape callbacks of which one Escape press runs (and removes) the top one.
//
// Without an asset (or with one that names none) an empty context stands in for the default context and
// the built-in Escape action for the Escape input, so the stacks always work.
class InputManager final : public Manager<InputManager> {
    CAMPER_FIELDS(InputManager, Manager<InputManager>, _defaultContext, _escapeInput)

public:
    ~InputManager() override;

    // Null only before start-up.
    InputContext* ActiveContext() const { return _activeContext.Get(); }
    // Raised after the active context changed.
    engine::Event<> ContextChanged;
    // The context of plain play, the bottom of the stack.
    InputContext* DefaultContext();
    bool IsDefaultContext() const;

    // Null is ignored. A context other than the active one becomes active and every behaviour follows it.
    void PushContext(InputContext* context);
    // Null, or a context not on the stack, is ignored. Removes the lowest entry of the context; when the
    // active context changes by that, every behaviour follows; an emptied stack gets the default context.
    void PopContext(InputContext* context);
    const std::vector<engine::Ref<InputContext>>& ContextStack() const { return _contextStack; }
    int ContextStackCount() const { return static_cast<int>(_contextStack.size()); }

    // The behaviour follows the active context at once and at every change. Behaviours are scene components;
    // one that is destroyed without unregistering is skipped.
    void RegisterBehaviour(IInputBehaviour& behaviour);
    void UnregisterBehaviour(IInputBehaviour& behaviour);
    // Through the instance, for behaviours that may wake before start-up: false (logged) when there is none.
    static bool TryRegister(IInputBehaviour& behaviour);
    static void TryUnregister(IInputBehaviour& behaviour);

    // An empty callback is ignored; one already on the stack moves to the top.
    void PushEscapeCallback(EscapeCallback callback);
    void PopEscapeCallback(const EscapeCallback& callback);
    const std::vector<EscapeCallback>& EscapeCallbacks() const { return _escapeCallbacks; }
    int EscapeCallbacksCount() const;
    // True while a callback waits, and for the rest of a frame in which Escape ran one, so the press that
    // closed a panel does not also open the pause menu. Brings the input to the current frame first.
    bool HasEscapeCallbacks() const;

    // The action whose performed phase runs the top Escape callback.
    engine::InputAction* EscapeInput() const { return _escapeAction.Get(); }

protected:
    void OnInitialized() override;

private:
    void SetDefaults();
    void Activate(InputContext* context);
    void UpdateBehaviourStatus(IInputBehaviour& behaviour, const InputContext* context) const;
    void RaiseEscapeCallback();
    void ReleaseEscapeInput();
    void DropDeadCallbacks();

    // The context of plain play; must be set in the asset.
    engine::Ref<InputContext> _defaultContext;
    // The action that means Escape, in the game's actions asset.
    engine::InputActionReference _escapeInput;

    std::vector<engine::Ref<IInputBehaviour>> _behaviours;
    engine::Ref<InputContext> _activeContext;
    std::vector<engine::Ref<InputContext>> _contextStack;
    int _lastEscapeCallbackRemoveFrame = -1;
    std::vector<EscapeCallback> _escapeCallbacks;

    std::unique_ptr<InputContext> _standInContext;
    engine::Ref<engine::InputAction> _escapeAction;
    engine::EventToken _escapeToken = 0;
};
