/*
 * Measures time in seconds from the counter value taken at construction, and sleeps to hold a
 * frame rate. NextFrame records when the frame began, and WaitForFrameRate counts its first
 * deadline from that moment, so NextFrame belongs before it in the loop.
 */
#include "engine/Platform/FrameTimer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {

FrameTimer::FrameTimer()
    : _start(SDL_GetPerformanceCounter()), _frequency(static_cast<double>(SDL_GetPerformanceFrequency())) {}

double FrameTimer::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - _start) / _frequency;
}

float FrameTimer::NextFrame(float maximumSeconds) {
    const double now = Now();
    const double length = now - _lastFrame;
    _lastFrame = now;
    return static_cast<float>(std::clamp(length, 0.0, static_cast<double>(maximumSeconds)));
}

void FrameTimer::WaitForFrameRate(int framesPerSecond) {
    if (framesPerSecond <= 0) {
        _deadline = -1.0;
        return;
    }
    const double period = 1.0 / framesPerSecond;
    const double now = Now();
    // Later deadlines build on the previous one, so oversleeping does not add up: at 50 frames per
    // second, a frame begun at 2.00 waits until 2.02 and the next until 2.04, even if the first
    // woke at 2.021.
    _deadline = (_deadline < 0.0 ? _lastFrame : _deadline) + period;
    if (_deadline < now) _deadline = now;
    const double wait = _deadline - now;
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace engine
