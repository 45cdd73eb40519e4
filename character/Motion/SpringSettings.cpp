/*
 * Formats the four spring parameters as one line of text.
 */
#include "character/Motion/SpringSettings.h"

#include <fmt/format.h>

std::string SpringSettings::ToString() const {
    return fmt::format("Damping: {} | Stiffness: {} | Mass: {} | Speed: {}", Damping, Stiffness, Mass, Speed);
}
