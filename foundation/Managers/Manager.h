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

private:
    static engine::Ref<engine::SceneObject> s_ManagersRoot;
};

// The manager of type T (the deriving class itself). Start-up hooks call LoadOrCreateInstance (or
// CreateInstance for managers that have no content); from then on Instance is set for the run. The
// instance is forgotten when the resource cache is reset, which the runtime does at teardown.
template <class T>
class Manager : public Manager<> {
public:
    // Null before start-up.
    static T* Instance() { return s_Instance; }

    // The asset from content if there is one, else a fresh T with the code's defaults; then
    // OnInitialized, also when the instance already existed.
    static void LoadOrCreateInstance() {
        ListenForReset();
        if (!s_Instance) s_Instance = LoadInstance();
        if (!s_Instance) MakeFresh();
        static_cast<Manager*>(s_Instance)->OnInitialized();
    }

    // A fresh T, never one from content; then OnInitialized.
    static void CreateInstance() {
        ListenForReset();
        if (!s_Instance) MakeFresh();
        static_cast<Manager*>(s_Instance)->OnInitialized();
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
    static void MakeFresh() {
        s_Owned = engine::DataAsset::CreateInstance<T>();
        s_Instance = s_Owned.get();
    }

    static void ListenForReset() {
        [[maybe_unused]] static const int token = engine::Resources::AddResetListener([] {
            s_Instance = nullptr;
            s_Owned.reset();
        });
    }

    static inline T* s_Instance = nullptr;
    // Only a fresh instance lives here; a loaded one belongs to the resource cache.
    static inline std::unique_ptr<T> s_Owned;
};
