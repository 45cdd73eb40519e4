/*
 * Keeps local position, rotation and scale as the stored truth and derives the world pose from
 * them on demand. Setters, including those that take world values, end in a local value and
 * MarkDirty, which spreads down the hierarchy; getters go through UpdateCache, which pulls fresh
 * parents first. Parent and child links live in the scene objects, so the hierarchy methods work
 * on those. Mirrored transforms that change are also gathered in a per-runtime service until
 * TakeMirroredChanges drains it.
 */
#include "engine/Core/Transform.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/SceneObject.h"
#include "engine/Math/Quat.h"

namespace engine {
namespace {
// What the runtime's physics sync goes by: a new runtime starts from nothing moved.
struct MirroredChanges {
    // Grows on each change of a mirrored transform, even one already listed, and is not reset when
    // the list is taken, so a reader compares it with the value it saw last.
    uint64_t count = 0;
    std::vector<Ref<Transform>> changed;
};
}  // namespace

Transform* Transform::Parent() const {
    SceneObject* p = GetSceneObject().Parent();
    return p ? &p->GetTransform() : nullptr;
}

Transform& Transform::Root() {
    return GetSceneObject().Root()->GetTransform();
}

size_t Transform::ChildCount() const {
    return GetSceneObject().ChildCount();
}

Transform* Transform::GetChild(size_t index) const {
    return &GetSceneObject().ChildAt(index)->GetTransform();
}

// Takes one name off the path per round: "Arm/Hand" gives "Arm" and leaves "Hand", whose round
// leaves an empty path and ends the loop. Empty parts are skipped, so "Arm//Hand" works too and an
// empty path returns this transform. Among children of the same name the first wins, with no
// return to a later one if the rest of the path fails.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (name.empty()) continue;
        const Transform* next = nullptr;
        for (size_t i = 0; i < current->ChildCount(); ++i) {
            Transform* child = current->GetChild(i);
            if (child->Name() == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    SceneObject& self = GetSceneObject();
    auto& siblings = self.Siblings();
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == &self) return static_cast<int>(i);
    return -1;
}

// The index is the final place, counted after the object has been taken out: moving A in A B C D
// to 2 leaves B C D, then gives B C A D. Out-of-range values clamp to the ends. The pose does not
// depend on sibling order, so nothing is marked dirty.
void Transform::SetSiblingIndex(int index) {
    SceneObject& self = GetSceneObject();
    auto& siblings = self.Siblings();
    int from = GetSiblingIndex();
    if (from < 0) return;
    int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) return;
    auto owned = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(owned));
    if (_watcher) _watcher->HierarchyChanged();
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(GetSceneObject().Siblings().size()) - 1);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->Parent())
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    SceneObject& self = GetSceneObject();
    SceneObject* newParent = parent ? &parent->GetSceneObject() : nullptr;
    if (newParent == self.Parent()) return;
    if (self._destroying || (newParent && newParent->_destroying)) return;
    // A cycle would make the walks up through Parent() endless, so it is refused before anything
    // is detached.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error(fmt::format("Cannot parent '{}' under itself or one of its children.", self.Name()), this);
        return;
    }
    // Read before Detach, because these values come from the chain of parents the object is about
    // to leave.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();

    Scene* scene = newParent ? newParent->GetScene() : self.GetScene();
    auto owned = self.Detach();
    if (!owned) return;
    if (worldPositionStays) {
        // Set the local values before the object joins its new parent so no hook sees a jump.
        _localPosition = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
        // World rotation is parent times local, so the local one is the parent's inverse times the
        // world one.
        _localRotation = parent ? glm::inverse(parent->Rotation()) * worldRotation : worldRotation;
        glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        // Divides per axis: world scale 6 under a parent scale of 2 gives local 3. An axis the
        // parent scales to 0 has no such answer and takes the world value, which avoids a division
        // by zero.
        for (int i = 0; i < 3; ++i)
            _localScale[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
    }
    SceneObject::Adopt(std::move(owned), newParent, scene, -1);
    if (_watcher) _watcher->HierarchyChanged();
}

uint64_t Transform::MirroredChangeCount() {
    const MirroredChanges* changes = FindService<MirroredChanges>();
    return changes ? changes->count : 0;
}

