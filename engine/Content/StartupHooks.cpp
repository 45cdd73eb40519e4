#include "engine/Content/StartupHooks.h"

#include <vector>

#include "engine/Core/Runtime.h"

namespace engine {
namespace {
struct Hook {
    std::string name;
    std::function<void()> run;
};
// Filled by static initialisers: the table is the program's, not a runtime's.
std::vector<Hook>& Hooks() {
    static std::vector<Hook> hooks;
    return hooks;
}
// Which hooks have run belongs to the runtime, so every new runtime runs each one again.
struct HooksRun {
    std::vector<bool> ran;
};
}  // namespace

void StartupHooks::Register(std::string name, std::function<void()> hook) {
    Hooks().push_back({std::move(name), std::move(hook)});
}

void StartupHooks::RunAll() {
    auto& hooks = Hooks();
    auto& ran = Service<HooksRun>().ran;
    for (size_t i = 0; i < hooks.size(); ++i) {
        if (ran.size() < hooks.size()) ran.resize(hooks.size(), false);
        if (ran[i]) continue;
        ran[i] = true;
        auto run = hooks[i].run;  // a hook may register more hooks
        run();
    }
}


size_t StartupHooks::Count() { return Hooks().size(); }

}  // namespace engine
