#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

struct RoutineState;

// What a routine's waits ask of whatever runs it (the runtime): the clock, the side lists for
// fixed-step and end-of-frame waits, and where a failure is reported.
class IRoutineScheduler {
public:
    virtual ~IRoutineScheduler() = default;
    virtual uint64_t RoutineFrame() const = 0;
    // Scaled game time, in seconds.
    virtual double RoutineTime() const = 0;
    virtual double RealNow() const = 0;
    virtual void WaitFixedStep(RoutineState& state) = 0;
    virtual void WaitEndOfFrame(RoutineState& state) = 0;
    virtual void RoutineFailed(std::string_view message) = 0;
};

}  // namespace engine
