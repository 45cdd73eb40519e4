/*
 * Reads the preferences afresh on each call; a missing key reads as empty and so takes the same
 * fallback as an empty stored name.
 */
#include "ui/Menus/PlayerNameUI.h"

#include "engine/Services/Preferences.h"

std::string PlayerNameUI::GetPlayerName() {
    std::string name = engine::Preferences::GetString(PLAYER_NAME_KEY, "");
    return name.empty() ? DEFAULT_NAME : name;
}
