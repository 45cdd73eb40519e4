/*
 * Registers a load screen whose fade-in covers without waiting on anything.
 */
#include "foundation/SaveSystem/LoadScreen.h"

#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(InstantLoadScreen)

engine::Routine InstantLoadScreen::FadeIn() {
    _covered = true;
    co_return;
}
