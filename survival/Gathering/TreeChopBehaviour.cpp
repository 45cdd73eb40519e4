/*
 * Turns a gatherable's falling health into hidden segments. OnCreate collects the root's children
 * with their inward directions; OnEnable shows them all again and subscribes to the hits of the
 * gatherable above. A hit then reaches UpdateChoppingSegments while the resource lives, or ChopAll
 * once it is dead. The shown flags and the chopped count go into the save record, which has to be
 * loaded after OnEnable, since that resets both.
 */
#include "survival/Gathering/TreeChopBehaviour.h"

#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/SceneObject.h"
#include "engine/Math/Mathf.h"
#include "survival/Gathering/Gatherable.h"
#include "survival/Gathering/IGatherable.h"

CAMPER_REGISTER_TYPE(TreeChopBehaviour)
CAMPER_REGISTER_TYPE_AS(TreeChopBehaviour::SaveData, "TreeChopBehaviour.SaveData")

namespace {

constexpr float COINCIDENT = 0.00001f;

// Dividing by a length near zero would give huge or NaN components, so such a vector becomes zero.
glm::vec3 UnitOrZero(const glm::vec3& v) {
    const float length = glm::length(v);
    return length < COINCIDENT ? glm::vec3(0.0f) : v / length;
}

bool Shown(const TreeChopBehaviour::ChoppingSegment& segment) {
    const engine::SceneObject* object = segment.Object.Get();
    return object && object->ActiveSelf();
}

void Show(const TreeChopBehaviour::ChoppingSegment& segment, bool show) {
    if (engine::SceneObject* object = segment.Object.Get()) object->SetActive(show);
}

}  // namespace

void TreeChopBehaviour::OnCreate() {
    engine::Transform* root = _segmentsRoot.Get();
    if (!root) return;
    for (size_t i = 0; i < root->ChildCount(); ++i) {
        engine::Transform* child = root->GetChild(i);
        _choppingSegments.push_back({&child->GetSceneObject(), UnitOrZero(root->Position() - child->Position())});
    }
}

// The instance is pooled, so notches from its last use are cleared here. A gatherable that is
// already dead, as after loading, is chopped at once instead of waiting for a hit.
void TreeChopBehaviour::OnEnable() {
    _choppedSegmentsCount = 0;
    for (const ChoppingSegment& segment : _choppingSegments) Show(segment, true);
    IGatherable* gatherable = GetComponentInParent<IGatherable>();
    _gatherable = gatherable;
    if (!gatherable) return;
    _damageToken = gatherable->DamageReceived().Add(this, &TreeChopBehaviour::OnDamage);
    if (!gatherable->IsAlive()) ChopAll();
}

void TreeChopBehaviour::ChopAll() {
    for (const ChoppingSegment& segment : _choppingSegments) Show(segment, false);
    // Counted too, so a tree felled in one blow saves as felled.
    _choppedSegmentsCount = static_cast<int32_t>(_choppingSegments.size());
}

void TreeChopBehaviour::OnDisable() {
    // A pooled instance must stop hearing the hits of its former gatherable.
    if (IGatherable* gatherable = _gatherable.Get()) gatherable->DamageReceived().Remove(_damageToken);
    _damageToken = 0;
}

int TreeChopBehaviour::ShownSegmentsCount() const {
    int shown = 0;
    for (const ChoppingSegment& segment : _choppingSegments) shown += Shown(segment);
    return shown;
}

void TreeChopBehaviour::OnDamage(float, const DamageArgs& args) {
    const IGatherable* gatherable = _gatherable.Get();
    if (!gatherable) return;
    if (gatherable->IsAlive()) {
        UpdateChoppingSegments(args.HitPoint);
        return;
    }
    ChopAll();
}

void TreeChopBehaviour::UpdateChoppingSegments(const glm::vec3& hitPoint) {
    const IGatherable* gatherable = _gatherable.Get();
    const engine::Transform* root = _segmentsRoot.Get();
    if (!gatherable || !root) return;
    const int total = static_cast<int>(_choppingSegments.size());
    // The segments that should still stand: with ten at health 75, floor(7.5) is 7, so 3 go if
    // none went before. A further drop to 72 still gives 7 and chops nothing.
    const float standing = std::floor(gatherable->Health() / Gatherable::MAX_HEALTH * static_cast<float>(total));
    const int count = total - static_cast<int>(standing) - _choppedSegmentsCount;
    if (count <= 0) return;
    const glm::vec3 direction = UnitOrZero(hitPoint - root->Position());
    for (int n = 0; n < count; ++n) {
        // The segment facing the hit most squarely, that is the one whose inward normal points most
        // against the direction of the hit.
        const ChoppingSegment* picked = nullptr;
        float widest = 0.0f;
        for (const ChoppingSegment& segment : _choppingSegments) {
            // Hidden ones are skipped, so each pass takes the next best.
            if (!Shown(segment)) continue;
            // For a hit on the +X side, the segment there has the normal -X and lies a half turn
            // from the direction, while the opposite segment gives an angle of 0.
            const float angle = engine::Mathf::Angle(direction, segment.Normal);
            if (!picked || angle > widest) picked = &segment, widest = angle;
        }
        if (!picked) break;
        Show(*picked, false);
    }
    _choppedSegmentsCount += count;
}

std::unique_ptr<engine::SaveRecord> TreeChopBehaviour::SaveMembers() {
    if (_choppedSegmentsCount <= 0) return nullptr;
    auto data = std::make_unique<SaveData>();
    data->ChoppedSegmentsCount = _choppedSegmentsCount;
    for (const ChoppingSegment& segment : _choppingSegments) data->ChoppedInfo.push_back(Shown(segment));
    return data;
}

void TreeChopBehaviour::LoadMembers(const engine::SaveRecord& record) {
    const auto* data = dynamic_cast<const SaveData*>(&record);
    if (!data) return;
    const int total = static_cast<int>(_choppingSegments.size());
    // Clamped because a count above the total would make the difference in UpdateChoppingSegments
    // negative, and later hits would chop nothing.
    _choppedSegmentsCount = std::clamp(data->ChoppedSegmentsCount, 0, total);
    // A record of another layout shows what it names and leaves the rest standing.
    for (size_t i = 0; i < _choppingSegments.size(); ++i)
        Show(_choppingSegments[i], i >= data->ChoppedInfo.size() || data->ChoppedInfo[i]);
}

CAMPER_DEFINE_FIELDS(TreeChopBehaviour)
