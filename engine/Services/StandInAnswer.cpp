#include "engine/Services/StandInAnswer.h"

#include <set>
#include <string>

#include <fmt/format.h>

#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"

namespace engine {
namespace {

// A scripted run's variable is read on every answer; one warning per runtime is enough to be seen.
struct WarnedVariables {
    std::set<std::string> names;
};

}  // namespace

void WarnUnusableEnvironment(const char* variable, std::string_view accepted) {
    if (Runtime::TryCurrent() && !Service<WarnedVariables>().names.insert(variable).second) return;
    Log::Warning(fmt::format("{} is not {}; the game's setting answers instead.", variable, accepted));
}

}  // namespace engine
