#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"

namespace engine {

enum class Space { World, Self };

// Told when a transform changes: its pose or a parent's (TransformChanged, also for a parent's move),
// or its place in the hierarchy (HierarchyChanged: a new parent or a new sibling index). The interface
// layer's rectangles keep their canvases current through it.
class ITransformWatcher {
public:
    virtual void TransformChanged() = 0;
    virtual void HierarchyChanged() = 0;

protected:
    ~ITransformWatcher() = default;
};

// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
// World values are cached and recomputed only after the transform or one of its parents changed.
class Transform final : public Component {
public:
    Transform* Parent() const;
    // Keeps the world pose by default; otherwise keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    size_t ChildCount() const;
    Transform* GetChild(size_t index) const;
    // Finds a descendant by a path of child names separated by '/'.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // True when this transform is `other` or lies below it.
    bool IsChildOf(const Transform& other) const;

    glm::vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& p);
    glm::quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& q);
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& s);
    // Degrees, each in [0, 360).
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    // The world scale, exact only without skew from rotated, non-uniformly scaled parents.
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;

    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    // Rotation only.
    glm::vec3 TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    // Rotation and scale.
    glm::vec3 TransformVector(const glm::vec3& v) const;
    glm::vec3 InverseTransformVector(const glm::vec3& v) const;

    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Grows whenever a mirrored transform changes or moves in the hierarchy, so a system that mirrors
    // transforms (physics) can skip its scan while none moved; a camera or a view moving costs it
    // nothing. Once mirrored, a transform stays so. Counted per runtime, the current one; 0 without.
    static uint64_t MirroredChangeCount();
    void MarkMirrored() { _mirrored = true; }
    // Hands over the mirrored transforms that changed since the last call, each once: moved, scaled,
    // reparented, or below one that was. `into` is swapped with the list, so keep it between calls.
    // A transform left dirty after this is only reported again once it moves itself.
    static void TakeMirroredChanges(std::vector<Ref<Transform>>& into);

    // One watcher per transform; a component of the same object that clears it before it goes.
    void SetWatcher(ITransformWatcher* watcher) { _watcher = watcher; }
    ITransformWatcher* Watcher() const { return _watcher; }

private:
    friend class SceneObject;
    Transform() = default;
    void MarkDirty();
    void UpdateCache() const;

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1, 0, 0, 0};
    glm::vec3 _localScale{1.0f};

    mutable glm::mat4 _localToWorld{1.0f};
    mutable glm::quat _worldRotation{1, 0, 0, 0};
    // A dirty transform has only dirty descendants, so marking stops at the first one already dirty.
    mutable bool _dirty = true;
    bool _mirrored = false;
    // On the runtime's list of changed mirrored transforms.
    bool _listed = false;
    // Raw: the watcher is a component of this object and clears itself before it is destroyed.
    ITransformWatcher* _watcher = nullptr;
};

}  // namespace engine
