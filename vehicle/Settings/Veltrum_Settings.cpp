#include "vehicle/Settings/Veltrum_Settings.h"

#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(Veltrum_Settings)
CAMPER_DEFINE_FIELDS(Veltrum_Settings)

Veltrum_Settings& Veltrum_Settings::Instance() {
    if (auto* shipped = engine::Resources::Load<Veltrum_Settings>(RESOURCE)) return *shipped;
    // Kept with the loaded assets, so it goes with them like the shipped one would.
    return *static_cast<Veltrum_Settings*>(
        engine::Resources::AddManual(RESOURCE, engine::DataAsset::CreateInstance<Veltrum_Settings>()));
}
