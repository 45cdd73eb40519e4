#pragma once

#include "engine/Content/FieldMacros.h"
#include "vehicle/Controller/Veltrum_Component.h"

// One exhaust pipe; it pops when the engine backfires, which its sound listens for.
class Veltrum_Exhaust final : public Veltrum_Component {
    CAMPER_FIELDS(Veltrum_Exhaust, Veltrum_Component, popping)

public:
    bool Popping() const { return popping; }
    void SetPopping(bool value) { popping = value; }

private:
    bool popping = false;
};
