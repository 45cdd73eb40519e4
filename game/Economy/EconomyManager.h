#pragma once

#include "engine/Content/EventChannel.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "foundation/Singletons/Singleton.h"

// Credits what the player earns in a game scene: soft and hard currency, experience and given vans
// arrive as named events and go to the player state at once; the sums of this stay in the scene are
// what the game summary shows. Payers never touch the player state themselves.
class EconomyManager final : public Singleton<EconomyManager> {
    CAMPER_FIELDS(EconomyManager, Singleton<EconomyManager>, _onSCGivenScriptableEvent,
                  _onHCGivenScriptableEvent, _onEXPGivenScriptableEvent, _onVehicleGivenScriptableEvent)

public:
    // The vans whose owners keep their current van when they are given another.
    static constexpr int KEEP_CURRENT_FIRST = 12;
    static constexpr int KEEP_CURRENT_LAST = 15;

    // Negative amounts are credited as they come: they lower the balance and the sum.
    void HandleSCGiven(int amount);
    void HandleHCGiven(int amount);
    void HandleEXPGiven(int amount);
    void HandleVehicleGiven(int vehicleId);

    // Since this manager was made; never reset while the scene runs, also across a disable.
    int ScEarned() const { return scEarned; }
    int HcEarned() const { return hcEarned; }
    int ExpEarned() const { return expEarned; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::EventChannel> _onSCGivenScriptableEvent;
    engine::Ref<engine::EventChannel> _onHCGivenScriptableEvent;
    engine::Ref<engine::EventChannel> _onEXPGivenScriptableEvent;
    engine::Ref<engine::EventChannel> _onVehicleGivenScriptableEvent;

    int scEarned = 0;
    int hcEarned = 0;
    int expEarned = 0;

    // What each handler is subscribed to, so a disable unsubscribes exactly that even when a field changed.
    struct Subscription {
        engine::Ref<engine::EventChannel> channel;
        engine::EventToken token = 0;
    };
    Subscription _subscriptions[4];
};
