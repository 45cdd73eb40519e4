#pragma once

#include <string_view>
#include <vector>

#include "engine/Core/Ref.h"
#include "foundation/GameData/SOList.h"
#include "foundation/GameData/SceneSO.h"
#include "foundation/GameData/VehicleSO.h"

// The game's catalogue: the map scenes and the vans, each list in the designer's order.
class DBSO final : public engine::DataAsset {
    CAMPER_FIELDS(DBSO, engine::DataAsset, sceneSOList, vehicleSOList)

public:
    static constexpr std::string_view RESOURCE_PATH = "SOs/Data/DB";

    // Loaded on first use and kept; null (reported once) when the resource is missing or is not a
    // DBSO, and callers then go on without a catalogue.
    static DBSO* Instance();

    // Fresh lists each call. An entry of the other kind, or one that is gone, is skipped with a log
    // line: one bad entry must not hide the rest of the catalogue.
    std::vector<SceneSO*> GetSceneSOs() const;
    // The first entry with that id; null for none.
    SceneSO* GetSceneSO(int32_t id) const;
    std::vector<VehicleSO*> GetVehicleSOs() const;
    VehicleSO* GetVehicleSO(int32_t id) const;

    engine::Ref<SOList> sceneSOList;
    engine::Ref<SOList> vehicleSOList;
};
