#pragma once

#include <functional>

#include "engine/Math/Types.h"

// A look input: x vertical, y horizontal.
using LookHandlerInputDelegate = std::function<engine::Vector2()>;
