#pragma once

#include "ui/Input/PlayerUIInputBehaviour.h"

// The item dragging's input: what it contributes is its enabled state, which the contexts set.
class ItemDragInput final : public PlayerUIInputBehaviour {};
