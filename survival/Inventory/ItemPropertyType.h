#pragma once

#include <cstdint>

// How an item property's value (always kept as a double) is read. An Item value is the id of an
// item definition (an attachment or a loaded item).
enum class ItemPropertyType : int32_t { Boolean = 0, Integer = 1, Float = 2, Double = 3, Item = 4 };
