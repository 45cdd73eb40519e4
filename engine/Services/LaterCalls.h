#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace engine {

class Runtime;

// What a stand-in for an outside service owes its callers: each call runs on the main thread, from a
// frame system of the runtime that was current when the list was made, in the first frame its test
// says it is due. What still waits when the list goes (with its runtime) is dropped.
class LaterCalls {
public:
    LaterCalls();
    ~LaterCalls();
    LaterCalls(const LaterCalls&) = delete;
    LaterCalls& operator=(const LaterCalls&) = delete;

    void Add(std::function<bool()> isDue, std::function<void()> call);
    // Due in the first frame after the one it was added in, as a service answers from the network.
    void AddNextFrame(std::function<void()> call);
    void Clear() { _waiting.clear(); }
    size_t Count() const { return _waiting.size(); }

private:
    struct Waiting {
        std::function<bool()> isDue;
        std::function<void()> call;
    };
    void Deliver();

    std::vector<Waiting> _waiting;
    // The runtime owns the service that owns this list, so it outlives it.
    Runtime& _runtime;
    int _frameSystem = 0;
};

// Whether there is a runtime whose later frame can answer; without one, logs that `service` needs a
// running game loop, and the caller answers its failure at once rather than never.
bool HasGameLoop(std::string_view service);

}  // namespace engine
