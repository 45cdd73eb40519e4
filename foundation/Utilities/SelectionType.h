#pragma once

#include <cstdint>

// How CollectionExtensions::Select picks the next element. The values are stored in data; keep them.
enum class SelectionType : int32_t {
    Random = 0,
    RandomExcludeLast = 1,
    Sequence = 2,
};
