/*
 * Drives a building piece through preview, frame and finished construction by switching its
 * colliders, path obstacle, hover target, tint and effects. OnCreate gathers those parts, and
 * OnStart shows the stored state unless a change has shown it already. SetState, restored saves
 * and OnStart all go through ApplyState, while a completed constructable moves the piece to
 * Constructed directly. Stored and shown state are tracked apart, so a value can be set before the
 * piece is ready to display it.
 */
#include "survival/Building/BuildingPiece.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Math/Quat.h"
#include "survival/Building/BuildingManager.h"
#include "survival/Building/IConstructable.h"
#include "survival/Building/NullConstructable.h"

namespace {

// Within this many seconds of a scene load no place or construct effect plays.
constexpr float SILENT_AFTER_LOAD = 1.0f;
// Every layer: a frame makes contact with nothing.
constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;

void PlayEffect(EffectPairSO* effect, const engine::Vector3& position) {
    if (effect) effect->PlayAtPosition(position, engine::Quat::Identity());
}

}  // namespace

engine::Behaviour& NullConstructable::AsBehaviour() {
    return *_buildingPiece;
}

const engine::Behaviour& NullConstructable::AsBehaviour() const {
    return *_buildingPiece;
}

// Constructor and destructor are defined here because the owned NullConstructable is only forward
// declared in the header, and unique_ptr needs the complete type to delete it.
BuildingPiece::BuildingPiece() = default;
BuildingPiece::~BuildingPiece() = default;

bool BuildingPiece::IsValidState(BuildingPieceState state) {
    return static_cast<int32_t>(state) >= 0 && static_cast<int32_t>(state) <= 4;
}

std::string_view BuildingPiece::StateName(BuildingPieceState state) {
    switch (state) {
        case BuildingPieceState::None:
            return "None";
        case BuildingPieceState::InPlacementAllowed:
            return "InPlacementAllowed";
        case BuildingPieceState::InPlacementDenied:
            return "InPlacementDenied";
        case BuildingPieceState::Constructed:
            return "Constructed";
        case BuildingPieceState::Placed:
            return "Placed";
    }
    return "Invalid";
}

DataIdReference<BuildingPieceCategoryDefinition> BuildingPiece::Category() const {
    const BuildingPieceDefinition* definition = Definition();
    return definition ? DataIdReference<BuildingPieceCategoryDefinition>(definition->ParentGroup()) : nullptr;
}

IConstructable* BuildingPiece::Constructable() const {
    if (_nullConstructable) return _nullConstructable.get();
    return _constructable.Get();
}

bool BuildingPiece::IsConstructableComplete() const {
    const IConstructable* constructable = Constructable();
    return !constructable || constructable->IsConstructed();
}

void BuildingPiece::SetStoredState(BuildingPieceState state) {
    _state = state;
    // Clearing the flag is what makes OnStart show the new value, even if an earlier state was
    // shown before.
    _stateShown = false;
}

void BuildingPiece::SetState(BuildingPieceState state) {
    // Equality is tested against the stored state, so setting a value that was only stored shows
    // nothing here and leaves that to OnStart.
    if (state == _state) return;
    // Refused before anything is stored, so the piece keeps the state it shows.
    if (!IsValidState(state)) throw std::invalid_argument("state");
    ApplyState(state);
}

void BuildingPiece::LoadState(int32_t saved) {
    const auto state = static_cast<BuildingPieceState>(saved);
    if (!IsValidState(state)) {
        engine::Log::Error(
            fmt::format("{}: the saved building piece state {} is not a state; the piece keeps {}",
                        GetSceneObject().Name(), saved, StateName(_state)),
            this);
        return;
    }
    SetStoredState(state);
    // Restored pieces stay silent also when a slot is applied long after the scene loaded.
    _restored = true;
    // A piece that started already would never show it otherwise.
    if (_started) ShowRestoredState();
}

