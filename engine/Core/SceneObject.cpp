/*
 * Builds and takes apart the tree of scene objects and keeps an object's activity in step with its
 * place in that tree. Creation ends in Adopt, which gives ownership to a parent or a scene, sets
 * the back pointers and then refreshes activity, in that order because activity is worked out from
 * the parent or the scene. A change of activity first updates the flags of the affected subtree,
 * then lets the components react. Destruction runs the hooks while the tree still stands, then
 * unlinks and frees. Hooks may alter component lists, so the component loops that call them go by
 * index and read the size again at each step.
 */
#include "engine/Core/SceneObject.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/Core/Behaviour.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"

namespace engine {

SceneObject::SceneObject(std::string name) {
    Object::SetName(std::move(name));
    // The transform is a plain member and never passes through AddComponent, so its owner is set
    // here.
    _transform._owner = this;
}

SceneObject::~SceneObject() {
    // Children first, then components, so nothing below outlives what it hangs from.
    _children.clear();
    _components.clear();
}

std::unique_ptr<SceneObject> SceneObject::MakeOwned(std::string name) {
    // The constructor is private, out of reach of std::make_unique, hence the plain new.
    return std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
}

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    if (parent) {
        SceneObject& p = parent->GetSceneObject();
        return Adopt(MakeOwned(std::move(name)), &p, p._scene, -1);
    }
    Scene* scene = Runtime::Current().ActiveScene();
    if (!scene) throw std::logic_error("SceneObject::Create: there is no active scene");
    return Create(std::move(name), *scene);
}

SceneObject* SceneObject::Create(std::string name, Scene& scene) {
    return Adopt(MakeOwned(std::move(name)), nullptr, &scene, -1);
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range(fmt::format("layer {} is outside 0 to 31", layer));
    _layer = layer;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    // Under an inactive parent this changes only the object's own flag: the computed activity
    // stays false, so no hook runs.
    RefreshActive();
}

bool SceneObject::IsInLiveScene() const { return _scene && _scene->IsLive(); }

SceneObject* SceneObject::Root() {
    SceneObject* o = this;
    while (o->_parent) o = o->_parent;
    return o;
}

Component* SceneObject::ComponentAt(size_t index) const {
    if (index == 0) return const_cast<Transform*>(&_transform);
    // Shifted by one for the Transform: index 1 is _components[0], and an index past the end
    // throws std::out_of_range.
    return _components.at(index - 1).get();
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) throw std::invalid_argument("AddComponent: no component");
    if (component->_owner) throw std::invalid_argument("AddComponent: the component already has an object");
    component->_owner = this;
    Component* raw = component.get();
    _components.push_back(std::move(component));
    // On an inactive object the component just waits; RefreshActive brings it up to date once the
    // object becomes active.
    if (_activeInHierarchy) raw->RefreshState();
    return raw;
}

// Reads the parent's stored flag instead of climbing to the root, so a parent's flag must be
// updated before its children's.
bool SceneObject::ComputeActive() const {
    if (!_activeSelf || _destroying) return false;
    if (_parent) return _parent->_activeInHierarchy;
    return _scene && _scene->IsLive();
}

void SceneObject::CollectActivityChanges(std::vector<std::pair<SceneObject*, bool>>& changes) {
    const bool active = ComputeActive();
    // An unchanged flag ends the walk, since children depend on nothing else above them. When a
    // root goes inactive, a child that was already switched off is skipped with its whole subtree.
    if (active == _activeInHierarchy) return;
    _activeInHierarchy = active;
    changes.emplace_back(this, active);
    for (auto& child : _children) child->CollectActivityChanges(changes);
}

