/*
 * Copies object trees in two passes: CopyObject builds the objects and default-made components and
 * maps every original to its copy, then CopyTree fills in the component fields with that map at
 * hand. CloneTree names and places the result and moves it to its parent or the active scene; the
 * public overloads differ in the placement and template id they pass. CopyForTree stops after the
 * copying and leaves the joining to its caller.
 */
#include "engine/Content/Instantiate.h"

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/ComponentType.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"

namespace engine {
namespace detail {
namespace {

// A component whose fields are still to be copied, with the original to take them from. Neither
// pointer owns anything.
struct Pair {
    Component* copy;
    const Component* source;
};

// Copies one object and then, depth first, its children, adding to `context` and `pairs` as it
// goes. No component fields are copied yet.
SceneObject* CopyObject(const SceneObject& source, SceneObject* parent, Scene& holding, CopyContext& context,
                        std::vector<Pair>& pairs) {
    // Only a root goes straight into the holding scene; a child is created under its parent's
    // copy.
    SceneObject* copy = parent ? SceneObject::Create(source.Name(), &parent->GetTransform())
                               : SceneObject::Create(source.Name(), holding);
    copy->SetTag(source.Tag());
    copy->SetLayer(source.Layer());
    copy->SetActive(source.ActiveSelf());
    copy->SetHideInHierarchy(source.HideInHierarchy());
    copy->SetTemplateId(source.TemplateId());
    const Transform& from = source.GetTransform();
    Transform& to = copy->GetTransform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    // Object and transform are entered separately, as a field may refer to either.
    context.copies[&source] = copy;
    context.copies[&from] = &to;

    // Starts at 1 because the new object already has its transform, whose values were copied
    // above.
    for (size_t i = 1; i < source.ComponentCount(); ++i) {
        const Component* c = source.ComponentAt(i);
        const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(*c)));
        // Skipped before it enters the map, so nothing can be redirected to a copy that does not
        // exist.
        if (!info) {
            Log::Error(
                fmt::format("'{}' has a component of the unregistered type {}; the copy goes without it.",
                            source.Name(), ComponentType::Demangle(typeid(*c).name())),
                c);
            continue;
        }
        // The registry creates a plain Object; ownership is released and wrapped again as a
        // Component because a unique_ptr does not convert down to a derived type.
        std::unique_ptr<Object> made = info->create();
        auto* added = copy->AddComponent(std::unique_ptr<Component>(static_cast<Component*>(made.release())));
        context.copies[c] = added;
        pairs.push_back({added, c});
    }
    for (size_t i = 0; i < source.ChildCount(); ++i)
        CopyObject(*source.ChildAt(i), copy, holding, context, pairs);
    return copy;
}

// The whole tree first, then every component's fields, so references into the tree find their copies.
SceneObject* CopyTree(const SceneObject& original, SceneObject* parent, const std::string& templateId,
                      CopyContext& context) {
    std::vector<Pair> pairs;
    SceneObject* copy = CopyObject(original, parent, Runtime::Current().HoldingScene(), context, pairs);
    // Replaces the id CopyObject took from the source, on the root only; nested objects keep
    // theirs.
    copy->SetTemplateId(templateId);
    for (const Pair& p : pairs) p.copy->CopyFieldsFrom(*p.source, context);
    return copy;
}

}  // namespace

// `find` is a component of the original whose copy the caller wants in `found`; both may be null.
SceneObject* CloneTree(const SceneObject& original, const std::string& templateId, const PlaceAt& place,
                       Transform* parent, const Object* find, Object** found) {
    Runtime& runtime = Runtime::Current();
    CopyContext context;
    SceneObject* copy = CopyTree(original, nullptr, templateId, context);
    copy->SetName(original.Name() + "(Clone)");
    // Tested with count first, since indexing a missing key would insert it. A component that was
    // not copied gives null.
    if (found) *found = context.copies.count(find) ? context.copies[find] : nullptr;

    // Placed before it joins, so its first hooks already see it where it belongs.
    Transform& t = copy->GetTransform();
    // SetParent below gets local values, so a world placement is converted first: under an
    // unrotated, unscaled parent at x = 10, a world x of 12 becomes a local x of 2.
    if (place.set) {
        t.SetLocalPosition(parent ? parent->InverseTransformPoint(place.position) : place.position);
        t.SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * place.rotation : place.rotation);
    }
    // Has to precede the join, which would otherwise wake the copy.
    if (place.inactive) copy->SetActive(false);
    // Joining a live scene wakes the whole copy at once.
    if (parent)
        t.SetParent(parent, false);
    else if (Scene* scene = runtime.ActiveScene())
        runtime.MoveToScene(*copy, *scene);
    return copy;
}

SceneObject* CopyForTree(const Template& original, SceneObject* parent) {
    // Returns null without logging, unlike the Instantiate overloads for templates.
    if (!original.Root()) return nullptr;
    CopyContext context;
    return CopyTree(*original.Root(), parent, original.ResourcePath(), context);
}

}  // namespace detail

SceneObject* Instantiate(const SceneObject& original, Transform* parent) {
    return detail::CloneTree(original, original.TemplateId(), {}, parent, nullptr, nullptr);
}

SceneObject* Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                         Transform* parent) {
    return detail::CloneTree(original, original.TemplateId(), {true, position, rotation, false}, parent,
                             nullptr, nullptr);
}

// Leaves `set` false, so the original's local position and rotation stay.
SceneObject* InstantiateInactive(const SceneObject& original, Transform* parent) {
    detail::PlaceAt place;
    place.inactive = true;
    return detail::CloneTree(original, original.TemplateId(), place, parent, nullptr, nullptr);
}

SceneObject* Instantiate(const Template& original, Transform* parent) {
    if (!original.Root()) {
        Log::Error(fmt::format("The template '{}' has no objects to instantiate.", original.Name()),
                   &original);
        return nullptr;
    }
    // The root's copy carries the template's resource path as its id, whatever id the template's
    // own root has.
    return detail::CloneTree(*original.Root(), original.ResourcePath(), {}, parent, nullptr, nullptr);
}

SceneObject* Instantiate(const Template& original, const glm::vec3& position, const glm::quat& rotation,
                         Transform* parent) {
    if (!original.Root()) {
        Log::Error(fmt::format("The template '{}' has no objects to instantiate.", original.Name()),
                   &original);
        return nullptr;
    }
    return detail::CloneTree(*original.Root(), original.ResourcePath(), {true, position, rotation, false},
                             parent, nullptr, nullptr);
}

}  // namespace engine
