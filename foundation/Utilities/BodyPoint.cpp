/*
 * Maps the enum's values, which jump from 2 to 4 and 8, to gapless array indices: Legs is 4 but
 * gives 3.
 */
#include <stdexcept>
#include <string>

#include "foundation/Utilities/BodyPoint.h"

int BodyPointUtils::GetIndex(BodyPoint point) {
    switch (point) {
        case BodyPoint::Head: return 0;
        case BodyPoint::Torso: return 1;
        case BodyPoint::Feet: return 2;
        case BodyPoint::Legs: return 3;
        case BodyPoint::Hands: return 4;
    }
    throw std::invalid_argument("not a body point: " + std::to_string(static_cast<int32_t>(point)));
}
