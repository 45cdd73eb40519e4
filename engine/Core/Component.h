#pragma once

#include <vector>

#include "engine/Core/Object.h"

namespace engine {

class SceneObject;
class Transform;

// A part of one scene object. The object owns it; it lives until it or its object is destroyed.
class Component : public Object {
public:
    ~Component() override;

    SceneObject& GetSceneObject() const { return *_owner; }
    Transform& GetTransform() const;

    // A component carries its object's name and tag.
    const std::string& Name() const override;
    void SetName(std::string name) override;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    bool TryGetComponent(T*& out) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

protected:
    Component() = default;
    void DestroyNow() override;

    // Called by the owner when the object's activity or the component's state may have changed.
    virtual void RefreshState() {}
    // Runs the hooks of leaving: disable then destroy. Plain components have none.
    virtual void RunDisableHooks() {}
    virtual void RunDestroyHooks() {}

private:
    friend class SceneObject;
    SceneObject* _owner = nullptr;
};

}  // namespace engine
