#pragma once

#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Math/Types.h"
#include "foundation/Definitions/DataIdReference.h"
#include "survival/Building/BuildingPieceCategoryDefinition.h"

class BuildingPiece;
namespace engine {
class Transform;
}

// A point on a piece where pieces of other categories snap: where each accepted category goes, and
// which categories' space at this point is already taken.
class Socket {
public:
    using CategoryReference = DataIdReference<BuildingPieceCategoryDefinition>;

    // Where a piece of one category goes when it snaps to the socket.
    struct BuildingPieceOffset {
        CAMPER_RECORD(BuildingPieceOffset, Category, PositionOffset, RotationOffset)

        CategoryReference Category;
        // Metres, in the socket piece's space, from the socket piece's origin.
        engine::Vector3 PositionOffset{0.0f};
        // Euler angles in degrees, turned in the socket piece's own frame.
        engine::Vector3 RotationOffset{0.0f};
    };

    CAMPER_RECORD(Socket, _offset, _offsets, _occupiedSpaces)

    Socket() = default;
    Socket(const engine::Vector3& offset, std::vector<BuildingPieceOffset> offsets)
        : _offset(offset), _offsets(std::move(offsets)) {}

    engine::Vector3 LocalPosition() const { return _offset; }
    const std::vector<CategoryReference>& OccupiedSpaces() const { return _occupiedSpaces; }
    BuildingPiece* ParentBuildingPiece() const { return _buildingPiece; }
    // Null before Init.
    engine::Transform* ParentTransform() const;
    engine::Vector3 WorldPosition() const;

    void Init(BuildingPiece& piece) { _buildingPiece = &piece; }
    // The first entry for the category; null when there is none.
    const BuildingPieceOffset* GetBuildingPieceOffset(CategoryReference category) const;
    // The piece's category has an entry here and its space is free.
    bool SupportsBuildingPiece(const BuildingPiece& piece) const;
    void OccupySpaces(const std::vector<CategoryReference>& categories);
    void OccupySpaces(const Socket& other);
    // One occurrence of each.
    void UnoccupySpaces(const std::vector<CategoryReference>& categories);

private:
    // Metres, in the piece's space.
    engine::Vector3 _offset{0.0f};
    std::vector<BuildingPieceOffset> _offsets;
    // Starts empty; neighbours fill it as they are placed.
    std::vector<CategoryReference> _occupiedSpaces;
    // The piece that holds this socket in its list, and so outlives it.
    BuildingPiece* _buildingPiece = nullptr;
};
