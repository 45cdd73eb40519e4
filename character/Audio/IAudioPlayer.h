#pragma once

#include "foundation/Audio/IAudioPlayer.h"
