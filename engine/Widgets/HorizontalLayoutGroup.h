#pragma once

#include "engine/Widgets/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

// Children in a row, left to right (see HorizontalOrVerticalLayoutGroup).
class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

}  // namespace engine
