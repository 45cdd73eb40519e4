/*
 * Decides which input behaviours are switched on and who answers the next Escape press. A context
 * pushed or popped goes through Activate, which records it as active, switches the registered
 * behaviours by their enable mode and then raises ContextChanged. Escape presses arrive through a
 * handler on one input action and run the newest live callback. SetDefaults has to run before
 * either stack is used, as it hooks that action and pushes the default context. Contexts,
 * behaviours and the action are held by handles that turn null when their object goes, so each use
 * checks them first.
 */
#include "foundation/Input/InputManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/StartupHooks.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Input/Input.h"
#include "foundation/Input/DravonInputExtensions.h"

CAMPER_REGISTER_TYPE(InputManager)

CAMPER_STARTUP_HOOK(InputManagerInit) {
    InputManager::LoadOrCreateInstance();
}

InputManager::~InputManager() {
    // The handler captured `this`, so it must leave the action before the manager's memory goes.
    ReleaseEscapeInput();
}

void InputManager::OnInitialized() {
    SetDefaults();
}

// Runs at each initialisation, also on an instance that already served, so it starts from nothing.
// The active context is cleared first: otherwise the push at the end could find the default
// context already active and would skip switching behaviours and raising the event.
void InputManager::SetDefaults() {
    _activeContext = nullptr;
    _lastEscapeCallbackRemoveFrame = -1;
    _behaviours.clear();
    _behaviours.reserve(16);
    _escapeCallbacks.clear();
    _contextStack.clear();

    // Without this a second initialisation would leave the earlier handler registered, and one
    // press would run two callbacks.
    ReleaseEscapeInput();
    engine::InputAction* escape = _escapeInput.Action();
    // A manager made without content has no references; one from content should have named them.
    const bool fromContent = !ResourcePath().empty();
    if (!escape) {
        if (fromContent)
            engine::Log::Warning(fmt::format("Resources/{}: the Escape input '{}' is not found; the built-in "
                                             "Escape action stands in.",
                                             ResourcePath(), _escapeInput._action),
                                 this);
        escape = &engine::Input::EscapeAction();
    }
    if (!_defaultContext && fromContent)
        engine::Log::Warning(
            fmt::format("Resources/{}: no default input context is set; an empty one stands in.",
                        ResourcePath()),
            this);
    // Counted like every other user, so a behaviour that lets go of the same action cannot switch Escape off.
    _escapeAction = escape;
    _escapeToken = DravonInputExtensions::RegisterPerformed(
        *escape, [this](const engine::InputCallbackContext&) { RaiseEscapeCallback(); });

    PushContext(DefaultContext());
}

void InputManager::ReleaseEscapeInput() {
    if (engine::InputAction* action = _escapeAction.Get())
        DravonInputExtensions::UnregisterPerformed(*action, _escapeToken);
    _escapeAction = nullptr;
    _escapeToken = 0;
}

InputContext* InputManager::DefaultContext() {
    if (InputContext* context = _defaultContext.Get()) return context;
    if (!_standInContext) {
        _standInContext = engine::DataAsset::CreateInstance<InputContext>();
        _standInContext->SetName("Default");
    }
    return _standInContext.get();
}

bool InputManager::IsDefaultContext() const {
    const InputContext* active = _activeContext.Get();
    return active &&
           (active == _defaultContext.Get() || (!_defaultContext && active == _standInContext.get()));
}

// Pushing the active context again only adds an entry, which needs a pop of its own.
void InputManager::PushContext(InputContext* context) {
    if (!context) return;
    _contextStack.emplace_back(context);
    if (context != _activeContext.Get()) Activate(context);
}

// With the stack [D, M, P] and P active, popping M leaves [D, P] and switches nothing; popping P
// then leaves [D] and activates D.
void InputManager::PopContext(InputContext* context) {
    if (!context) return;
    const auto it =
        std::find_if(_contextStack.begin(), _contextStack.end(),
                     [context](const engine::Ref<InputContext>& c) { return c.Get() == context; });
    if (it == _contextStack.end()) return;
    _contextStack.erase(it);
    if (context != _activeContext.Get()) return;
    // A context pushed twice is still on top after one pop: nothing changes then.
    while (!_contextStack.empty() && !_contextStack.back()) _contextStack.pop_back();
    if (_contextStack.empty()) {
        // If the default context itself was the last entry, it goes straight back and is still
        // active, so no event is raised.
        PushContext(DefaultContext());
        return;
    }
    InputContext* top = _contextStack.back().Get();
    if (top != _activeContext.Get()) Activate(top);
}