void SceneObject::RefreshActive() {
    // Every flag of the subtree changes first, so the first hook already sees the whole tree as it
    // now is; then the hooks run depth first, in component order.
    std::vector<std::pair<SceneObject*, bool>> changes;
    CollectActivityChanges(changes);
    // Suppose A and its child B become active and A's first hook switches A off again. The nested
    // call turns both flags back and refreshes both objects; this loop then leaves A early and
    // skips B, as their flags no longer match the recorded value.
    for (auto [object, active] : changes) {
        if (!active) {
            // Routines belong to the object: they end when it goes inactive, even on disabled behaviours.
            for (size_t i = 0; i < object->_components.size(); ++i)
                if (auto* b = dynamic_cast<Behaviour*>(object->_components[i].get())) b->StopAllRoutines();
        }
        // A hook may change activity again; that newer change brings this object up to date itself.
        for (size_t i = 0; i < object->_components.size() && object->_activeInHierarchy == active; ++i)
            object->_components[i]->RefreshState();
    }
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::Siblings() {
    return _parent ? _parent->_children : _scene->_roots;
}

// Hands ownership to the caller. The scene pointer and the activity flags stay as they were until
// Adopt places the object again.
std::unique_ptr<SceneObject> SceneObject::Detach() {
    auto& siblings = Siblings();
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
    // A scene that is being torn down has already let go of its roots.
    if (it == siblings.end()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    siblings.erase(it);
    _parent = nullptr;
    return owned;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& child : _children) child->SetSceneRecursive(scene);
}

SceneObject* SceneObject::Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent, Scene* scene,
                                int index) {
    SceneObject* raw = object.get();
    auto& siblings = parent ? parent->_children : scene->_roots;
    // With three siblings, index 3 inserts at the end, while -1 or 4 appends.
    if (index < 0 || static_cast<size_t>(index) > siblings.size())
        siblings.push_back(std::move(object));
    else
        siblings.insert(siblings.begin() + index, std::move(object));
    raw->_parent = parent;
    // A subtree shares one scene, so comparing the top object is enough to skip the walk.
    if (raw->_scene != scene) raw->SetSceneRecursive(scene);
    raw->_transform.MarkDirty();
    raw->RefreshActive();
    return raw;
}

void SceneObject::CollectSubtree(std::vector<SceneObject*>& out) {
    out.push_back(this);
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->CollectSubtree(out);
}

// Works on a list gathered up front, parents before children. Marking all objects first makes
// ComputeActive return false for them, so a hook cannot switch a dying object back on. The last
// disable hook has run before the first destroy hook starts.
void SceneObject::RunTeardownHooks(const std::vector<SceneObject*>& roots) {
    std::vector<SceneObject*> all;
    for (SceneObject* r : roots) r->CollectSubtree(all);
    for (SceneObject* o : all) o->_destroying = true;
    for (SceneObject* o : all) {
        // Cleared one object at a time, unlike in RefreshActive: while a parent's disable hooks
        // run, its children can still read as active.
        o->_activeInHierarchy = false;
        for (size_t i = 0; i < o->_components.size(); ++i) o->_components[i]->RunDisableHooks();
    }
    for (SceneObject* o : all)
        for (size_t i = 0; i < o->_components.size(); ++i) o->_components[i]->RunDestroyHooks();
}

void SceneObject::DestroyNow() {
    // Also stops a hook from destroying an object whose own or whose ancestor's teardown is
    // already under way.
    if (_destroying) return;
    RunTeardownHooks({this});
    // Unlinked before it is freed, so the sibling list no longer holds the object while its
    // destructor runs. Nothing may touch this object after the reset.
    auto owned = Detach();
    owned.reset();
}

void SceneObject::DestroyComponentNow(Component* component) {
    auto it = std::find_if(_components.begin(), _components.end(),
                           [component](const auto& p) { return p.get() == component; });
    // The Transform is not in the list, so asking to destroy it ends here without running a hook.
    if (it == _components.end()) return;
    component->RunDisableHooks();
    component->RunDestroyHooks();
    // Hooks may have added or removed components; find it again.
    it = std::find_if(_components.begin(), _components.end(),
                      [component](const auto& p) { return p.get() == component; });
    if (it == _components.end()) return;
    // Taken out of the list before it is freed, so lookups made during its destruction no longer
    // find it.
    std::unique_ptr<Component> owned = std::move(*it);
    _components.erase(it);
    owned.reset();
}

}  // namespace engine
