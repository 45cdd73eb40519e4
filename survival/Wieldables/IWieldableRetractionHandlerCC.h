#pragma once

// The hands' retraction motion reads it, so it lives with the character parts.
#include "character/Character/IWieldableRetractionHandlerCC.h"
