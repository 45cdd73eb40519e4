#include "engine/Services/LaterCalls.h"

#include <fmt/format.h>

#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"

namespace engine {

LaterCalls::LaterCalls() : _runtime(Runtime::Current()) {
    _frameSystem = _runtime.AddFrameSystem([this] { Deliver(); });
}

// The system goes before the list does, so it never sees a list that is gone.
LaterCalls::~LaterCalls() { _runtime.RemoveFrameSystem(_frameSystem); }

void LaterCalls::Add(std::function<bool()> isDue, std::function<void()> call) {
    _waiting.push_back({std::move(isDue), std::move(call)});
}

void LaterCalls::AddNextFrame(std::function<void()> call) {
    Runtime& runtime = _runtime;
    const uint64_t asked = runtime.GetClock().frameCount;
    Add([&runtime, asked] { return runtime.GetClock().frameCount > asked; }, std::move(call));
}

bool HasGameLoop(std::string_view service) {
    if (Runtime::TryCurrent()) return true;
    Log::Error(fmt::format("The {} service needs a running game loop; the request failed.", service));
    return false;
}

void LaterCalls::Deliver() {
    // Due calls are taken out first: a call may ask the service again, and that answer waits its own turn.
    std::vector<Waiting> due;
    std::erase_if(_waiting, [&](Waiting& w) {
        if (!w.isDue()) return false;
        due.push_back(std::move(w));
        return true;
    });
    for (Waiting& w : due) w.call();
}

}  // namespace engine
