#pragma once

#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Runtime.h"

// A service that belongs to one scene and is found in it on first use. T is the deriving class.
// The instance is held by a handle in the current runtime, so once its object is destroyed (a scene
// change, the end of a test) the next read searches again, and a new runtime starts without one.
template <class T>
class Singleton : public engine::Behaviour {
public:
    // The stored instance, else the first active T in the open scenes (stored); null when there is none.
    static T* Instance() {
        engine::Runtime* runtime = engine::Runtime::TryCurrent();
        if (!runtime) return nullptr;
        engine::Ref<T>& held = runtime->Services().Get<Held>().instance;
        if (!held) held = runtime->FindFirstObjectOfType<T>();
        return held.Get();
    }
    static void SetInstance(T* instance) { engine::Service<Held>().instance = instance; }

protected:
    Singleton() = default;

private:
    struct Held {
        engine::Ref<T> instance;
    };
};
