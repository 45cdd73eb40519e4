#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Transform.h"

namespace engine {

class Scene;
class Behaviour;

// An object of a scene: name, tag, layer, active flag, one Transform and the components it owns.
// A parent owns its children; a scene owns its roots.
class SceneObject final : public Object {
public:
    static constexpr const char* DEFAULT_TAG = "Untagged";

    // Made in the active scene, or under `parent` (in the parent's scene).
    static SceneObject* Create(std::string name = "New Object", Transform* parent = nullptr);
    static SceneObject* Create(std::string name, Scene& scene);

    ~SceneObject() override;

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    int Layer() const { return _layer; }
    // Throws std::out_of_range outside 0 to 31.
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    bool HideInHierarchy() const { return _hideInHierarchy; }
    void SetHideInHierarchy(bool hide) { _hideInHierarchy = hide; }

    Scene* GetScene() const { return _scene; }
    // The identity of the template this object was made from ("" for none): its resource path.
    const std::string& TemplateId() const { return _templateId; }
    void SetTemplateId(std::string id) { _templateId = std::move(id); }
    // True for objects of a scene that runs (not templates or objects held outside the open scenes).
    bool IsInLiveScene() const;

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "T must be a component");
        static_assert(!std::is_same_v<T, Transform>, "every object has exactly one Transform");
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    // Takes ownership; runs the component's creation hooks at once when the object is active.
    Component* AddComponent(std::unique_ptr<Component> component);

    size_t ComponentCount() const { return _components.size() + 1; }
    // Index 0 is the Transform.
    Component* ComponentAt(size_t index) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // This object first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    SceneObject* Parent() const { return _parent; }
    size_t ChildCount() const { return _children.size(); }
    SceneObject* ChildAt(size_t index) const { return _children.at(index).get(); }
    SceneObject* Root();

    // Calls `visit` for this object and every descendant, depth first; children added meanwhile
    // are not guaranteed to be visited.
    template <class F>
    void ForEachInHierarchy(F&& visit, bool includeInactive = true);

protected:
    void DestroyNow() override;

private:
    friend class Transform;
    friend class Scene;
    friend class Runtime;
    friend class Component;

    explicit SceneObject(std::string name);

    // Places an object (and its subtree) under `parent`, or among the roots of `scene` when parent is
    // null, at `index` (-1: last), and brings its activity up to date.
    static SceneObject* Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent, Scene* scene, int index);
    std::unique_ptr<SceneObject> Detach();
    std::vector<std::unique_ptr<SceneObject>>& Siblings();
    // Disable hooks for every object of every hierarchy, then destroy hooks; frees nothing.
    static void RunTeardownHooks(const std::vector<SceneObject*>& roots);
    void SetSceneRecursive(Scene* scene);
    bool ComputeActive() const;
    // Brings every component and child in line with the object's activity.
    void RefreshActive();
    void CollectActivityChanges(std::vector<std::pair<SceneObject*, bool>>& changes);
    void CollectSubtree(std::vector<SceneObject*>& out);
    void DestroyComponentNow(Component* component);
    static std::unique_ptr<SceneObject> MakeOwned(std::string name);

    Transform _transform;
    std::string _tag = DEFAULT_TAG;
    std::string _templateId;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _hideInHierarchy = false;
    bool _destroying = false;
    Scene* _scene = nullptr;
    SceneObject* _parent = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<SceneObject>> _children;
};

// ---- templates ----

template <class T>
T* SceneObject::GetComponent() const {
    if constexpr (std::is_base_of_v<T, Transform>) {
        return const_cast<Transform*>(&_transform);
    } else if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
        // Nothing derives from a final class, so its own type is the only match: comparing types spares
        // the cast, which compares class names up every other component's bases before it fails.
        for (const auto& c : _components)
            if (typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
        return nullptr;
    } else {
        for (const auto& c : _components)
            if (T* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
    if constexpr (std::is_base_of_v<T, Transform>) out.push_back(const_cast<Transform*>(&_transform));
    for (const auto& c : _components)
        if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : _children)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents(out);
    for (const auto& child : _children) child->GetComponentsInChildren(out, includeInactive);
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* o = this; o; o = o->_parent)
        if (includeInactive || o->_activeInHierarchy)
            if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (const SceneObject* o = this; o; o = o->_parent)
        if (includeInactive || o->_activeInHierarchy) o->GetComponents(out);
    return out;
}

template <class F>
void SceneObject::ForEachInHierarchy(F&& visit, bool includeInactive) {
    if (!includeInactive && !_activeInHierarchy) return;
    visit(*this);
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->ForEachInHierarchy(visit, includeInactive);
}

template <class T>
T* Component::GetComponent() const {
    return _owner->GetComponent<T>();
}
template <class T>
bool Component::TryGetComponent(T*& out) const {
    return _owner->TryGetComponent(out);
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return _owner->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _owner->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _owner->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
