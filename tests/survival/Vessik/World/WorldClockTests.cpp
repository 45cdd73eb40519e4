/*
 * Exercises the game clock and the weather lookup: how time advances, which events it raises and
 * in what order, how times are saved, compared and printed, and what the world falls back on. The
 * fixture builds a clock from JSON settings, the first frame starts it, and fixed steps then move
 * it on, while its events are written as text lines that the tests compare with exact lists.
 * Whether a test subscribes before or after that first frame decides if it sees the events of
 * starting. Day time is a fraction of a day, so 0.5 is noon and 1.0 the next midnight.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Content/DesignerEvent.h"
#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/Template.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Content/Variable.h"
#include "engine/Core/SceneObject.h"
#include "engine/Serialization/Archive.h"
#include "survival/Vessik/World/GameTime.h"
#include "survival/Vessik/World/GameTimeRecord.h"
#include "survival/Vessik/World/TimeManager.h"
#include "survival/Vessik/World/World.h"
#include "survival/Vessik/World/WorldExtensions.h"
#include "tests/support/EngineTest.h"

using engine::SceneObject;
using testing::ElementsAre;
using testing_support::EventRecorder;

namespace {

// Counts the day-and-night callbacks a scene binds to the clock.
class DayNightProbe final : public engine::Behaviour {
public:
    int toNight = 0;
    int toDay = 0;
};

}  // namespace

// The type and action names registered here are the strings the scene callback test passes to
// AddCall, so renaming one means changing it there too.
CAMPER_REGISTER_TYPE(DayNightProbe)
CAMPER_DESIGNER_ACTION(DayNightProbe, "ToNight", [](DayNightProbe& p) { ++p.toNight; })
CAMPER_DESIGNER_ACTION(DayNightProbe, "ToDay", [](DayNightProbe& p) { ++p.toDay; })

namespace {

// One frame is one physics step, so each frame advances the clock once.
constexpr float STEP = 0.02f;

// The recorder keeps events in order as text, while the two vectors keep only the change
// arguments. Clearing the recorder leaves the vectors alone, so a test can empty it midway and
// still check every hour and minute step since it began to listen.
class WorldClock : public testing_support::EngineTest {
protected:
    // The clock's scene settings as a designer writes them; it starts on the next frame.
    TimeManager* MakeClock(const nlohmann::json& settings = nlohmann::json::object()) {
        // The object stays inactive until the fields are read, so the clock becomes active with
        // its settings already in place. An empty settings object leaves the component's defaults,
        // such as the start at noon.
        SceneObject* object = SceneObject::Create("Clock");
        object->SetActive(false);
        auto* clock = object->AddComponent<TimeManager>();
        engine::ReadContext context;
        clock->ReadFields(settings, context);
        object->SetActive(true);
        return clock;
    }

    // Every event of the clock, with its arguments.
    void Listen(ITimeManager& time) {
        // Only counted, because every change of the day time raises it; recorded, it would bury
        // the other events and break the exact lists.
        time.DayTimeChanged.Add([this](float) { ++dayTimeEvents; });
        // The cast makes the line show the enum's number: 1 is Afternoon, 2 Evening and 3 Night in
        // the expected lists.
        time.TimeOfDayChanged.Add([this](TimeOfDay t) { rec.Record("TimeOfDay", static_cast<int>(t)); });
        // The first argument is the hours since day 0 began, not the hour of the day: day 2 at
        // 18:00 gives 2 * 24 + 18 = 66. Minutes count the same way.
        time.HourChanged.Add([this](int total, int change) {
            rec.Record("Hour", total, change);
            hourChanges.push_back(change);
        });
        time.MinuteChanged.Add([this](int total, int change) {
            rec.Record("Minute", total, change);
            minuteChanges.push_back(change);
        });
        time.DayChanged.Add([this](int day, int change) { rec.Record("Day", day, change); });
    }

    void Run(float seconds) { Simulate(seconds, STEP); }

    // The changes after the first `skip` events are all one hour / one minute: time only ever runs on.
    static void ExpectOnlyUnitSteps(const std::vector<int>& changes, size_t skip = 0) {
        // A failed ASSERT leaves only this helper, so the calling test carries on. Pass skip = 1
        // where the first event is the report of starting or loading, whose change is 0.
        for (size_t i = skip; i < changes.size(); ++i) ASSERT_EQ(changes[i], 1) << "event " << i;
    }

    EventRecorder rec;
    // Holds the world's switches from one time manager to another, apart from the clock's events,
    // so that a test can require the clock's own list to stay empty.
    EventRecorder changes;
    int dayTimeEvents = 0;
    std::vector<int> hourChanges;
    std::vector<int> minuteChanges;
};

}  // namespace

TEST_F(WorldClock, AFreshClockStartsAtNoonAndTurnsOverAfterHalfADay) {
    TimeManager* clock = MakeClock();
    // Activation alone makes the clock the world's current one; no frame has run yet. Listening
    // before the first step is what catches the three starting events below.
    EXPECT_EQ(&World::Time(), clock);
    Listen(*clock);
    Step(1, STEP);
    EXPECT_EQ(clock->Hour(), 12);
    EXPECT_EQ(clock->Minute(), 0);
    EXPECT_EQ(clock->TimeOfDay(), TimeOfDay::Afternoon);
    EXPECT_FLOAT_EQ(WorldExtensions::GetDayDurationInRealSeconds(*clock), 1000);
    // Starting the clock reports where it stands, but no time has passed to count.
    EXPECT_THAT(rec.Lines(), ElementsAre("TimeOfDay(1)", "Hour(12,0)", "Minute(720,0)"));

    // A day of 1000 s moves the clock by 0.001 a second. From 0.5, 495 s lead to 0.995, which is
    // 23.88 hours; the next 10 s lead to 1.005, a little past midnight on day 1.
    Run(495);
    EXPECT_EQ(clock->Day(), 0);
    EXPECT_EQ(clock->Hour(), 23);
    // Drops the half day of events so far. The list now begins about seven minutes of game time
    // before midnight, which leaves lines in front of the day event for the look back below.
    rec.Clear();
    Run(10);
    EXPECT_EQ(clock->Day(), 1);
    EXPECT_EQ(clock->Hour(), 0);
    EXPECT_EQ(clock->TotalHours(), 24);
    EXPECT_EQ(rec.Count("Day(1,1)"), 1u);
    // Midnight is one more hour and one more minute like any other; the day comes last.
    const auto& lines = rec.Lines();
    auto day = std::find(lines.begin(), lines.end(), "Day(1,1)");
    ASSERT_NE(day, lines.end());
    EXPECT_EQ(*(day - 1), "Minute(1440,1)");
    EXPECT_EQ(*(day - 2), "Hour(24,1)");
    // The vectors still reach back to the start, so the first entry is the starting report with
    // change 0 and is skipped.
    ExpectOnlyUnitSteps(hourChanges, 1);
    ExpectOnlyUnitSteps(minuteChanges, 1);
}

TEST_F(WorldClock, WrappingMidnightRaisesItsEventsInOrderWithUnitChanges) {
    // 0.9999 of a day is minute 1439 (0.9999 * 1440 = 1439.86), so reaching minute 1440 is a
    // change of exactly one.
    TimeManager* clock = MakeClock({{"_dayTime", 0.9999f}});
    Step(1, STEP);
    Listen(*clock);
    clock->SetDayTime(1.0f);  // the last instant of the day already counts as the next midnight
    clock->SetDayTime(1.0001f);
    // Each write raises its own day time event, but the two together cross midnight once: the list
    // below holds one event of each kind, and the day ends at 1, not 2.
    EXPECT_EQ(dayTimeEvents, 2);
    EXPECT_THAT(rec.Lines(), ElementsAre("Hour(24,1)", "Minute(1440,1)", "Day(1,1)"));
    EXPECT_EQ(clock->Day(), 1);
    EXPECT_NEAR(clock->DayTime(), 0.0001f, 1e-6f);
}

// A clock put at a time (started there, or loaded there) has not run there: the rules that count
// hours and minutes must not see days of catch-up at once.
TEST_F(WorldClock, StartingOrLoadingAtALateTimeCountsNoCatchUp) {
    struct Case {
        const char* name;
        nlohmann::json settings;
        bool load;
        std::vector<std::string> firstEvents;
    };
    const std::vector<Case> cases = {
        {"started", {{"_day", 2}, {"_dayTime", 0.75f}}, false, {"TimeOfDay(2)", "Hour(66,0)", "Minute(3960,0)"}},
        {"loaded", nlohmann::json::object(), true, {"TimeOfDay(3)", "Hour(93,0)", "Minute(5616,0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.Clear();
        hourChanges.clear();
        minuteChanges.clear();
        TimeManager* clock = MakeClock(c.settings);
        clock->SetDayTimeIncrementPerSecond(0.01f);  // a day in 100 s: hours pass within the test
        if (c.load) {
            // The loaded clock is started before anyone listens, so its first three recorded
            // events come from the load and not from the start at noon.
            Step(1, STEP);
            Listen(*clock);
            engine::ArchiveWriter writer;
            // The temporary record lives until the end of this full expression, so the raw pointer
            // stays valid for the whole write.
            writer.WriteRecord(std::make_unique<GameTimeRecord>(GameTime(3, 0.9f)).get());
            auto record = engine::ArchiveReader(writer.Bytes()).ReadRecord();
            ASSERT_NE(record, nullptr);
            // Day 3 at 0.9 is 21.6 hours into the day, which gives hour 3 * 24 + 21 = 93 and
            // minute 3 * 1440 + 1296 = 5616 in the expected events, both with change 0.
            clock->LoadMembers(*record);
            EXPECT_EQ(clock->Hour(), 21);
            EXPECT_EQ(clock->TimeOfDay(), TimeOfDay::Night);
        } else {
            Listen(*clock);
        }
        // 30 s at 0.01 a second is 0.3 of a day, or 7.2 hours. That carries 0.75 to 1.05 and 0.9
        // to 1.2, so both cases cross midnight exactly once.
        Run(30);
        // Must stop the test when it fails, since the next line reads three entries from the start
        // of the list.
        ASSERT_GE(rec.Lines().size(), 3u);
        EXPECT_EQ(std::vector<std::string>(rec.Lines().begin(), rec.Lines().begin() + 3), c.firstEvents);
        // Both run on past midnight, which is the one day change they see.
        EXPECT_EQ(rec.Count("Day(" + std::to_string(clock->Day()) + ",1)"), 1u);
        EXPECT_GT(hourChanges.size(), 3u);
        ExpectOnlyUnitSteps(hourChanges, 1);
        ExpectOnlyUnitSteps(minuteChanges, 1);
        // This clock is still subscribed to the shared recorder, so it must stop running before
        // the next case makes its own.
        clock->GetSceneObject().SetActive(false);
    }
}

TEST_F(WorldClock, TheSavedRecordIsTheDayAndDayTime) {
    TimeManager* clock = MakeClock({{"_day", 5}, {"_dayTime", 0.3f}});
    Step(1, STEP);
    auto saved = clock->SaveMembers();
    auto* record = dynamic_cast<GameTimeRecord*>(saved.get());
    ASSERT_NE(record, nullptr);
    // Compared with the clock's current day time and not with 0.3, because the step above may
    // already have moved it on.
    EXPECT_EQ(record->Time, GameTime(5, clock->DayTime()));
    EXPECT_EQ(engine::TypeRegistry::NameOf(*record), "GameTimeRecord");
}

TEST_F(WorldClock, TheIncrementTimeSpeedAndAdvanceModeDriveTheClock) {
    struct Case {
        const char* name;
        nlohmann::json settings;
        float frame;
        int frames;
        float expectedDayTime;
    };
    const nlohmann::json base = {{"_dayTime", 0.0f}, {"_timeIncrementPerSec", 0.01f}};
    // Copies the base settings and replaces or adds one key, so each case differs from the first
    // in a single setting.
    auto with = [&](const char* key, const nlohmann::json& value) {
        nlohmann::json settings = base;
        settings[key] = value;
        return settings;
    };
    const std::vector<Case> cases = {
        {"a second of physics steps", base, STEP, 50, 0.01f},
        {"twice as fast", with("timeSpeed", 2.0f), STEP, 50, 0.02f},
        {"frozen", with("_timeIncrementPerSec", 0.0f), STEP, 50, 0.0f},
        // A frame shorter than the physics step runs no step: only the frame-driven clock moves.
        {"short frame, physics steps", base, 0.01f, 1, 0.0f},
        {"short frame, every frame", with("_updateType", 1), 0.01f, 1, 0.0001f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimeManager* clock = MakeClock(c.settings);
        // One step of 0.02 s is worth 0.0002 of a day, far more than the tolerance, so the frame
        // in which the clock starts has to count as well for 50 frames to reach 0.01.
        Step(c.frames, c.frame);
        EXPECT_NEAR(clock->DayTime(), c.expectedDayTime, 1e-6f);
        clock->GetSceneObject().SetActive(false);
    }
}

TEST_F(WorldClock, TimesOfDayAndDayTestsFollowTheirThresholds) {
    struct Case {
        float dayTime;
        TimeOfDay expected;
    };
    // The largest float below the threshold. Together with the threshold itself it pins down that
    // each time of day includes its start and excludes its end.
    const float belowQuarter = std::nextafter(0.25f, 0.0f);
    const float belowEvening = std::nextafter(0.7f, 0.0f);
    for (const Case& c : std::vector<Case>{{0.0f, TimeOfDay::Night},
                                           {belowQuarter, TimeOfDay::Night},
                                           {0.25f, TimeOfDay::Morning},
                                           {0.5f, TimeOfDay::Afternoon},
                                           {belowEvening, TimeOfDay::Afternoon},
                                           {0.7f, TimeOfDay::Evening},
                                           {0.83f, TimeOfDay::Night},
                                           {1.0f, TimeOfDay::Night}}) {
        SCOPED_TRACE(c.dayTime);
        EXPECT_EQ(WorldExtensions::GetTimeOfDay(c.dayTime), c.expected);
    }
    TimeManager* clock = MakeClock();
    Step(1, STEP);
    clock->SetDayTime(0.75f);
    EXPECT_EQ(clock->TimeOfDay(), TimeOfDay::Evening);
    EXPECT_TRUE(WorldExtensions::IsNightTime(*clock));  // by the time of day the evening is night...
    EXPECT_TRUE(WorldExtensions::IsDaytime(0.75f));     // ...by the sun it is still day
    // The sun tests exclude both edges, so at exactly 0.25 and 0.83 it is neither day nor night.
    // These take a day time; IsNightTime, with a capital T, takes the clock and goes by its time
    // of day.
    for (float edge : {0.25f, 0.83f}) {
        EXPECT_FALSE(WorldExtensions::IsDaytime(edge)) << edge;
        EXPECT_FALSE(WorldExtensions::IsNighttime(edge)) << edge;
    }
}

TEST_F(WorldClock, EveryWholeTimeOfTheDayReadsBackAsItself) {
    // A day time made from whole units lies up to a float rounding below its exact value.
    for (int second = 0; second < 86400; ++second) {
        const GameTime time(0, second / 3600, second / 60 % 60, second % 60);
        // ASSERT stops at the first wrong second, and the streamed number names it; otherwise one
        // rounding error could print thousands of failures.
        ASSERT_EQ(time.Hour(), second / 3600) << second;
        ASSERT_EQ(time.Minute(), second / 60 % 60) << second;
        ASSERT_EQ(time.Second(), second % 60) << second;
    }
    TimeManager* clock = MakeClock();
    Step(1, STEP);
    clock->SetDayTime(WorldExtensions::CalculateNormalizedDayTime(7, 5, 0));
    EXPECT_EQ(clock->Hour(), 7);
    EXPECT_EQ(clock->Minute(), 5);
    EXPECT_EQ(WorldExtensions::FormatDayTime(*clock, true, true, false), "07:05");
    // The text already in the buffer must be gone from the result: "05", not "left over05".
    std::string builder = "left over";
    EXPECT_EQ(WorldExtensions::FormatDayTime(*clock, false, true, false, &builder), "05");
    // All three parts are asked for, yet the zero seconds are left out, and the space after the
    // minutes stays at the end.
    EXPECT_EQ(WorldExtensions::FormatDayTimeWithSuffixes(*clock, true, true, true), "7h 5m ");
    EXPECT_EQ(WorldExtensions::FormatTimeWithPrefixes(*clock), "Day: 0 | Hour: 7 | Minute: 5");
    EXPECT_EQ(WorldExtensions::FormatGameTimeWithPrefixes(GameTime(3, 21, 30, 0)), "Day: 3 | Hour: 21 | Minute: 30");
}

TEST_F(WorldClock, MinuteCountsReadAsDurations) {
    // Hours are split off only above 60 minutes, so 60 stays "60m" while 61 becomes "1h 1m". A
    // negative count gives an empty text, zero does not.
    const std::vector<std::pair<int, std::string>> cases = {
        {-1, ""}, {0, "0m"}, {60, "60m"}, {61, "1h 1m"}, {125, "2h 5m"}};
    for (const auto& [minutes, text] : cases) EXPECT_EQ(WorldExtensions::FormatMinuteWithSuffixes(minutes), text);
}

TEST_F(WorldClock, GameTimesCompareWithinFloatRounding) {
    EXPECT_FLOAT_EQ(GameTime(0, 12, 0, 0).DayTime(), 0.5f);
    EXPECT_EQ(GameTime(2, 0.5f), GameTime(2, std::nextafter(0.5f, 1.0f)));
    EXPECT_NE(GameTime(2, 0.5f), GameTime(3, 0.5f));
    // The difference of 0.0001 is 8.64 s of game time and must count, unlike the neighbouring
    // float above, about 6e-8 away.
    EXPECT_NE(GameTime(2, 0.5f), GameTime(2, 0.5001f));
    // Times that compare equal must hash equal, or an unordered container could miss a key that
    // differs only by rounding.
    EXPECT_EQ(std::hash<GameTime>()(GameTime(2, 0.5f)), std::hash<GameTime>()(GameTime(2, std::nextafter(0.5f, 1.0f))));
}

TEST_F(WorldClock, WithoutAnActiveClockTheWorldHasANoonDefaultThatRaisesNothing) {
    World::Instance().TimeManagerChanged.Add(
        [&](ITimeManager* previous, ITimeManager* next) { changes.Record("changed", previous != next); });

    ITimeManager& idle = World::Time();
    EXPECT_EQ(WorldExtensions::FormatTimeWithPrefixes(idle), "Day: 0 | Hour: 12 | Minute: 0");
    EXPECT_EQ(idle.TimeOfDay(), TimeOfDay::Afternoon);
    EXPECT_FLOAT_EQ(idle.DayTimeIncrementPerSecond(), 1);
    // The default accepts new settings even though it never raises an event: ten minutes to a day
    // reads back as ten.
    WorldExtensions::SetDayDurationToRealMinutes(idle, 10);
    EXPECT_FLOAT_EQ(WorldExtensions::GetDayDurationInRealMinutes(idle), 10);

    TimeManager* clock = MakeClock({{"_day", 4}});
    EXPECT_EQ(&World::Time(), clock);
    // Setting the manager that is already current only logs a message. It adds no entry to the
    // recorded changes, which stay at two: default to clock, and clock to default.
    World::SetTime(clock);
    EXPECT_TRUE(log.Contains("You're trying to set the time manager to the active one."));
    Step(1, STEP);
    EXPECT_EQ(World::Time().Day(), 4);

    // Disabling the component is enough to give up its place. Day 0 below, against day 4 of the
    // clock, shows that the default does not take over the clock's time.
    clock->SetEnabled(false);
    ITimeManager& fallback = World::Time();
    EXPECT_NE(&fallback, clock);
    EXPECT_EQ(fallback.Day(), 0);
    EXPECT_EQ(fallback.Hour(), 12);
    EXPECT_FLOAT_EQ(fallback.DayTime(), 0.5f);
    Listen(fallback);
    Run(1);
    EXPECT_TRUE(rec.Lines().empty());
    EXPECT_EQ(dayTimeEvents, 0);
    EXPECT_THAT(changes.Lines(), ElementsAre("changed(true)", "changed(true)"));
}

TEST_F(WorldClock, WeatherFallsBackToAMildDefault) {
    struct Desert final : IWeatherManager {
        float GlobalTemperature() const override { return 41; }
        float GetTemperatureAtPoint(const glm::vec3&) const override { return 45; }
    } desert;
    EXPECT_FLOAT_EQ(World::Weather().GlobalTemperature(), IWeatherManager::DEFAULT_TEMPERATURE_IN_CELSIUS);
    EXPECT_FLOAT_EQ(World::Weather().GetTemperatureAtPoint({10, 0, 3}), 20);
    World::SetWeather(&desert);
    World::SetWeather(&desert);
    EXPECT_TRUE(log.Contains("You're trying to set the weather manager to the active one."));
    EXPECT_FLOAT_EQ(World::Weather().GlobalTemperature(), 41);
    // Also needed because desert is a local object: the world must let go of its address before
    // the test returns.
    World::SetWeather(nullptr);
    EXPECT_FLOAT_EQ(World::Weather().GlobalTemperature(), World::DefaultWeatherManager::DEFAULT_TEMPERATURE_CELSIUS);
}

TEST_F(WorldClock, TheShippedClockPublishesItsDayTimeToTheShippedVariable) {
    ASSERT_NE(engine::Resources::LoadObject("ScriptableVariables/ScriptableVariable_DayTime"), nullptr);
    auto* shipped = engine::Resources::Load<engine::Template>("World/TimeManager");
    ASSERT_NE(shipped, nullptr);
    auto* clock = engine::Instantiate(*shipped)->GetComponent<TimeManager>();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(&World::Time(), clock);
    clock->SetDayTimeIncrementPerSecond(0.01f);
    Step(1, STEP);
    ASSERT_NE(clock->DayTimeVariable(), nullptr);
    // Both must be the same object, not just equal values, so that whoever looks the variable up
    // by name sees what the clock writes.
    EXPECT_EQ(clock->DayTimeVariable(), engine::FloatVariable::Get("DayTime"));
    const float start = clock->DayTimeVariable()->Value();
    // The tolerance is one step of the clock, 0.01 * 0.02 = 0.0002, as the clock may move on once
    // after the variable is written.
    EXPECT_NEAR(start, clock->DayTime(), 0.01f * STEP + 1e-6f) << "written as the clock starts";
    Run(1);
    // Written every 0.1 s, so never more than that much clock behind.
    EXPECT_NEAR(clock->DayTimeVariable()->Value(), clock->DayTime(), 0.01f * 0.1f + 1e-6f);
    EXPECT_GT(clock->DayTimeVariable()->Value(), start);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(WorldClock, SceneCallbacksFireAtTheSwitchBetweenDayAndNight) {
    SceneObject* probeObject = SceneObject::Create("Probe");
    auto* probe = probeObject->AddComponent<DayNightProbe>();
    // Just before the evening, a day in 20 s: night comes 0.2 s in, day again 11.2 s in; the
    // switch is checked once a second.
    TimeManager* clock = MakeClock({{"_dayTime", 0.69f}, {"_timeIncrementPerSec", 0.05f}});
    ASSERT_TRUE(clock->OnDayToNight.AddCall({probeObject, "DayNightProbe", "ToNight", {}}));
    ASSERT_TRUE(clock->OnNightToDay.AddCall({probeObject, "DayNightProbe", "ToDay", {}}));
    // Long enough for the check after one second to see the evening, but short of 0.83, which the
    // clock reaches 2.8 s in. The callback therefore has to fire for the evening, not for the
    // night.
    Run(1.5f);
    EXPECT_EQ(probe->toNight, 1);
    EXPECT_EQ(probe->toDay, 0);
    // Brings the total to 12.5 s, past the first check after the morning at 11.2 s. Passing from
    // evening into night on the way must not fire ToNight again.
    Run(11);
    EXPECT_EQ(probe->toNight, 1);
    EXPECT_EQ(probe->toDay, 1);
}
