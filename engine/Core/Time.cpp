/*
 * Answers questions about time from the current runtime's clock, which is looked up afresh on each
 * call, so nothing is stored here. Without a runtime, reads give 0 and writes are dropped. Inside
 * a fixed step the frame time and the game time switch to their fixed-step counterparts, so the
 * same game code can run in both kinds of update.
 */
#include "engine/Core/Time.h"

#include <algorithm>

#include "engine/Core/Runtime.h"

namespace engine {
namespace {
const Clock* Read() {
    Runtime* r = Runtime::TryCurrent();
    return r ? &r->GetClock() : nullptr;
}
Clock* Write() {
    Runtime* r = Runtime::TryCurrent();
    return r ? &r->GetClock() : nullptr;
}
}  // namespace

float Time::DeltaTime() {
    const Clock* c = Read();
    if (!c) return 0;
    return c->inFixedStep ? c->fixedDeltaTime : c->deltaTime;
}

float Time::UnscaledDeltaTime() {
    const Clock* c = Read();
    return c ? c->unscaledDeltaTime : 0;
}

float Time::FixedDeltaTime() {
    const Clock* c = Read();
    return c ? c->fixedDeltaTime : 0;
}

// Negative input is stored as 0, as in the other two setters.
void Time::SetFixedDeltaTime(float seconds) {
    if (Clock* c = Write()) c->fixedDeltaTime = std::max(seconds, 0.0f);
}

float Time::TimeScale() {
    const Clock* c = Read();
    return c ? c->timeScale : 0;
}

void Time::SetTimeScale(float scale) {
    if (Clock* c = Write()) c->timeScale = std::max(scale, 0.0f);
}

double Time::GameTimeAsDouble() {
    const Clock* c = Read();
    if (!c) return 0;
    return c->inFixedStep ? c->fixedTime : c->time;
}

float Time::GameTime() { return static_cast<float>(GameTimeAsDouble()); }

float Time::UnscaledTime() {
    const Clock* c = Read();
    return c ? static_cast<float>(c->unscaledTime) : 0;
}

float Time::FixedTime() {
    const Clock* c = Read();
    return c ? static_cast<float>(c->fixedTime) : 0;
}

float Time::RealtimeSinceStartup() {
    Runtime* r = Runtime::TryCurrent();
    return r ? static_cast<float>(r->RealNow()) : 0;
}

uint64_t Time::FrameCount() {
    const Clock* c = Read();
    return c ? c->frameCount : 0;
}

float Time::TimeSinceLevelLoad() {
    Runtime* r = Runtime::TryCurrent();
    if (!r) return 0;
    Scene* scene = r->ActiveScene();
    return static_cast<float>(GameTimeAsDouble() - (scene ? scene->LoadTime() : 0));
}

bool Time::InFixedTimeStep() {
    const Clock* c = Read();
    return c && c->inFixedStep;
}

float Time::MaximumDeltaTime() {
    const Clock* c = Read();
    return c ? c->maximumDeltaTime : 0;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (Clock* c = Write()) c->maximumDeltaTime = std::max(seconds, 0.0f);
}

}  // namespace engine
