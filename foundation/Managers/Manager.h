#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/Content/DataAsset.h"
#include "engine/Content/Resources.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/ComponentType.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/SceneObject.h"

template <class T = void>
class Manager;

// A global service stored as a data asset, so designers set its values in content, and present once
// for the run. Manager<> is the common base of every manager; Manager<T> holds the one instance of T.
// Runtime objects of managers (pooled audio sources and the like) live under one persistent scene
// object, "Managers".
template <>
class Manager<void> : public engine::DataAsset {
public:
    static constexpr std::string_view MANAGERS_PATH = "Managers/";

    // Made (tagged "GameController" and kept across scenes) when absent or destroyed.
    static engine::SceneObject* GetManagersRoot();

    // A new object called `name` under the managers root with a fresh T on it. Managers call it from
    // OnInitialized for a scene-side part that runs per frame or hosts routines.
    template <class C>
    static C* CreateRuntimeObject(std::string name) {
        engine::SceneObject* root = GetManagersRoot();
        // Made under the root at once, so the component's hooks already see where it lives.
        engine::SceneObject* object = engine::SceneObject::Create(std::move(name), &root->GetTransform());
        return object->AddComponent<C>();
    }

    // Destroys the managers root at once; the next GetManagersRoot makes a fresh one.
    static void Reload();

protected:
    Manager() = default;
};

// The manager of type T (the deriving class itself). Start-up hooks call LoadOrCreateInstance (or
// CreateInstance for managers that have no content); from then on Instance is set for the run. The
// instance belongs to the current runtime: a new runtime starts without one.
template <class T>
class Manager : public Manager<> {
public:
    // Null before start-up (or without a runtime), and once a loaded instance left the resource cache.
    static T* Instance() {
        const InstanceState* state = engine::FindService<InstanceState>();
        return state ? state->instance.Get() : nullptr;
    }

    // The asset from content if there is one, else a fresh T with the code's defaults; then
    // OnInitialized, also when the instance already existed.
    static void LoadOrCreateInstance() {
        InstanceState& state = State();
        if (!state.instance) state.instance = LoadInstance();
        if (!state.instance) MakeFresh(state);
        static_cast<Manager*>(state.instance.Get())->OnInitialized();
    }

    // A fresh T, never one from content; then OnInitialized.
    static void CreateInstance() {
        InstanceState& state = State();
        if (!state.instance) MakeFresh(state);
        static_cast<Manager*>(state.instance.Get())->OnInitialized();
    }

    // "Managers/" + the simple type name of T, else the first T anywhere under "Managers/"; null when
    // content has none. Loaded assets belong to the resource cache.
    static T* LoadInstance() {
        const std::string typeName =
            engine::TypeRegistry::SimpleName(engine::ComponentType::Demangle(typeid(T).name()));
        const std::string path = std::string(MANAGERS_PATH) + typeName;
        if (engine::Object* asset = engine::Resources::LoadObject(path))
            if (T* typed = dynamic_cast<T*>(asset)) return typed;
        auto all = engine::Resources::LoadAll<T>(MANAGERS_PATH);
        return all.empty() ? nullptr : all.front();
    }

protected:
    Manager() = default;
    virtual void OnInitialized() {}

private:
    struct InstanceState {
        // A handle: a loaded instance belongs to the resource cache, which may drop it.
        engine::Ref<T> instance;
        // Only a fresh instance lives here.
        std::unique_ptr<T> owned;
    };
    static InstanceState& State() { return engine::Service<InstanceState>(); }

    static void MakeFresh(InstanceState& state) {
        state.owned = engine::DataAsset::CreateInstance<T>();
        state.instance = state.owned.get();
    }
};
