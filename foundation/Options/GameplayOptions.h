#pragma once

#include "engine/Math/Color.h"
#include "foundation/Options/UserOptions.h"

namespace Quintarel {

// Switches the weapons, the crosshair and the level manager read. Applying does nothing itself.
class GameplayOptions final : public UserOptions<GameplayOptions> {
    CAMPER_OPTIONS(GameplayOptions, _crosshairColor, _infiniteMagazineAmmo, _infiniteStorageAmmo,
                   _manualCasingEjection, _canAimWhileReloading, _cancelReloadOnShoot, _autoReloadOnDry,
                   _autosaveEnabled)

public:
    Option<engine::Color>& CrosshairColor() { return _crosshairColor; }
    Option<bool>& InfiniteMagazineAmmo() { return _infiniteMagazineAmmo; }
    Option<bool>& InfiniteStorageAmmo() { return _infiniteStorageAmmo; }
    Option<bool>& ManualCasingEjection() { return _manualCasingEjection; }
    Option<bool>& CanAimWhileReloading() { return _canAimWhileReloading; }
    Option<bool>& CancelReloadOnShoot() { return _cancelReloadOnShoot; }
    Option<bool>& AutoReloadOnDry() { return _autoReloadOnDry; }
    Option<bool>& AutosaveEnabled() { return _autosaveEnabled; }

private:
    // RGBA 0 to 1; opaque white reads on most backgrounds.
    Option<engine::Color> _crosshairColor{engine::Color::White};
    // A magazine that never empties; off, as ammunition is part of the survival.
    Option<bool> _infiniteMagazineAmmo{false};
    // Spare ammunition that never runs out; off for the same reason.
    Option<bool> _infiniteStorageAmmo{false};
    // Casings leave the gun only on the player's own action; off, so they eject by themselves.
    Option<bool> _manualCasingEjection{false};
    // Aiming while a reload runs; off, so a reload commits the player.
    Option<bool> _canAimWhileReloading{false};
    // Firing breaks off a reload; off, so a started reload finishes.
    Option<bool> _cancelReloadOnShoot{false};
    // An empty gun reloads by itself; on, so a dry click is rare.
    Option<bool> _autoReloadOnDry{true};
    // The level saves by itself now and then; off, so saving stays the player's choice.
    Option<bool> _autosaveEnabled{false};
};

}  // namespace Quintarel

// Callers name the set as the game does; its namespace is part of its file's name.
using Quintarel::GameplayOptions;
