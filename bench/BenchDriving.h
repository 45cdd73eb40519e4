#pragma once

#include <benchmark/benchmark.h>

#include "engine/Core/Runtime.h"
#include "engine/Math/Types.h"
#include "vehicle/AddOns/Veltrum_FuelTank.h"
#include "vehicle/AddOns/Veltrum_OtherAddons.h"
#include "vehicle/Controller/Veltrum.h"
#include "vehicle/Controller/Veltrum_CarController.h"

// Times one frame of `runtime` per iteration while `van` drives on as its inputs hold it. Whenever it
// has gone past `turnBackZ` it is put back at `start` on a full tank and gets up to speed again
// untimed, so the road never runs out.
inline void TimeDrivingFrames(benchmark::State& state, engine::Runtime& runtime, Veltrum_CarController& van,
                              const engine::Vector3& start, float turnBackZ) {
    constexpr float FRAME = 1.0f / 60.0f;
    for (auto _ : state) {
        runtime.Tick(FRAME);
        if (van.GetTransform().Position().z > turnBackZ) {
            state.PauseTiming();
            Veltrum::Transport(&van, start, van.GetTransform().Rotation());
            van.OtherAddonsManager()->FuelTank()->Refill();
            runtime.RunFrames(300, FRAME);
            state.ResumeTiming();
        }
    }
}
