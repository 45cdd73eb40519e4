#pragma once

#include <vector>

#include "vehicle/Controller/Veltrum_Component.h"

class Veltrum_Exhaust;

// The car's exhaust pipes.
class Veltrum_Exhausts final : public Veltrum_Component {
public:
    // Every exhaust under the car, inactive ones too, gathered again on each call (pipes come and go
    // with the customizer).
    std::vector<Veltrum_Exhaust*> Exhaust() const;
    // Every exhaust under this component.
    std::vector<Veltrum_Exhaust*> GetAllExhausts() const;
};
