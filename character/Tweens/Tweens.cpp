/*
 * Finds the scene's tween driver and the runtime's pools and hands each call on to them. Starting
 * a tween asks for the driver afresh, while stopping one goes through the driver pointer the tween
 * itself carries. The bulk stops walk the open scenes and pass over those where no driver is
 * found.
 */
#include "character/Tweens/Tweens.h"

#include <fmt/format.h>

#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneHost.h"
#include "engine/Core/SceneObject.h"

TweenHandler* Tweens::SceneTweenHandler() { return engine::SceneHost<TweenHandler>("SceneTweens"); }

bool Tweens::HasSceneTweenHandler() { return engine::HasSceneHost<TweenHandler>(); }

TweenPool& Tweens::Pool() { return engine::Service<TweenPool>(); }

void Tweens::ReleaseTween(ValueTween<>& tween) {
    Pool().Release(tween);
}

// Reached from Release for value types without a pool. It only logs, so the tween stays with the
// caller; the name comes from typeid and its spelling depends on the compiler.
void Tweens::RefuseRelease(std::string_view typeName) {
    engine::Log::Error(fmt::format("Tweens: there is no pool for tweens of type {}.", typeName));
}

void Tweens::StartUpdate(ValueTween<>* tween, bool unscaled) {
    if (!tween) return;
    // With no driver the tween is dropped without a log line, unlike in Play.
    if (TweenHandler* driver = SceneTweenHandler()) driver->Add(*tween, unscaled);
}

void Tweens::StartUpdate(ValueTween<>* tween, float delay, std::function<void()> callback, bool unscaled) {
    if (!tween) return;
    if (TweenHandler* driver = SceneTweenHandler())
        driver->AddDelayed(*tween, std::move(callback), tween_detail::CheckedDelay(delay), unscaled);
}

bool Tweens::StopUpdate(ValueTween<>* tween) { return tween && tween->_driver && tween->_driver->Remove(*tween); }

void Tweens::CancelAllForObject(const engine::Component* parent) {
    engine::Runtime* runtime = engine::Runtime::TryCurrent();
    if (!parent || !runtime) return;
    // Play picks its driver at the time of the call, so one owner's tweens can be spread over
    // several scenes.
    for (engine::Scene* scene : runtime->OpenScenes())
        if (TweenHandler* handler = engine::FindSceneHost<TweenHandler>(*scene)) handler->CancelAllForObject(*parent);
}

void Tweens::ClearAll() {
    engine::Runtime* runtime = engine::Runtime::TryCurrent();
    if (!runtime) return;
    for (engine::Scene* scene : runtime->OpenScenes())
        if (TweenHandler* handler = engine::FindSceneHost<TweenHandler>(*scene)) handler->ClearAll();
}
