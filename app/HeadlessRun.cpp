#include "app/HeadlessRun.h"

#include <fmt/format.h>

#include "engine/Core/Behaviour.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Time.h"
#include "engine/Math/Random.h"
#include "engine/Rendering/RenderBackend.h"
#include "foundation/Utilities/CoroutineUtils.h"

using namespace engine;

namespace {

constexpr float FRAME_TIME = 1.0f / 60.0f;
constexpr int DEFAULT_FRAMES = 300;
const char* const DEFAULT_SCENE = "Empty";

struct Report {
    std::ostream* out = nullptr;
    uint64_t updates = 0;
    uint64_t fixedUpdates = 0;
    int delayedCalls = 0;
    int loopedCalls = 0;
    int routinesStarted = 0;

    template <class... A>
    void Line(fmt::format_string<A...> format, A&&... args) {
        *out << fmt::format("[frame {:>4} | {:6.2f} s] ", Time::FrameCount(), Time::GameTime())
             << fmt::format(format, std::forward<A>(args)...) << "\n";
    }
};

// Counts the frame loop's work so the run can say what ran.
class Heartbeat final : public Behaviour {
public:
    explicit Heartbeat(Report& report) : _report(report) {}

protected:
    void OnUpdate() override { ++_report.updates; }
    void OnFixedUpdate() override { ++_report.fixedUpdates; }

private:
    Report& _report;
};

// Schedules the delayed and repeated work that an empty scene still runs.
class Director final : public Behaviour {
public:
    explicit Director(Report& report) : _report(report) {}

protected:
    void OnStart() override {
        _report.Line("director started");
        CoroutineUtils::InvokeDelayed(
            this,
            [this] {
                ++_report.delayedCalls;
                _report.Line("delayed call ran (asked for after 1.00 s)");
            },
            1.0f);
        CoroutineUtils::InvokeLooped(this, [this] { ++_report.loopedCalls; }, 0.5f);
        CoroutineUtils::InvokeDelayedGlobal([this] { _report.Line("global delayed call ran (asked for after 2.00 s)"); },
                                            2.0f);
        ++_report.routinesStarted;
        StartRoutine(Ticker(_report));
    }

private:
    static Routine Ticker(Report& report) {
        for (int second = 1;; ++second) {
            co_await Seconds(1.0f);
            report.Line("one more second of game time ({} so far)", second);
        }
    }

    Report& _report;
};

}  // namespace

int RunHeadless(const Options& options, std::ostream& out, std::ostream& err) {
    const std::string sceneName = options.scene.empty() ? DEFAULT_SCENE : options.scene;
    if (sceneName != DEFAULT_SCENE) {
        err << "camper: there is no scene named '" << sceneName << "' (known scenes: " << DEFAULT_SCENE << ")\n";
        return 2;
    }
    const int frames = options.frames >= 0 ? options.frames : DEFAULT_FRAMES;

    Report report;
    report.out = &out;
    int errors = 0;
    int logToken = Log::AddSink([&](const LogEntry& e) {
        if (e.level == LogLevel::Error) ++errors;
        report.Line("{}: {}", Log::LevelName(e.level), e.message);
    });

    out << fmt::format("camper: headless run of scene '{}', {} frames at {:.0f} frames per second, seed {}\n",
                       sceneName, frames, 1.0f / FRAME_TIME, options.seed);
    Random::Seed(options.seed);
    {
        Runtime runtime(sceneName);
        NullRenderBackend renderer;
        runtime.SetRenderBackend(&renderer);

        SceneObject* world = SceneObject::Create("World");
        world->AddComponent<Heartbeat>(report);
        world->AddComponent<Director>(report);
        report.Line("scene '{}' is open with {} root object", sceneName, runtime.ActiveScene()->RootCount());

        runtime.RunFrames(frames, FRAME_TIME);

        const Clock& clock = runtime.GetClock();
        out << fmt::format(
            "report: {} frames drawn by the null renderer, game time {:.2f} s, {} fixed steps of {:.3f} s,\n"
            "        {} behaviour updates, {} fixed updates, {} delayed call, {} looped calls, "
            "{} routine still running\n",
            renderer.FramesRendered(), clock.time, report.fixedUpdates, clock.fixedDeltaTime, report.updates,
            report.fixedUpdates, report.delayedCalls, report.loopedCalls, runtime.RunningRoutineCount());
    }
    Log::RemoveSink(logToken);
    return errors == 0 ? 0 : 1;
}
