#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "character/Character/ISceneBehaviour.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Bounds.h"
#include "engine/Math/Types.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/NavMeshObstacle.h"
#include "foundation/Definitions/DataIdReference.h"
#include "foundation/Utilities/MaterialEffect.h"
#include "survival/Building/BuildingPieceDefinition.h"
#include "survival/Building/Socket.h"
#include "survival/Interaction/IHoverable.h"

class IBuildingPieceGroup;
class IConstructable;
class NullConstructable;

// A placed (or being placed) building piece: a preview that follows the aim, tinted as allowed or
// denied and touching nothing; a frame that still needs materials, which rays find but nothing bumps
// into; and a finished construction. The two kinds, free pieces and pieces that snap into groups,
// derive from it.
class BuildingPiece : public SceneBehaviour {
    CAMPER_FIELDS(BuildingPiece, SceneBehaviour, playConstructEffects, _definition, _state, _localBounds)

public:
    // Placed has the higher value than Constructed.
    enum class BuildingPieceState : int32_t {
        None = 0,
        InPlacementAllowed = 1,
        InPlacementDenied = 2,
        Constructed = 3,
        Placed = 4,
    };
    static bool IsValidState(BuildingPieceState state);
    static std::string_view StateName(BuildingPieceState state);

    // The piece's volume in its own space.
    struct LocalBounds {
        CAMPER_RECORD(LocalBounds, Center, Size)
        // Metres, from the object's origin.
        engine::Vector3 Center{0.0f};
        // Metres, full edge lengths.
        engine::Vector3 Size{1.0f};
    };

    BuildingPiece();
    ~BuildingPiece() override;

    // Whether place, construct and full-build effects play for this piece.
    bool playConstructEffects = true;

    virtual IBuildingPieceGroup* ParentGroup() const = 0;
    // Turns a preview into a placed piece; false when it may not be placed.
    virtual bool TryPlace(Socket* socket) = 0;
    // Where the material panel of the unfinished construction is anchored.
    virtual engine::Vector3 GetCenter() const = 0;
    // Moves a preview and decides whether it may be placed there.
    virtual void UpdatePlacement(const engine::Vector3& position, const engine::Quaternion& rotation,
                                 Socket* socket, bool hasPlacementSurface) = 0;
    virtual std::span<Socket> GetSockets() = 0;

    bool IsPlaced() const {
        return _state == BuildingPieceState::Constructed || _state == BuildingPieceState::Placed;
    }
    bool IsConstructed() const { return _state == BuildingPieceState::Constructed; }

    BuildingPieceDefinition* Definition() const { return _definition.Get(); }
    // The id of the definition's category; 0 without one.
    DataIdReference<BuildingPieceCategoryDefinition> Category() const;
    // Never null once the piece is created.
    IConstructable* Constructable() const;
    // A piece whose constructable is gone counts as complete.
    bool IsConstructableComplete() const;
    BuildingPieceState State() const { return _state; }
    // Stores the value without any visual change; the start step shows it.
    void SetStoredState(BuildingPieceState state);
    // Applies a state that differs from the current one; the same state does nothing. Throws
    // std::invalid_argument for a value outside the enumeration, keeping the state it had.
    void SetState(BuildingPieceState state);

    bool HasCollider(const engine::Collider* collider) const;
    const std::vector<engine::Ref<engine::Collider>>& Colliders() const { return _colliders; }
    engine::NavMeshObstacle* Obstacle() const { return _obstacle.Get(); }
    engine::Bounds GetLocalBounds() const { return engine::Bounds(_localBounds.Center, _localBounds.Size); }
    // Centre turned and scaled with the piece; half-extents as authored. Pair it with the rotation.
    engine::Bounds GetWorldBounds() const;

protected:
    virtual void SetPlacementAllowedState(BuildingPieceState previous);
    virtual void SetPlacementDeniedState(BuildingPieceState previous);
    virtual void SetPlacedState();
    virtual void SetConstructedState();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // A saved state: stored, and shown at once when the piece has started already, without effects.
    // One outside the enumeration is refused with a log line.
    void LoadState(int32_t state);
    // Within a scene's first second nothing plays, nor while a restored state is shown.
    bool EffectsAllowed() const;

private:
    void ApplyState(BuildingPieceState state);
    // Shows a state loaded from a slot, playing no effect.
    void ShowRestoredState();
    void SetCollidersEnabled(bool enabled);
    // Colliders and obstacle go off when coming from outside the two preview states; the tint goes on.
    void ShowPreview(bool fromOutsidePreview, MaterialEffectSO* tint);
    void OnConstructableConstructed();

    // The piece's definition, by resource path.
    engine::Ref<BuildingPieceDefinition> _definition;
    // As authored in the template or the scene; None for a fresh preview.
    BuildingPieceState _state = BuildingPieceState::None;
    // The volume every overlap test uses; 1 m cube at the origin by default.
    LocalBounds _localBounds;

    engine::Ref<MaterialEffect> _materialEffect;
    engine::Ref<IConstructable> _constructable;
    // Stands in for a piece with no constructable; owned here.
    std::unique_ptr<NullConstructable> _nullConstructable;
    engine::Ref<IHoverable> _hoverable;
    std::vector<engine::Ref<engine::Collider>> _colliders;
    engine::Ref<engine::NavMeshObstacle> _obstacle;
    uint64_t _constructedToken = 0;
    // The stored state has been shown; the start step leaves it then.
    bool _stateShown = false;
    bool _started = false;
    // The stored state came from a slot and is not shown yet.
    bool _restored = false;
    // While showing a restored state: no effect plays.
    bool _quiet = false;
};
