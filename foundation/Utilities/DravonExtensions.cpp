/*
 * Adds components by runtime type, tests parentage and template status, and sets layers across a
 * hierarchy. GetOrAddComponent searches before it falls back to AddOfType, which the header's swap
 * template also uses, so both give null and a logged error for a type without a create function.
 */
#include "foundation/Utilities/DravonExtensions.h"

#include <fmt/format.h>

#include "engine/Core/Log.h"

using engine::Component;
using engine::SceneObject;

Component* DravonExtensions::AddOfType(SceneObject& object, const engine::ComponentType& type) {
    if (!type.create) {
        engine::Log::Error(fmt::format("The component type '{}' cannot be added by type.", type.name), &object);
        return nullptr;
    }
    return object.AddComponent(type.create());
}

Component* DravonExtensions::GetOrAddComponent(SceneObject& object, const engine::ComponentType& type) {
    // The first match in component order is returned; nothing is added unless the whole list has
    // been searched.
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        if (type.isInstance(*c)) return c;
    }
    return AddOfType(object, type);
}

bool DravonExtensions::IsChildOfTransform(const engine::Transform* transform, const engine::Transform* root) {
    if (!transform || !root) return false;
    return transform->IsChildOf(*root);
}

bool DravonExtensions::IsMoldpiece(const Component& component) { return IsMoldpiece(component.GetSceneObject()); }

bool DravonExtensions::IsMoldpiece(const SceneObject& object) {
    const engine::Scene* scene = object.GetScene();
    // An object in a scene that is not loaded counts as a template too, so the answer can change
    // once loading finishes.
    return !scene || scene->Kind() == engine::SceneKind::Holding || !scene->IsLoaded();
}

void DravonExtensions::SetLayersInChildren(SceneObject& object, int layer) {
    object.ForEachInHierarchy([layer](SceneObject& o) { o.SetLayer(layer); });
}