void BuildingPiece::ShowRestoredState() {
    // The restored mark is used up here, and the quiet flag spans just this one ApplyState call,
    // so later state changes play their effects again.
    _restored = false;
    _quiet = true;
    ApplyState(_state);
    _quiet = false;
}

void BuildingPiece::ApplyState(BuildingPieceState state) {
    const BuildingPieceState previous = _state;
    // Stored before the handlers run, so overrides that read State() see the new value; the
    // preview handlers get the old one as an argument.
    _state = state;
    _stateShown = true;
    switch (state) {
        case BuildingPieceState::None:
            // None changes nothing visible: colliders, obstacle and tint stay as they were.
            break;
        case BuildingPieceState::InPlacementAllowed:
            SetPlacementAllowedState(previous);
            break;
        case BuildingPieceState::InPlacementDenied:
            SetPlacementDeniedState(previous);
            break;
        case BuildingPieceState::Constructed:
            SetConstructedState();
            break;
        case BuildingPieceState::Placed:
            SetPlacedState();
            break;
    }
}

void BuildingPiece::SetCollidersEnabled(bool enabled) {
    for (const engine::Ref<engine::Collider>& collider : _colliders)
        if (engine::Collider* c = collider.Get()) c->SetEnabled(enabled);
}

void BuildingPiece::SetPlacementAllowedState(BuildingPieceState previous) {
    const BuildingManager* manager = BuildingManager::Instance();
    // Going from denied to allowed changes only the tint, since colliders and obstacle are off
    // already; coming from None or Placed switches them off first.
    ShowPreview(previous != BuildingPieceState::InPlacementDenied,
                manager ? manager->PlacementAllowedMaterialEffect() : nullptr);
}

void BuildingPiece::SetPlacementDeniedState(BuildingPieceState previous) {
    const BuildingManager* manager = BuildingManager::Instance();
    ShowPreview(previous != BuildingPieceState::InPlacementAllowed,
                manager ? manager->PlacementDeniedMaterialEffect() : nullptr);
}

void BuildingPiece::ShowPreview(bool fromOutsidePreview, MaterialEffectSO* tint) {
    // A preview never collides and never blocks paths, however often it flips.
    if (fromOutsidePreview) {
        SetCollidersEnabled(false);
        if (engine::NavMeshObstacle* obstacle = Obstacle()) obstacle->SetEnabled(false);
    }
    if (MaterialEffect* effect = _materialEffect.Get(); effect && BuildingManager::Instance())
        effect->SetEffect(tint);
}

void BuildingPiece::SetPlacedState() {
    // Rays and overlaps still find a frame; nothing bumps into it.
    for (const engine::Ref<engine::Collider>& collider : _colliders)
        if (engine::Collider* c = collider.Get()) c->SetExcludeLayers(ALL_LAYERS);
    // A preview left the colliders disabled, so they come back on here, after the exclusion is in
    // place, and the frame is never solid in between.
    SetCollidersEnabled(true);
    if (engine::NavMeshObstacle* obstacle = Obstacle()) obstacle->SetEnabled(false);
    if (IHoverable* hoverable = _hoverable.Get()) hoverable->SetEnabled(false);
    const BuildingManager* manager = BuildingManager::Instance();
    if (MaterialEffect* effect = _materialEffect.Get(); effect && manager)
        effect->SetEffect(manager->PlacementAllowedMaterialEffect());
    if (EffectsAllowed() && Definition()) PlayEffect(Definition()->PlaceEffects(), GetTransform().Position());
}

void BuildingPiece::SetConstructedState() {
    // Lifts the exclusion a frame was given; without this the finished construction would still
    // collide with nothing.
    for (const engine::Ref<engine::Collider>& collider : _colliders)
        if (engine::Collider* c = collider.Get()) c->SetExcludeLayers(0);
    SetCollidersEnabled(true);
    if (engine::NavMeshObstacle* obstacle = Obstacle()) obstacle->SetEnabled(true);
    if (IHoverable* hoverable = _hoverable.Get()) hoverable->SetEnabled(true);
    if (MaterialEffect* effect = _materialEffect.Get()) effect->DisableEffect();
    if (EffectsAllowed() && Definition())
        PlayEffect(Definition()->ConstructEffects(), GetTransform().Position());
}

