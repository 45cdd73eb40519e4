#pragma once

#include "engine/Widgets/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

// Children in a column, top to bottom (see HorizontalOrVerticalLayoutGroup).
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine
