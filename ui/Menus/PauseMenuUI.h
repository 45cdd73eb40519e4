#pragma once

#include "ui/Character/CharacterUIBehaviour.h"

// The pause menu screen. Its screen comes with the menus; the pause input only holds it.
class PauseMenuUI : public CharacterUIBehaviour {};