bool BuildingPiece::EffectsAllowed() const {
    // The comparison is strict, so at exactly 1 second after the load the piece is still silent.
    return playConstructEffects && !_quiet && engine::Time::TimeSinceLevelLoad() > SILENT_AFTER_LOAD;
}

bool BuildingPiece::HasCollider(const engine::Collider* collider) const {
    if (!collider) return false;
    for (const engine::Ref<engine::Collider>& own : _colliders)
        if (own.Get() == collider) return true;
    return false;
}

engine::Bounds BuildingPiece::GetWorldBounds() const {
    const engine::Transform& transform = GetTransform();
    engine::Bounds bounds;
    // TransformVector leaves out the position, so it is added separately.
    bounds.center = transform.Position() + transform.TransformVector(_localBounds.Center);
    // A size of (2, 1, 4) gives half-extents (1, 0.5, 2), measured along the piece's own axes; a
    // negative edge length counts as positive.
    bounds.extents = glm::abs(_localBounds.Size) * 0.5f;
    return bounds;
}

void BuildingPiece::OnCreate() {
    engine::SceneObject& object = GetSceneObject();
    _materialEffect = object.GetComponent<MaterialEffect>();
    _colliders.clear();
    // Gathered once: a collider added to the piece later is neither switched with these nor
    // recognised by HasCollider.
    for (engine::Collider* collider : object.GetComponentsInChildren<engine::Collider>(true))
        _colliders.emplace_back(collider);
    _hoverable = object.GetComponentInChildren<IHoverable>(false);
    _obstacle = object.GetComponent<engine::NavMeshObstacle>();

    if (IConstructable* constructable = object.GetComponent<IConstructable>()) {
        _constructable = constructable;
        // The callback captures this, so the token is kept for OnDestroy to remove it.
        _constructedToken = constructable->Constructed.Add([this] { OnConstructableConstructed(); });
    } else {
        _nullConstructable = std::make_unique<NullConstructable>(*this);
    }
}

void BuildingPiece::OnDestroy() {
    // The constructable may outlive this component.
    if (IConstructable* constructable = _constructable.Get())
        constructable->Constructed.Remove(_constructedToken);
}

void BuildingPiece::OnConstructableConstructed() {
    // A piece already finished, for example one restored as Constructed, does not repeat the
    // change or its effect.
    if (_state == BuildingPieceState::Constructed) return;
    // Whatever it showed before: the last unit makes it a finished construction.
    _state = BuildingPieceState::Constructed;
    // Marks the state as shown, so a piece completed before its start step is not shown, or heard,
    // a second time.
    _stateShown = true;
    SetConstructedState();
}

void BuildingPiece::OnStart() {
    _started = true;
    if (IHoverable* hoverable = _hoverable.Get()) {
        // Texts authored on the hover target win; the definition fills in only the empty ones.
        if (hoverable->Title().empty() && Definition()) hoverable->SetTitle(Definition()->Name());
        if (hoverable->Description().empty() && Definition())
            hoverable->SetDescription(Definition()->Description());
        hoverable->SetTranslateDescription(true);
    }
    // A piece authored in a scene or restored from a slot shows its state; one whose state changed
    // before it started shows it already.
    if (_stateShown) return;
    if (!IsValidState(_state)) {
        engine::Log::Error(fmt::format("{}: the building piece state {} is not a state; the piece keeps None",
                                       GetSceneObject().Name(), static_cast<int32_t>(_state)),
                           this);
        // LoadState refuses bad values itself, so this catches those that were authored or stored
        // directly; the piece then carries on as None.
        _state = BuildingPieceState::None;
    }
    if (_restored)
        ShowRestoredState();
    else
        ApplyState(_state);
}

CAMPER_DEFINE_FIELDS(BuildingPiece)
