#pragma once

#include <cstdint>

class BuildingPiece;
class IBuildingPieceGroup;
class IConstructable;
class Socket;

// The overlap tests of placing and constructing.
class BuildingUtility {
public:
    // Layers 12 and 13: everything of a character.
    static constexpr uint32_t CHARACTER_MASK = 0x3000u;

    // Whether the piece's turned bounds touch a collider of the mask other than its own and terrain.
    static bool IsCollidingWithMask(const BuildingPiece& piece, uint32_t mask);
    // As above; with a socket, the pieces of the socket's structure do not count either.
    static bool IsCollidingWithMask(const BuildingPiece& piece, const Socket* socket, uint32_t mask);
    // The piece alone, or any piece of its structure, overlaps a character.
    static bool IsCollidingWithCharacters(const BuildingPiece& piece);
    // Every piece's construction is complete; an empty group counts as full.
    static bool IsFullBuilt(const IBuildingPieceGroup& group);
    static bool IsPartOfSameGroup(const IConstructable* first, const IConstructable* second);
};
