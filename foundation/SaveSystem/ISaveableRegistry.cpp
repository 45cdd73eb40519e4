#include "foundation/SaveSystem/ISaveableRegistry.h"

#include "engine/Core/Runtime.h"

namespace {

// Raw: a registry clears itself in its destructor, so the pointer never outlives it.
struct CurrentRegistry {
    ISaveableRegistry* registry = nullptr;
};

CurrentRegistry* Held() {
    return engine::FindService<CurrentRegistry>();
}

}  // namespace

ISaveableRegistry* ISaveableRegistry::Current() {
    const CurrentRegistry* held = Held();
    return held ? held->registry : nullptr;
}

void ISaveableRegistry::SetCurrent(ISaveableRegistry* registry) {
    engine::Service<CurrentRegistry>().registry = registry;
}

void ISaveableRegistry::ClearCurrent(const ISaveableRegistry& registry) {
    if (CurrentRegistry* held = Held(); held && held->registry == &registry) held->registry = nullptr;
}
