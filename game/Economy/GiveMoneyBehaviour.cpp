#include "game/Economy/GiveMoneyBehaviour.h"

#include "engine/Content/Serialization.h"
#include "game/Events/NamedEvents.h"

CAMPER_REGISTER_TYPE(GiveMoneyBehaviour)
CAMPER_DEFINE_FIELDS(GiveMoneyBehaviour)
CAMPER_DESIGNER_ACTION(GiveMoneyBehaviour, "GiveMoney", [](GiveMoneyBehaviour& b) { b.GiveMoney(); })

void GiveMoneyBehaviour::OnEnable() {
    FindEvent(OnSCGivenScriptableEvent, NamedEvents::OnSCGiven);
    FindEvent(OnHCGivenScriptableEvent, NamedEvents::OnHCGiven);
    if (giveOnEnable) GiveMoney();
}

void GiveMoneyBehaviour::GiveMoney() {
    // A binding may call this before the component was ever enabled.
    if (scAmount != 0)
        if (engine::EventChannel* sc = FindEvent(OnSCGivenScriptableEvent, NamedEvents::OnSCGiven)) sc->Raise(scAmount);
    if (hcAmount != 0)
        if (engine::EventChannel* hc = FindEvent(OnHCGivenScriptableEvent, NamedEvents::OnHCGiven)) hc->Raise(hcAmount);
    OnMoneyGiven.Invoke();
}
