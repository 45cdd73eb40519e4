#pragma once

#include <vector>

#include "engine/Core/Behaviour.h"
#include "engine/Core/ComponentType.h"
#include "engine/Core/Runtime.h"

// Functions on scene objects, their components and their hierarchies.
class DravonExtensions {
public:
    template <class T>
    static T* GetOrAddComponent(engine::SceneObject& object) {
        if (T* existing = object.GetComponent<T>()) return existing;
        return object.AddComponent<T>();
    }
    // Null when the type cannot be made (abstract, or it needs constructor arguments).
    static engine::Component* GetOrAddComponent(engine::SceneObject& object, const engine::ComponentType& type);

    // The object's T when its exact type is `targetType`; otherwise destroys the T it has (at the end of
    // the frame), adds a `targetType` and returns it as a T (null when it is not one).
    template <class T>
    static T* GetAddOrSwapComponent(engine::SceneObject& object, const engine::ComponentType& targetType) {
        T* existing = object.GetComponent<T>();
        if (existing && targetType.IsExactly(*existing)) return existing;
        if (existing) engine::Object::Destroy(dynamic_cast<engine::Object*>(existing));
        engine::Component* added = AddOfType(object, targetType);
        return added ? dynamic_cast<T*>(added) : nullptr;
    }

    template <class T>
    static bool HasComponent(const engine::SceneObject& object) {
        return object.GetComponent<T>() != nullptr;
    }

    // The T of the first direct child, in child order, that has one.
    template <class T>
    static T* GetComponentInFirstChildren(const engine::SceneObject& object) {
        for (size_t i = 0; i < object.ChildCount(); ++i)
            if (T* found = object.ChildAt(i)->GetComponent<T>()) return found;
        return nullptr;
    }

    // Per direct child in order: all its T components, or only its first.
    template <class T>
    static std::vector<T*> GetComponentsInFirstChildren(const engine::SceneObject& object, bool multipleOnSameObject) {
        std::vector<T*> list;
        GetComponentsInFirstChildren(object.GetTransform(), list, multipleOnSameObject);
        return list;
    }
    template <class T>
    static void GetComponentsInFirstChildren(const engine::Transform& transform, std::vector<T*>& list,
                                             bool multipleOnSameObject) {
        list.clear();
        const engine::SceneObject& object = transform.GetSceneObject();
        for (size_t i = 0; i < object.ChildCount(); ++i) {
            engine::SceneObject* child = object.ChildAt(i);
            if (multipleOnSameObject)
                child->GetComponents(list);
            else if (T* found = child->GetComponent<T>())
                list.push_back(found);
        }
    }

    // The first T under the hierarchy's root, depth first, the root included, among active objects.
    template <class T>
    static T* GetComponentInRoot(engine::SceneObject& object) {
        return object.Root()->GetComponentInChildren<T>(false);
    }

    // Looks in the object and its active descendants first, then in the whole hierarchy from the root.
    template <class T>
    static bool TryGetComponentInHierarchy(engine::SceneObject& object, T*& out) {
        out = object.GetComponentInChildren<T>(false);
        if (!out) out = GetComponentInRoot<T>(object);
        return out != nullptr;
    }

    // True when `root` is `transform` or one of its parents; false when either is missing.
    static bool IsChildOfTransform(const engine::Transform* transform, const engine::Transform* root);

    // True for an object that belongs to no open scene: a template, not a scene instance.
    static bool IsMoldpiece(const engine::Component& component);
    static bool IsMoldpiece(const engine::SceneObject& object);

    static void SetLayersInChildren(engine::SceneObject& object, int layer);

private:
    static engine::Component* AddOfType(engine::SceneObject& object, const engine::ComponentType& type);
};
