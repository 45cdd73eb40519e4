#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Content/Template.h"
#include "engine/Core/SceneObject.h"

namespace engine {

// Copies an object tree (a template's, or a live object's, as pools do) with every component's
// designer fields. The copy is built inactive in the holding scene, its references into the copied
// tree are pointed at the copies, and only then does it join `parent` (or the active scene), so its
// hooks run once the whole copy exists. Components of unregistered types are not copied (logged).
// Keeps the original's local position and rotation under the new parent.
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
// Places the copy at a world position and rotation.
SceneObject* Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                         Transform* parent = nullptr);
// Null (logged) for a template without a tree.
SceneObject* Instantiate(const Template& original, Transform* parent = nullptr);
SceneObject* Instantiate(const Template& original, const glm::vec3& position, const glm::quat& rotation,
                         Transform* parent = nullptr);

// Copies a tree that stays inactive (its root switched off before it joins), so none of its hooks
// run until someone activates it; pools keep their stock this way.
SceneObject* InstantiateInactive(const SceneObject& original, Transform* parent = nullptr);

// Copies the component's object and returns the copy's matching component.
template <class T>
T* InstantiateComponent(const T& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

namespace detail {
struct PlaceAt {
    bool set = false;
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    bool inactive = false;
};
SceneObject* CloneTree(const SceneObject& original, const std::string& templateId, const PlaceAt& place,
                       Transform* parent, const Object* find, Object** found);
// A copy of the template's tree for a tree still being built (a scene being loaded): under `parent`,
// or a root in the holding scene. Nothing wakes; the tree it joins decides when.
SceneObject* CopyForTree(const Template& original, SceneObject* parent);
}  // namespace detail

template <class T>
T* InstantiateComponent(const T& original, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
    const Component& c = original;
    Object* found = nullptr;
    detail::CloneTree(c.GetSceneObject(), c.GetSceneObject().TemplateId(), {true, position, rotation, false}, parent,
                      &c, &found);
    return dynamic_cast<T*>(found);
}

}  // namespace engine
