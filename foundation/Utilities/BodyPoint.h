#pragma once

#include <array>
#include <cstdint>

// Where on the body a sound plays, a shake lands or a transform stands.
enum class BodyPoint : int32_t { Head = 0, Torso = 1, Feet = 2, Legs = 4, Hands = 8 };

class BodyPointUtils {
public:
    static constexpr int BodyPointsCount = 5;
    static constexpr std::array<BodyPoint, BodyPointsCount> BodyPoints{BodyPoint::Head, BodyPoint::Torso, BodyPoint::Feet,
                                                                       BodyPoint::Legs, BodyPoint::Hands};
    // The dense index 0 to 4 by which per-body-point arrays are addressed. Throws std::invalid_argument
    // for a value that is not one of the five.
    static int GetIndex(BodyPoint point);
};
