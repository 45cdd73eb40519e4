#pragma once

#include <string>

// The player's chosen display name. The naming screen comes later; the stored name is read already.
class PlayerNameUI {
public:
    static constexpr const char* PLAYER_NAME_KEY = "QUINTAREL_PLAYER_NAME";
    static constexpr const char* DEFAULT_NAME = "Unnamed";

    // The stored name, or "Unnamed" when none or an empty one is stored.
    static std::string GetPlayerName();
};
