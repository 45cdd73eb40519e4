#pragma once

#include <array>

#include "character/Movement/MovementStateType.h"

// Every per-type array of the movement controller is indexed by a state type's value.
class MovementStateTypeUtils {
public:
    static constexpr int MovementStateTypesCount = 8;
    static constexpr std::array<MovementStateType, MovementStateTypesCount> MovementStateTypes{
        MovementStateType::None,   MovementStateType::Idle,  MovementStateType::Walk, MovementStateType::Run,
        MovementStateType::Slide,  MovementStateType::Crouch, MovementStateType::Jump, MovementStateType::Airborne};

    static constexpr int GetValue(MovementStateType type) { return static_cast<int>(type); }
    // A value an array of MovementStateTypesCount entries may be indexed with.
    static constexpr bool IsDefined(MovementStateType type) {
        return GetValue(type) >= 0 && GetValue(type) < MovementStateTypesCount;
    }
    // The type's name as written in code ("Walk"); "?" for a value outside the enumeration.
    static constexpr const char* Name(MovementStateType type) {
        constexpr std::array<const char*, MovementStateTypesCount> names{"None",  "Idle",   "Walk", "Run",
                                                                         "Slide", "Crouch", "Jump", "Airborne"};
        return IsDefined(type) ? names[GetValue(type)] : "?";
    }
};
