#pragma once

#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Runtime.h"

// A service that belongs to one scene and is found in it on first use. T is the deriving class.
// The instance is held by a handle, so once its object is destroyed (a scene change, the end of a
// test) the next read searches again.
template <class T>
class Singleton : public engine::Behaviour {
public:
    // The stored instance, else the first active T in the open scenes (stored); null when there is none.
    static T* Instance() {
        if (!s_Instance) {
            engine::Runtime* runtime = engine::Runtime::TryCurrent();
            s_Instance = runtime ? runtime->FindFirstObjectOfType<T>() : nullptr;
        }
        return s_Instance.Get();
    }
    static void SetInstance(T* instance) { s_Instance = instance; }

protected:
    Singleton() = default;

private:
    static inline engine::Ref<T> s_Instance;
};