void InputManager::Activate(InputContext* context) {
    // Set before the loop, so a behaviour that registers while others are switched is judged by
    // the new context.
    _activeContext = context;
    // Behaviours may register or go while they are switched; each one registered now is visited once.
    const std::vector<engine::Ref<IInputBehaviour>> behaviours = _behaviours;
    for (const auto& behaviour : behaviours)
        if (IInputBehaviour* b = behaviour.Get()) UpdateBehaviourStatus(*b, context);
    // Raised last, when the behaviours listed at the start have been switched, so listeners see
    // the new state.
    ContextChanged.Raise();
}

void InputManager::UpdateBehaviourStatus(IInputBehaviour& behaviour, const InputContext* context) const {
    switch (behaviour.EnableMode()) {
        case InputEnableMode::BasedOnContext:
            behaviour.SetEnabled(context && context->Allows(behaviour));
            break;
        case InputEnableMode::AlwaysEnabled:
            behaviour.SetEnabled(true);
            break;
        case InputEnableMode::AlwaysDisabled:
            behaviour.SetEnabled(false);
            break;
        case InputEnableMode::Manual:
            // Writes the behaviour's own value back, so the context has no say in it.
            behaviour.SetEnabled(behaviour.Enabled());
            break;
    }
}

// Entries of destroyed behaviours are cleared out here. Duplicates are not looked for: a behaviour
// registered twice is listed twice and needs two unregister calls.
void InputManager::RegisterBehaviour(IInputBehaviour& behaviour) {
    std::erase_if(_behaviours, [](const engine::Ref<IInputBehaviour>& b) { return !b; });
    _behaviours.emplace_back(&behaviour);
    UpdateBehaviourStatus(behaviour, _activeContext.Get());
}

void InputManager::UnregisterBehaviour(IInputBehaviour& behaviour) {
    const auto it =
        std::find_if(_behaviours.begin(), _behaviours.end(),
                     [&behaviour](const engine::Ref<IInputBehaviour>& b) { return b.Get() == &behaviour; });
    if (it != _behaviours.end()) _behaviours.erase(it);
}

// Nothing is remembered on failure; the behaviour follows contexts only if it registers again once
// a manager exists.
bool InputManager::TryRegister(IInputBehaviour& behaviour) {
    InputManager* manager = Instance();
    if (!manager) {
        engine::Log::Warning("No input manager exists yet; an input behaviour keeps its own enabled state.",
                             dynamic_cast<const engine::Object*>(&behaviour));
        return false;
    }
    manager->RegisterBehaviour(behaviour);
    return true;
}

void InputManager::TryUnregister(IInputBehaviour& behaviour) {
    if (InputManager* manager = Instance()) manager->UnregisterBehaviour(behaviour);
}

void InputManager::DropDeadCallbacks() {
    std::erase_if(_escapeCallbacks, [](const EscapeCallback& c) { return !c.IsAlive(); });
}

void InputManager::PushEscapeCallback(EscapeCallback callback) {
    if (!callback) return;
    DropDeadCallbacks();
    // Erasing first keeps one entry per callback: with [A, B], pushing A gives [B, A].
    std::erase(_escapeCallbacks, callback);
    _escapeCallbacks.push_back(std::move(callback));
}

// Takes the callback out wherever it stands in the stack. The removal frame is not recorded, as no
// Escape press was used up.
void InputManager::PopEscapeCallback(const EscapeCallback& callback) {
    DropDeadCallbacks();
    const auto it = std::find(_escapeCallbacks.begin(), _escapeCallbacks.end(), callback);
    if (it != _escapeCallbacks.end()) _escapeCallbacks.erase(it);
}

// Being const, it counts the live entries instead of dropping the dead ones, so the result can be
// smaller than the size of EscapeCallbacks().
int InputManager::EscapeCallbacksCount() const {
    return static_cast<int>(std::count_if(_escapeCallbacks.begin(), _escapeCallbacks.end(),
                                          [](const EscapeCallback& c) { return c.IsAlive(); }));
}

bool InputManager::HasEscapeCallbacks() const {
    // The update comes before the count because it can itself run the Escape handler. If the last
    // callback runs in frame 120, the answer stays true through frame 120 and is false from 121
    // on.
    engine::Input::Update();
    return EscapeCallbacksCount() > 0 ||
           _lastEscapeCallbackRemoveFrame == static_cast<int>(engine::Time::FrameCount());
}

void InputManager::RaiseEscapeCallback() {
    DropDeadCallbacks();
    if (_escapeCallbacks.empty()) return;
    // Moved out and popped before the call, so the callback can push itself or another one without
    // that entry being removed or the running one being destroyed.
    const EscapeCallback top = std::move(_escapeCallbacks.back());
    _escapeCallbacks.pop_back();
    _lastEscapeCallbackRemoveFrame = static_cast<int>(engine::Time::FrameCount());
    top();
}

CAMPER_DEFINE_FIELDS(InputManager)
