/*
 * Turns the catalogue's two lists into typed vectors and finds entries by id. Both kinds share
 * EntriesOf for filtering and FirstWithId for searching. A search by id builds the whole typed
 * vector again, so its cost grows with the list and bad entries are logged on every call.
 */
#include "foundation/GameData/DBSO.h"

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "foundation/GameData/GameDataLoader.h"

CAMPER_REGISTER_TYPE(DBSO)

namespace {

template <class T>
std::vector<T*> EntriesOf(const SOList* list, std::string_view listName, std::string_view kind) {
    std::vector<T*> out;
    // A list that is not there gives an empty result without a log line.
    if (!list) return out;
    out.reserve(list->list.size());
    for (size_t i = 0; i < list->list.size(); ++i) {
        BaseSO* entry = list->list[i].Get();
        // A null entry fails this cast too, so both bad cases reach the log below.
        if (T* typed = dynamic_cast<T*>(entry)) {
            out.push_back(typed);
            continue;
        }
        engine::Log::Error(entry
                               ? fmt::format("The {} entry {} ('{}') is not a {}; it is skipped.", listName,
                                             i, entry->Name(), kind)
                               : fmt::format("The {} entry {} names no asset; it is skipped.", listName, i));
    }
    return out;
}

template <class T>
T* FirstWithId(const std::vector<T*>& entries, int32_t id) {
    // With ids 3, 7, 7, asking for 7 returns the second entry.
    for (T* entry : entries)
        if (entry->id == id) return entry;
    return nullptr;
}

}  // namespace

DBSO* DBSO::Instance() {
    return GameDataLoader::Load<DBSO>(RESOURCE_PATH, "DBSO");
}

std::vector<SceneSO*> DBSO::GetSceneSOs() const {
    return EntriesOf<SceneSO>(sceneSOList.Get(), "scene list", "SceneSO");
}

SceneSO* DBSO::GetSceneSO(int32_t id) const {
    return FirstWithId(GetSceneSOs(), id);
}

std::vector<VehicleSO*> DBSO::GetVehicleSOs() const {
    return EntriesOf<VehicleSO>(vehicleSOList.Get(), "vehicle list", "VehicleSO");
}

VehicleSO* DBSO::GetVehicleSO(int32_t id) const {
    return FirstWithId(GetVehicleSOs(), id);
}

CAMPER_DEFINE_FIELDS(DBSO)
