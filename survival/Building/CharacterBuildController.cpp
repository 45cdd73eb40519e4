/*
 * Runs building mode around a single held preview. SetBuildingPiece starts the mode with a first
 * piece, swaps the preview for another, and ends the mode on null, changing input context, Escape
 * entry, events and enabled state together. Each late update calls UpdatePlacement, which asks
 * FindSocket for a socket, otherwise looks for a surface, and hands the result to the preview.
 * After a successful TryPlaceBuildingPiece, FinishPlacement lets go of the placed piece and passes
 * the next preview, or null, back to SetBuildingPiece.
 */
#include "survival/Building/CharacterBuildController.h"

#include <cmath>
#include <limits>
#include <span>

#include <glm/geometric.hpp>

#include "character/Motion/ShakeEvents.h"
#include "engine/Content/Instantiate.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Math/Quat.h"
#include "engine/Math/Ray.h"
#include "engine/Physics/RaycastHit.h"
#include "foundation/Audio/AudioDataExtensions.h"
#include "foundation/Input/InputManager.h"
#include "foundation/PostProcessing/PostProcessingManager.h"
#include "foundation/Utilities/DravonUtils.h"
#include "foundation/Utilities/PhysicsUtils.h"
#include "survival/Building/BuildingManager.h"
#include "survival/Building/GroupBuildingPiece.h"

CAMPER_REGISTER_TYPE(CharacterBuildController)

namespace {

// Metres the short ground probe of a free preview starts above it, and its length.
constexpr float GROUND_PROBE_RAISE = 0.25f;
constexpr float GROUND_PROBE_LENGTH = 1.0f;

}  // namespace

void CharacterBuildController::OnCreate() {
    // Enabled exactly while building.
    engine::Behaviour::SetEnabled(false);
}

ICharacter* CharacterBuildController::Owner() const {
    if (ICharacter* character = Character()) return character;
    return GetSceneObject().GetComponentInParent<ICharacter>(true);
}

void CharacterBuildController::SetPreview(BuildingPiece* piece) {
    _buildingPiece = piece;
    BuildingPieceChanged.Raise(piece);
}

void CharacterBuildController::EndBuilding() {
    SetBuildingPiece(nullptr);
}

void CharacterBuildController::SetBuildingPiece(BuildingPiece* buildingPiece) {
    // The preview it holds is kept, not destroyed and then held.
    BuildingPiece* current = _buildingPiece.Get();
    if (current && current != buildingPiece) engine::Object::Destroy(&current->GetSceneObject());
    SetPreview(buildingPiece);
    // At once, before any physics step: a fresh copy stands where its template put it, colliders on,
    // and would push whatever is there. The second update tests it where the first put it, so a second
    // placement in the same frame never lands on the piece just placed.
    if (buildingPiece) {
        UpdatePlacement();
        UpdatePlacement();
    }

    InputManager* input = InputManager::Instance();
    // Enabled() tells whether the mode is already on: swapping previews while building takes
    // neither branch, so the context and the Escape entry are not pushed a second time.
    if (buildingPiece && !Enabled()) {
        if (input) {
            input->PushContext(_buildingContext.Get());
            input->PushEscapeCallback(EscapeCallback(this, &CharacterBuildController::EndBuilding));
        }
        _eventSettings.OnBuildingStart.Invoke();
        BuildingStarted.Raise();
        engine::Behaviour::SetEnabled(true);
    } else if (!buildingPiece && Enabled()) {
        if (input) {
            input->PopContext(_buildingContext.Get());
            input->PopEscapeCallback(EscapeCallback(this, &CharacterBuildController::EndBuilding));
        }
        _eventSettings.OnBuildingStop.Invoke();
        BuildingStopped.Raise();
        engine::Behaviour::SetEnabled(false);
    }
}

