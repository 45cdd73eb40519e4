#include "vehicle/Controller/Veltrum_Gearbox.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(Veltrum_Gearbox)
CAMPER_DEFINE_FIELDS(Veltrum_Gearbox)
CAMPER_REGISTER_TYPE(Veltrum_Differential)
CAMPER_DEFINE_FIELDS(Veltrum_Differential)

float Veltrum_Gearbox::Ratio() const {
    if (_reverse) return -reverseRatio;
    if (gearRatios.empty()) return 1.0f;
    return gearRatios[static_cast<size_t>(_currentGear) < gearRatios.size() ? _currentGear
                                                                            : gearRatios.size() - 1];
}

void Veltrum_Gearbox::SetReverse(bool reverse) {
    _reverse = reverse;
    _currentGear = 0;
}

void Veltrum_Gearbox::Shift(float rpmShare) {
    if (_reverse || transmissionType == Veltrum_Settings::TransmissionType::Manual) return;
    const int last = static_cast<int>(gearRatios.size()) - 1;
    if (rpmShare > shiftUpShare && _currentGear < last)
        ++_currentGear;
    else if (rpmShare < shiftDownShare && _currentGear > 0)
        --_currentGear;
}
