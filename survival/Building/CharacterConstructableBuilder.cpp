/*
 * Runs a timed sphere query around the character, scores the unfinished constructions it finds and
 * keeps the best one as the target. The target is shared state: detection writes it, and both ways
 * of adding material act on it without a fresh query, so it is as old as the last detection. An
 * accepted unit raises BuildMaterialAdded and shakes; a refused one goes to the refusal sound.
 * Detection does nothing until OnBehaviourStart has supplied the character's transform.
 */
#include "survival/Building/CharacterConstructableBuilder.h"

#include <limits>
#include <span>

#include <glm/geometric.hpp>

#include "character/Motion/ShakeEvents.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Time.h"
#include "engine/Physics/Collider.h"
#include "foundation/Audio/AudioDataExtensions.h"
#include "foundation/Utilities/PhysicsUtils.h"
#include "survival/Building/BuildMaterialDefinition.h"
#include "survival/Inventory/BuildMaterialData.h"
#include "survival/Inventory/IItemContainer.h"
#include "survival/Inventory/InventoryUtility.h"
#include "survival/Inventory/ItemDefinition.h"
#include "survival/Inventory/ItemSlot.h"

CAMPER_REGISTER_TYPE(CharacterConstructableBuilder)

namespace {

// Degrees between two directions; 0 when either is degenerate.
float AngleBetween(const engine::Vector3& a, const engine::Vector3& b) {
    const float lengths = glm::length(a) * glm::length(b);
    if (lengths < 1e-15f) return 0.0f;
    // Rounding can push the quotient for parallel vectors slightly past 1, where acos gives NaN. A
    // NaN angle would slip through the angle limit in Detect and then lose each score comparison,
    // so a piece dead ahead would never be chosen.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

}  // namespace

void CharacterConstructableBuilder::OnBehaviourStart(ICharacter& character) {
    _characterTransform = &character.GetTransform();
}

void CharacterConstructableBuilder::SetDetectionEnabled(bool enabled) {
    if (enabled == Enabled()) return;
    engine::Behaviour::SetEnabled(enabled);
    // With detection off no later step would replace the target, and the add methods do not ask
    // whether detection is on; without this they would go on feeding the old construction.
    if (!enabled) SetConstructableInView(nullptr);
}

void CharacterConstructableBuilder::SetConstructableInView(IConstructable* constructable) {
    // Detect calls this after each query, so an unchanged target, null included, stops here and
    // listeners hear of changes only.
    if (constructable == _constructableInView.Get()) return;
    // Stored before the event, so a listener that asks ConstructableInView already gets the new
    // target.
    _constructableInView = constructable;
    ConstructableChanged.Raise(constructable);
}

void CharacterConstructableBuilder::SetCancelPreviewProgress(float progress) {
    _cancelPreviewProgress = progress;
    CancelConstructableProgressChanged.Raise(progress);
}

void CharacterConstructableBuilder::StopCancellingPreview() {
    if (_cancelPreviewProgress == 0.0f) return;
    StopAllRoutines();
    SetCancelPreviewProgress(0.0f);
}

void CharacterConstructableBuilder::OnFixedUpdate() {
    // The timer starts at 0, so the first step detects. With a cooldown of 0.2, a detection at
    // 10.0 sets the timer to 10.2 and steps before that return. The next time counts from the
    // actual step, so a delay is not followed by a burst of queries.
    if (_updateTimer > engine::Time::FixedTime()) return;
    Detect();
    _updateTimer = engine::Time::FixedTime() + _updateCooldown;
}

void CharacterConstructableBuilder::Detect() {
    const engine::Transform* self = _characterTransform.Get();
    // Before the behaviour has started there is no view to measure from; the current target stays
    // untouched.
    if (!self) return;
    const engine::Vector3 origin = self->Position();
    const engine::Vector3 forward = self->Forward();
    std::span<engine::Collider*> found;
    const int count = PhysicsUtils::OverlapSphereOptimized(origin, _maxDetectionDistance, found, PIECE_MASK,
                                                           PhysicsUtils::Triggers::Ignore);
    IConstructable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    const float maxSquared = _maxDetectionDistance * _maxDetectionDistance;
    for (int i = 0; i < count; ++i) {
        engine::Collider* collider = found[static_cast<size_t>(i)];
        IConstructable* constructable = collider->GetSceneObject().GetComponent<IConstructable>();
        if (!constructable || constructable->IsConstructed()) continue;
        const engine::Vector3 toCollider = collider->GetTransform().Position() - origin;
        const float distance = glm::dot(toCollider, toCollider);
        // The query finds colliders that merely reach into the sphere, while this measures to the
        // collider's transform position. With a limit of 7, a large piece whose position is 8 m
        // away is dropped, as 64 > 49.
        if (distance > maxSquared) continue;
        const float angle = AngleBetween(forward, toCollider);
        if (angle > _maxDetectionAngle) continue;
        // Squared metres and degrees added as they are; on a tie the later one wins.
        const float score = distance + angle;
        // A piece 2 m away and 15 degrees off scores 4 + 15 = 19; one 4 m away and 2 degrees off
        // scores 16 + 2 = 18 and wins, though it is farther.
        if (score <= bestScore) {
            bestScore = score;
            best = constructable;
        }
    }
    // Also reached with null when nothing qualified, which clears the previous target.
    SetConstructableInView(best);
}

void CharacterConstructableBuilder::PlayRefusal() {
    if (ICharacter* character = Character())
        AudioDataExtensions::PlaySafe(character->AudioPlayer(), _invalidAddMaterialAudio.Get(),
                                      BodyPoint::Torso);
}

// Without a target this returns false in silence. With one, a missing inventory and an inventory
// holding nothing acceptable both end at PlayRefusal. The first item the construction accepts is
// spent, in container and slot order.
bool CharacterConstructableBuilder::TryAddMaterialFromPlayer() {
    IConstructable* constructable = ConstructableInView();
    if (!constructable) return false;
    ICharacter* character = Character();
    IInventory* inventory = character ? character->Inventory() : nullptr;
    // Taken on every call: a loaded slot gives the inventory new containers.
    if (inventory) {
        for (IItemContainer* container : InventoryUtility::GetContainersWithoutTags(*inventory)) {
            for (const std::unique_ptr<ItemSlot>& slot : container->Slots()) {
                // Holding a shared pointer keeps the item alive through this pass, even if
                // lowering its count makes the slot let go of it.
                const std::shared_ptr<IItem> item = slot ? slot->Item() : nullptr;
                const ItemDefinition* definition = item ? item->Definition() : nullptr;
                const BuildMaterialData* data =
                    definition ? definition->GetDataOfType<BuildMaterialData>() : nullptr;
                const BuildMaterialDefinition* material = data ? data->BuildMaterial().Def() : nullptr;
                // This call is both the question and the deed: the construction has taken the unit
                // once it returns true. The item is charged only afterwards, so a refused material
                // costs nothing and the search moves to the next slot.
                if (!material || !constructable->TryAddMaterial(material)) continue;
                // One item is one unit, whatever its material count says.
                item->SetStackCount(item->StackCount() - 1);
                BuildMaterialAdded.Raise(*constructable);
                ShakeOnAdd();
                return true;
            }
        }
    }
    PlayRefusal();
    return false;
}

// Takes the material from the caller and leaves the inventory alone, so any payment for the unit
// is the caller's business. Feedback is the same as for a unit from the inventory.
bool CharacterConstructableBuilder::TryAddMaterial(const BuildMaterialDefinition* material) {
    IConstructable* constructable = ConstructableInView();
    if (!constructable) return false;
    if (!constructable->TryAddMaterial(material)) {
        PlayRefusal();
        return false;
    }
    BuildMaterialAdded.Raise(*constructable);
    ShakeOnAdd();
    return true;
}

void CharacterConstructableBuilder::ShakeOnAdd() {
    ShakeEvents::DoShake(GetTransform().Position(), _addMaterialShake, SHAKE_RADIUS);
}

CAMPER_DEFINE_FIELDS(CharacterConstructableBuilder)
