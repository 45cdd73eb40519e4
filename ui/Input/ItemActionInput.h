#pragma once

#include "ui/Input/PlayerUIInputBehaviour.h"

// The item actions' input: what it contributes is its enabled state, which the contexts set.
class ItemActionInput final : public PlayerUIInputBehaviour {};
