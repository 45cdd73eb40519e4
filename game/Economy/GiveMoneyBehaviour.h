#pragma once

#include "engine/Content/DesignerEvent.h"
#include "engine/Content/EventChannel.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"

// Pays fixed amounts through the pay events, on enable or when a scene binding calls GiveMoney.
class GiveMoneyBehaviour final : public engine::Behaviour {
    CAMPER_FIELDS(GiveMoneyBehaviour, engine::Behaviour, scAmount, hcAmount, giveOnEnable, OnMoneyGiven,
                  OnSCGivenScriptableEvent, OnHCGivenScriptableEvent)

public:
    // Raises the soft-currency event unless its amount is 0, then the hard-currency one likewise, then
    // OnMoneyGiven.
    void GiveMoney();

    int ScAmount() const { return scAmount; }
    int HcAmount() const { return hcAmount; }
    void SetAmounts(int sc, int hc) {
        scAmount = sc;
        hcAmount = hc;
    }
    void SetGiveOnEnable(bool value) { giveOnEnable = value; }

    engine::DesignerEvent OnMoneyGiven;

protected:
    void OnEnable() override;

private:
    // Soft currency to pay; 0 pays none.
    int scAmount = 0;
    // Hard currency to pay; 0 pays none.
    int hcAmount = 0;
    bool giveOnEnable = false;
    engine::Ref<engine::EventChannel> OnSCGivenScriptableEvent;
    engine::Ref<engine::EventChannel> OnHCGivenScriptableEvent;
};