void CharacterBuildController::OnDestroy() {
    CharacterBehaviour::OnDestroy();
    // Only a controller in building mode has pushed anything; popping otherwise could take off an
    // entry that is not its own. The stop events are not raised on this path.
    if (!Enabled()) return;
    // Gone while building (its scene closing): its context and Escape entry go too, so the next scene's
    // player does not start in building mode.
    if (InputManager* input = InputManager::Instance()) {
        input->PopContext(_buildingContext.Get());
        input->PopEscapeCallback(EscapeCallback(this, &CharacterBuildController::EndBuilding));
    }
    if (BuildingPiece* preview = _buildingPiece.Get()) engine::Object::Destroy(&preview->GetSceneObject());
}

void CharacterBuildController::OnLateUpdate() {
    // A preview destroyed by anything else (its scene closing) ends building.
    if (!_buildingPiece) {
        SetBuildingPiece(nullptr);
        return;
    }
    UpdatePlacement();
}

Socket* CharacterBuildController::FindSocket() const {
    const BuildingPiece* preview = _buildingPiece.Get();
    const ICharacter* character = Owner();
    if (!preview || !character) return nullptr;
    const engine::Transform& head = character->GetTransformOfBodyPoint(BodyPoint::Head);
    const engine::Vector3 origin = head.Position();
    engine::Vector3 direction = head.Forward();
    const float length = glm::length(direction);
    // A direction too short to normalize becomes zero, which makes the angle below 0 for each
    // socket that reaches it.
    direction = length > 0.00001f ? direction / length : engine::Vector3(0.0f);
    const float range = _buildSettings.BuildRange;

    std::span<engine::Collider*> found;
    const int count = PhysicsUtils::OverlapSphereOptimized(origin, range, found, PIECE_MASK,
                                                           PhysicsUtils::Triggers::Ignore);
    // The view threshold has to be beaten strictly as well: at its default of 0 no socket is ever
    // taken.
    float bestAngle = std::numeric_limits<float>::infinity();
    Socket* best = nullptr;
    for (int i = 0; i < count; ++i) {
        BuildingPiece* piece = found[static_cast<size_t>(i)]->GetSceneObject().GetComponent<BuildingPiece>();
        if (!piece) continue;
        for (Socket& socket : piece->GetSockets()) {
            const engine::Vector3 toSocket = socket.WorldPosition() - origin;
            // The sphere finds a piece when part of its collider is in range, so a socket at its
            // far end can still be too far off.
            if (glm::length(toSocket) > range || !socket.SupportsBuildingPiece(*preview)) continue;
            const float lengths = glm::length(direction) * glm::length(toSocket);
            // For a view along (0, 0, 1) and a socket at (1, 0, 1) from the head, the cosine is 1
            // / 1.414 = 0.707 and the angle 45 degrees. Rounding can push the cosine just past 1,
            // where acos gives NaN and a socket straight ahead would be lost; the clamp prevents
            // that.
            const float angle = lengths < 1e-15f
                                    ? 0.0f
                                    : glm::degrees(std::acos(
                                          std::clamp(glm::dot(direction, toSocket) / lengths, -1.0f, 1.0f)));
            // Strictly: of equal angles the first found stays.
            if (angle < bestAngle && angle < _buildSettings.ViewAngleThreshold) {
                bestAngle = angle;
                best = &socket;
            }
        }
    }
    return best;
}

