/*
 * Decides whether a piece of a given category may snap to a point on another piece, and where. An
 * entry in _offsets means the category is accepted and one in _occupiedSpaces means its space is
 * gone, so a snap needs the first without the second. Neighbours add and remove occupied
 * categories as they come and go.
 */
#include "survival/Building/Socket.h"

#include <algorithm>

#include "engine/Core/Transform.h"
#include "survival/Building/BuildingPiece.h"

engine::Transform* Socket::ParentTransform() const {
    return _buildingPiece ? &_buildingPiece->GetTransform() : nullptr;
}

engine::Vector3 Socket::WorldPosition() const {
    const engine::Transform* parent = ParentTransform();
    // Before Init there is no parent, and the local offset comes back untransformed.
    return parent ? parent->TransformPoint(_offset) : _offset;
}

const Socket::BuildingPieceOffset* Socket::GetBuildingPieceOffset(CategoryReference category) const {
    for (const BuildingPieceOffset& entry : _offsets)
        if (entry.Category == category) return &entry;
    return nullptr;
}

bool Socket::SupportsBuildingPiece(const BuildingPiece& piece) const {
    const CategoryReference category = piece.Category();
    if (!GetBuildingPieceOffset(category)) return false;
    return std::find(_occupiedSpaces.begin(), _occupiedSpaces.end(), category) == _occupiedSpaces.end();
}

void Socket::OccupySpaces(const std::vector<CategoryReference>& categories) {
    for (const CategoryReference& category : categories)
        if (std::find(_occupiedSpaces.begin(), _occupiedSpaces.end(), category) == _occupiedSpaces.end())
            _occupiedSpaces.push_back(category);
}

void Socket::OccupySpaces(const Socket& other) {
    // A copy: the other socket may be this one.
    const std::vector<CategoryReference> taken = other._occupiedSpaces;
    OccupySpaces(taken);
}

void Socket::UnoccupySpaces(const std::vector<CategoryReference>& categories) {
    for (const CategoryReference& category : categories) {
        // OccupySpaces adds a category at most once, so erasing one entry undoes it; an unlisted
        // category is passed over.
        auto at = std::find(_occupiedSpaces.begin(), _occupiedSpaces.end(), category);
        if (at != _occupiedSpaces.end()) _occupiedSpaces.erase(at);
    }
}