// The swap hands the list over without copying and leaves the caller's emptied buffer for the next
// round of changes. Clearing the flag lets a later change list the transform again. A ref that
// tests false is skipped here but stays in the result, so callers must test each one.
void Transform::TakeMirroredChanges(std::vector<Ref<Transform>>& into) {
    into.clear();
    MirroredChanges* changes = FindService<MirroredChanges>();
    if (!changes) return;
    into.swap(changes->changed);
    for (const Ref<Transform>& t : into)
        if (t) t->_listed = false;
}

void Transform::MarkDirty() {
    // Counted and listed before the early return: a transform is dirty again only after someone read
    // it, so this is a change the mirror has not seen. One still dirty from an earlier change is
    // already listed, and so are its mirrored descendants, which a dirty transform's are.
    if (_mirrored)
        if (Runtime* runtime = Runtime::TryCurrent()) {
            MirroredChanges& changes = runtime->Services().Get<MirroredChanges>();
            ++changes.count;
            if (!_listed) {
                _listed = true;
                changes.changed.emplace_back(this);
            }
        }
    // Also ahead of the early return, so the watcher hears of a change even if nobody has read the
    // pose since the last one.
    if (_watcher) _watcher->TransformChanged();
    if (_dirty) return;
    _dirty = true;
    SceneObject& self = GetSceneObject();
    for (size_t i = 0; i < self.ChildCount(); ++i) self.ChildAt(i)->GetTransform().MarkDirty();
}

// Scale applies first, then rotation, then translation, then the parent's matrix: local x 1 under
// an unrotated parent at x 10 with scale 2 lands at world x 12. The parent must be current before
// its matrix is used, hence the recursion. World rotation is carried as its own quaternion because
// the matrix also holds scale; normalizing it stops rounding errors from building up along deep
// chains.
void Transform::UpdateCache() const {
    if (!_dirty) return;
    glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                      glm::scale(glm::mat4(1.0f), _localScale);
    if (const Transform* parent = Parent()) {
        parent->UpdateCache();
        _localToWorld = parent->_localToWorld * local;
        _worldRotation = glm::normalize(parent->_worldRotation * _localRotation);
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
    }
    _dirty = false;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    MarkDirty();
}

// Normalized because the matrix conversion in UpdateCache expects a unit quaternion.
void Transform::SetLocalRotation(const glm::quat& q) {
    _localRotation = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return Quat::EulerAngles(_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(Quat::Euler(degrees));
}

glm::vec3 Transform::Position() const {
    UpdateCache();
    return glm::vec3(_localToWorld[3]);
}

void Transform::SetPosition(const glm::vec3& p) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

glm::quat Transform::Rotation() const {
    UpdateCache();
    return _worldRotation;
}

void Transform::SetRotation(const glm::quat& q) {
    const Transform* parent = Parent();
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * q : q);
}

glm::vec3 Transform::EulerAngles() const {
    return Quat::EulerAngles(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(Quat::Euler(degrees));
}

// Either order gives the same pose, since each conversion to local depends on the parent alone.
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

// Multiplies axis by axis up the chain on each call, without the cache: 3 under a parent of 2
// gives 6.
glm::vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? parent->LossyScale() * _localScale : _localScale;
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
    UpdateCache();
    return _localToWorld;
}

// Inverted anew on each call; keep the result when converting many points.
glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1));
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(Rotation()) * d;
}

// The w of 0 leaves out the translation, where the point versions pass 1 to include it.
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(v, 0));
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(v, 0));
}

// In Self space the delta follows the rotation but not the scale, so its length stays in world
// units.
void Transform::Translate(const glm::vec3& delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

// Multiplying on the right turns about the transform's own axes, on the left about the world's.
void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    glm::quat r = Quat::Euler(eulerDegrees);
    if (space == Space::Self)
        SetLocalRotation(_localRotation * r);
    else
        SetRotation(r * Rotation());
}

// A squared distance under 1e-12, so a target within about 1e-6 units, gives no usable direction
// and leaves the rotation as it is.
void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    glm::vec3 forward = worldTarget - Position();
    if (glm::dot(forward, forward) < 1e-12f) return;
    SetRotation(Quat::LookRotation(forward, worldUp));
}

}  // namespace engine
