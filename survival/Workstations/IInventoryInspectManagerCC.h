#pragma once

#include "character/Character/ICharacterComponent.h"
#include "engine/Core/Event.h"

class IWorkstation;

// The character part that opens the inventory, alone or with a workstation's panel. The screens
// listen to its events and ask the station for its containers.
class IInventoryInspectManagerCC : public ICharacterComponent {
    CAMPER_CC_INTERFACE(IInventoryInspectManagerCC)

public:
    virtual bool IsInspecting() const = 0;
    // Null for the inventory alone, and while nothing is inspected.
    virtual IWorkstation* Workstation() const = 0;

    engine::Event<> InspectionStarted;
    // After every listener of InspectionStarted has opened its panel.
    engine::Event<> AfterInspectionStarted;
    // The station is still set while this is raised.
    engine::Event<> InspectionEnded;

    // Null opens the inventory alone. Refused, silently, while an inspection runs or too soon after
    // the last one ended.
    virtual void StartInspection(IWorkstation* workstation) = 0;
    // Nothing without a running inspection.
    virtual void StopInspection() = 0;
};
