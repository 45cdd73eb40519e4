#pragma once

#include "foundation/Utilities/BodyPoint.h"
