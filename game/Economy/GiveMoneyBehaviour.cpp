/*
 * Pays by raising the currency channels and touches no balance itself; GiveMoney does the work,
 * whether OnEnable or a designer action calls it.
 */
#include "game/Economy/GiveMoneyBehaviour.h"

#include "engine/Content/Serialization.h"
#include "game/Events/NamedEvents.h"

CAMPER_REGISTER_TYPE(GiveMoneyBehaviour)
CAMPER_DEFINE_FIELDS(GiveMoneyBehaviour)
CAMPER_DESIGNER_ACTION(GiveMoneyBehaviour, "GiveMoney", [](GiveMoneyBehaviour& b) { b.GiveMoney(); })

void GiveMoneyBehaviour::OnEnable() {
    engine::EventChannel::Get(OnSCGivenScriptableEvent, NamedEvents::OnSCGiven);
    engine::EventChannel::Get(OnHCGivenScriptableEvent, NamedEvents::OnHCGiven);
    // Runs at every enable, so switching the object off and on pays again.
    if (giveOnEnable) GiveMoney();
}

void GiveMoneyBehaviour::GiveMoney() {
    // A binding may call this before the component was ever enabled.
    engine::EventChannel* sc = engine::EventChannel::Get(OnSCGivenScriptableEvent, NamedEvents::OnSCGiven);
    engine::EventChannel* hc = engine::EventChannel::Get(OnHCGivenScriptableEvent, NamedEvents::OnHCGiven);
    // Only 0 is left out, a negative amount is raised too. With amounts 50 and 0 the soft event
    // carries 50, the hard one stays silent and OnMoneyGiven still follows.
    if (sc && scAmount != 0) sc->Raise(scAmount);
    if (hc && hcAmount != 0) hc->Raise(hcAmount);
    OnMoneyGiven.Invoke();
}
