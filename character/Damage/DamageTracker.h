#pragma once

#include <memory>

#include "character/Damage/IDamageReceiver.h"
#include "character/Damage/IDamageSource.h"
#include "engine/Core/Event.h"

// Hands every hit a receiver reports to the listeners of the source that dealt it (the crosshair of
// the player who fired shows a hit marker). Misuse is logged, never thrown. A source must be an engine
// object: it is known by handle, so once destroyed it is no longer registered, and a new object at
// its address starts unregistered. The registrations belong to the current runtime.
class DamageTracker {
public:
    using DamageDealtEvent = engine::Event<IDamageReceiver&, DamageResult, float, const DamageArgs&>;

    static void RegisterSource(IDamageSource* source);
    static void UnregisterSource(IDamageSource* source);
    // Returns the token to remove the listener with; 0 when the source is not registered.
    static engine::EventToken AddListener(IDamageSource* source, DamageDealtDelegate listener);
    static void RemoveListener(IDamageSource* source, engine::EventToken listener);
    static void RegisterDamage(IDamageReceiver& receiver, DamageResult result, float damage, const DamageArgs& args);

    static bool IsRegistered(const IDamageSource* source);
};
