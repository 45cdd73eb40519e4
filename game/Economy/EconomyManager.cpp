/*
 * Turns four named int events into changes of the player state. OnEnable finds the channels and
 * gives each one a small forwarder to its member handler, and OnDisable takes the same
 * subscriptions off again. The currency and experience handlers also add to a sum for this scene,
 * which the van handler has no need of.
 */
#include "game/Economy/EconomyManager.h"

#include "engine/Content/Serialization.h"
#include "engine/Math/Mathf.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "game/Events/NamedEvents.h"

CAMPER_REGISTER_TYPE(EconomyManager)
CAMPER_DEFINE_FIELDS(EconomyManager)

void EconomyManager::OnEnable() {
    struct Wiring {
        engine::Ref<engine::EventChannel>* field;
        std::string_view name;
        void (EconomyManager::*handler)(int);
    };
    const Wiring wiring[4] = {
        {&_onSCGivenScriptableEvent, NamedEvents::OnSCGiven, &EconomyManager::HandleSCGiven},
        {&_onHCGivenScriptableEvent, NamedEvents::OnHCGiven, &EconomyManager::HandleHCGiven},
        {&_onEXPGivenScriptableEvent, NamedEvents::OnEXPGiven, &EconomyManager::HandleEXPGiven},
        {&_onVehicleGivenScriptableEvent, NamedEvents::OnVehicleGiven, &EconomyManager::HandleVehicleGiven},
    };
    for (int i = 0; i < 4; ++i) {
        engine::EventChannel* channel = engine::EventChannel::Get(*wiring[i].field, wiring[i].name);
        // A slot that still holds a token is skipped, since a second subscription would credit
        // every payment twice. A channel that was not found leaves its slot empty, so the next
        // enable tries it again.
        if (!channel || _subscriptions[i].token) continue;
        const auto handler = wiring[i].handler;
        _subscriptions[i].channel = channel;
        _subscriptions[i].token = channel->Raised.Add([this, handler](const engine::EventPayload& payload) {
            // A payload that holds no int gives null here and is dropped.
            if (const int* amount = std::get_if<int>(&payload)) (this->*handler)(*amount);
        });
    }
}

void EconomyManager::OnDisable() {
    for (Subscription& s : _subscriptions) {
        if (engine::EventChannel* channel = s.channel.Get()) channel->Raised.Remove(s.token);
        // The token goes back to 0, without which OnEnable would take the slot as still
        // subscribed.
        s = {};
    }
}

void EconomyManager::HandleSCGiven(int amount) {
    scEarned = engine::Mathf::SaturatingAdd(scEarned, amount);
    PlayerLocalData::AddSoftCurrency(amount);
}

void EconomyManager::HandleHCGiven(int amount) {
    hcEarned = engine::Mathf::SaturatingAdd(hcEarned, amount);
    PlayerLocalData::AddHardCurrency(amount);
}

void EconomyManager::HandleEXPGiven(int amount) {
    expEarned = engine::Mathf::SaturatingAdd(expEarned, amount);
    PlayerLocalData::AddExperience(amount);
}

void EconomyManager::HandleVehicleGiven(int vehicleId) {
    // A van already owned changes nothing, not even which van is current.
    if (PlayerLocalData::HasVehicle(vehicleId)) return;
    PlayerLocalData::AddPlayerVehicle(vehicleId);
    // This runs after the add, so the given van counts as well: a player given van 13 keeps
    // driving the current one, while van 9 becomes current if none of 12 to 15 is owned.
    for (int kept = KEEP_CURRENT_FIRST; kept <= KEEP_CURRENT_LAST; ++kept)
        if (PlayerLocalData::HasVehicle(kept)) return;
    PlayerLocalData::SetCurrentPlayerVehicle(vehicleId);
}
