#include "foundation/GameData/GameDataLoader.h"

#include <set>

#include <fmt/format.h>

#include "engine/Core/Log.h"

void GameDataLoader::ReportMissing(std::string_view path, std::string_view typeName, bool& reported) {
    // Cleared with the resource cache, so content loaded afresh reports afresh.
    static std::set<bool*> listening;
    if (listening.insert(&reported).second)
        engine::Resources::AddResetListener([&reported] { reported = false; });
    if (reported) return;
    reported = true;
    engine::Log::Error(fmt::format(
        "The resource '{}' is missing or is not a {}; its users take their defaults.", path, typeName));
}