void CharacterBuildController::UpdatePlacement() {
    BuildingPiece* preview = _buildingPiece.Get();
    ICharacter* character = Owner();
    if (!preview || !character) return;
    Socket* socket = FindSocket();
    engine::Vector3 position(0.0f);
    engine::Quaternion rotation = engine::Quat::Identity();
    bool surface = false;
    const float range = _buildSettings.BuildRange;

    const Socket::BuildingPieceOffset* entry =
        socket ? socket->GetBuildingPieceOffset(preview->Category()) : nullptr;
    if (socket && entry) {
        const engine::Transform& socketPiece = *socket->ParentTransform();
        // The offsets are in the space of the socket's piece, so the structure's own rotation
        // carries over. The player's rotation offset has no part in a snapped placement.
        position = socket->WorldPosition() + socketPiece.TransformVector(entry->PositionOffset);
        rotation = socketPiece.Rotation() * engine::Quat::Euler(entry->RotationOffset);
    } else {
        // The preview is told of a socket only when it was snapped to it; one without an offset
        // for its category counts as none.
        socket = nullptr;
        const BuildingManager* manager = BuildingManager::Instance();
        const uint32_t mask = manager ? manager->FreePlacementMask() : 0u;
        const engine::Transform& self = character->GetTransform();
        const engine::Camera* camera = DravonUtils::CachedMainCamera();
        // Without a main camera the head looks for the surface.
        const engine::Transform& view =
            camera ? camera->GetTransform() : character->GetTransformOfBodyPoint(BodyPoint::Head);
        engine::RaycastHit hit;
        if (PhysicsUtils::RaycastOptimized(engine::Ray(view.Position(), view.Forward()), range, hit, mask,
                                           &self, PhysicsUtils::Triggers::Ignore)) {
            position = hit.point;
            surface = true;
        } else {
            // With no surface in view the piece goes range metres in front of the character. The
            // ground probe starts 0.25 m above where the preview stood before this update and runs
            // 1 m down, so it reaches 0.75 m below that spot; only the height is taken from it. If
            // it misses too, surface stays false.
            const engine::Vector3 ahead = self.Position() + self.Forward() * range;
            position = ahead;
            const engine::Vector3 probe =
                preview->GetTransform().Position() + engine::Vector3(0, GROUND_PROBE_RAISE, 0);
            if (PhysicsUtils::RaycastOptimized(engine::Ray(probe, engine::Vector3(0, -1, 0)),
                                               GROUND_PROBE_LENGTH, hit, mask, &self,
                                               PhysicsUtils::Triggers::Ignore)) {
                position.y = hit.point.y;
                surface = true;
            }
        }
        // The turn is about the world's up axis: an offset of 3 at a speed of 15 gives 45 degrees.
        // Standing left in the product below, it is applied after the character's own rotation.
        const engine::Quaternion turn =
            engine::Quat::AngleAxis(_rotationOffset * _buildSettings.RotationSpeed, engine::Vector3(0, 1, 0));
        rotation = _buildSettings.FollowCharacterRotation ? turn * self.Rotation() : turn;
    }
    preview->UpdatePlacement(position, rotation, socket, surface);
}

bool CharacterBuildController::TryPlaceBuildingPiece() {
    // The socket is searched afresh rather than kept from the last update, so it belongs to a
    // piece found now. A missing preview is refused with the same sound as a failed placement.
    if (BuildingPiece* preview = _buildingPiece.Get(); preview && preview->TryPlace(FindSocket())) {
        FinishPlacement();
        return true;
    }
    if (ICharacter* character = Owner())
        AudioDataExtensions::PlaySafe(character->AudioPlayer(), _effectSettings.InvalidPlaceAudio.Get(),
                                      BodyPoint::Torso);
    return false;
}

void CharacterBuildController::FinishPlacement() {
    BuildingPiece* placed = _buildingPiece.Get();
    BuildingPiece* next = nullptr;
    // A piece of a structure is followed by a new copy. Any other piece leaves next null, as does
    // a definition without a usable template, and building then ends.
    if (dynamic_cast<GroupBuildingPiece*>(placed)) {
        if (const BuildingPieceDefinition* definition = placed->Definition())
            next = definition->InstantiateMoldpiece();
    }
    // Forgotten first, so the placed piece is not destroyed as the old preview.
    _buildingPiece = nullptr;
    SetBuildingPiece(next);
    ShakeEvents::DoShake(GetTransform().Position(), _effectSettings.CameraShake, SHAKE_RADIUS);
    if (PostProcessingManager* effects = PostProcessingManager::Instance())
        effects->TryPlayAnimation(*this, _effectSettings.CameraEffect.Get(), 1.0f, false);
    // Read back after SetBuildingPiece: listeners are given the preview now held, or null when
    // building has ended, not the piece just placed.
    BuildingPiece* standing = _buildingPiece.Get();
    _eventSettings.ObjectPlaced.Invoke();
    ObjectPlaced.Raise(standing);
}

CAMPER_DEFINE_FIELDS(CharacterBuildController)
