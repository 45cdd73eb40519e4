/*
 * Logs a failed load once per flag: the caller owns the flag, and setting it here silences later
 * calls.
 */
#include "foundation/GameData/GameDataLoader.h"

#include <fmt/format.h>

#include "engine/Core/Log.h"

void GameDataLoader::ReportMissing(std::string_view path, std::string_view typeName, bool& reported) {
    if (reported) return;
    reported = true;
    engine::Log::Error(fmt::format(
        "The resource '{}' is missing or is not a {}; its users take their defaults.", path, typeName));
}
