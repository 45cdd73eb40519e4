#include "engine/Content/StartupHooks.h"

#include <vector>

namespace engine {
namespace {
struct Hook {
    std::string name;
    std::function<void()> run;
    bool ran = false;
};
std::vector<Hook>& Hooks() {
    static std::vector<Hook> hooks;
    return hooks;
}
}  // namespace

void StartupHooks::Register(std::string name, std::function<void()> hook) {
    Hooks().push_back({std::move(name), std::move(hook), false});
}

void StartupHooks::RunAll() {
    auto& hooks = Hooks();
    for (size_t i = 0; i < hooks.size(); ++i) {
        if (hooks[i].ran) continue;
        hooks[i].ran = true;
        auto run = hooks[i].run;  // a hook may register more hooks
        run();
    }
}

void StartupHooks::ResetForTests() {
    for (auto& h : Hooks()) h.ran = false;
}

size_t StartupHooks::Count() { return Hooks().size(); }

}  // namespace engine
