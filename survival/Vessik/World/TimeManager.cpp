/*
 * Runs the scene's clock: an update adds a slice of a day, and ApplyDayTime turns the result into
 * day, hour and minute figures and raises the events. Starting and loading take the same path but
 * are marked as jumps, so listeners learn the new time without counting it as passed. Two routines
 * begun in OnStart run alongside, one publishing the day time to a variable, the other watching
 * for day turning to night and back.
 */
#include "survival/Vessik/World/TimeManager.h"

#include <limits>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Time.h"
#include "survival/Vessik/World/GameTimeRecord.h"
#include "survival/Vessik/World/World.h"
#include "survival/Vessik/World/WorldExtensions.h"

CAMPER_REGISTER_TYPE(TimeManager)
CAMPER_REGISTER_TYPE(GameTimeRecord)

namespace {

constexpr float PUBLISH_INTERVAL = 0.1f;
constexpr float DAY_AND_NIGHT_INTERVAL = 1.0f;

// Rounds down where C++ division rounds towards zero, so minutes before day 0 fall in the right
// hour: -1 / 60 is 0 with a remainder, which becomes hour -1.
int32_t FloorDivide(int32_t value, int32_t divisor) {
    const int32_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

}  // namespace

int32_t TimeManager::Second() const { return WorldExtensions::GetSecond(_dayTime); }

void TimeManager::SetDayTime(float dayTime) { ApplyDayTime(dayTime, false); }

void TimeManager::UpdateTime(float deltaTime) {
    if (_timeIncrementPerSec <= std::numeric_limits<float>::denorm_min()) return;
    SetDayTime(_dayTime + _timeIncrementPerSec * deltaTime * timeSpeed);
}

void TimeManager::ApplyDayTime(float dayTime, bool jumped) {
    const bool wraps = dayTime > 1.0f;
    if (wraps) dayTime -= 1.0f;

    // The totals count from the day the new time belongs to, so midnight moves them on by one hour
    // and one minute like any other hour. Both come from the same whole minute count, so the hour
    // and minute totals can never disagree at a rounding edge; day time 1.0 itself counts as the
    // next midnight.
    const int32_t day = _day + (wraps ? 1 : 0);
    const auto minuteOfDay = static_cast<int32_t>(WorldExtensions::WholeUnitsOfDay(dayTime, 1440.0));
    // Day 2 at day time 0.25 gives 2 * 1440 + 360 = 3240 minutes, and so 54 hours.
    const int32_t totalMinutes = day * 1440 + minuteOfDay;
    const int32_t totalHours = FloorDivide(totalMinutes, 60);

    // The old values are kept before the fields are overwritten, because the events below report
    // the difference.
    const ::TimeOfDay previousTimeOfDay = _timeOfDay;
    const int32_t previousHours = _totalHours;
    const int32_t previousMinutes = _totalMinutes;

    _dayTime = dayTime;
    _timeOfDay = WorldExtensions::GetTimeOfDay(dayTime);
    _day = day;
    _totalHours = totalHours;
    // Day time 1.0 gives minute 1440, which is hour 24; the modulo shows it as 0.
    _hour = (minuteOfDay / 60) % 24;
    _totalMinutes = totalMinutes;
    _minute = minuteOfDay % 60;

    DayTimeChanged.Raise(_dayTime);
    if (jumped || _timeOfDay != previousTimeOfDay) TimeOfDayChanged.Raise(_timeOfDay);
    // A long step raises one event with the whole change, not one per unit: going from minute 3240
    // to 3245 raises MinuteChanged(3245, 5) once.
    if (jumped || totalHours != previousHours) HourChanged.Raise(totalHours, jumped ? 0 : totalHours - previousHours);
    if (jumped || totalMinutes != previousMinutes)
        MinuteChanged.Raise(totalMinutes, jumped ? 0 : totalMinutes - previousMinutes);
    if (wraps && !jumped) DayChanged.Raise(_day, 1);
}

std::unique_ptr<engine::SaveRecord> TimeManager::SaveMembers() {
    return std::make_unique<GameTimeRecord>(GameTime(_day, _dayTime));
}

void TimeManager::LoadMembers(const engine::SaveRecord& data) {
    const auto* record = dynamic_cast<const GameTimeRecord*>(&data);
    // A record of another type leaves the clock untouched.
    if (!record) return;
    // The day goes in first, because ApplyDayTime builds its totals on it.
    _day = record->Time.Day();
    ApplyDayTime(record->Time.DayTime(), true);
}

void TimeManager::OnEnable() { World::SetTime(this); }

void TimeManager::OnDisable() {
    // Whatever clock is active, the world falls back to its default one.
    World::SetTime(nullptr);
}

void TimeManager::OnStart() {
    _dayTimeVariable = engine::FloatVariable::Get("DayTime");
    // Derives the totals from the starting time. As a jump it reports a change of 0; otherwise a
    // start at noon of day 0 would count as 720 minutes passed.
    ApplyDayTime(_dayTime, true);
    StartRoutine(PublishDayTime());
    StartRoutine(WatchDayAndNight());
}

void TimeManager::OnFixedUpdate() {
    // The update type lets just one of the two hooks advance the clock; with both, time would be
    // added twice.
    if (_updateType == UpdateType::FixedUpdate) UpdateTime(engine::Time::DeltaTime());
}

void TimeManager::OnUpdate() {
    if (_updateType == UpdateType::Update) UpdateTime(engine::Time::DeltaTime());
}

engine::Routine TimeManager::PublishDayTime() {
    while (true) {
        if (engine::FloatVariable* variable = _dayTimeVariable.Get()) variable->SetValue(_dayTime);
        co_await engine::Seconds(PUBLISH_INTERVAL);
    }
}

engine::Routine TimeManager::WatchDayAndNight() {
    // The clock is looked up again on each pass, so this follows whichever one is active.
    // Comparing with the last check fires an event once per change, and a night that begins and
    // ends between two checks goes unannounced.
    bool wasDay = WorldExtensions::IsDayTime(World::Time());
    while (true) {
        co_await engine::Seconds(DAY_AND_NIGHT_INTERVAL);
        const ITimeManager& time = World::Time();
        if (wasDay && WorldExtensions::IsNightTime(time)) OnDayToNight.Invoke();
        else if (!wasDay && WorldExtensions::IsDayTime(time)) OnNightToDay.Invoke();
        wasDay = WorldExtensions::IsDayTime(time);
    }
}

CAMPER_DEFINE_FIELDS(TimeManager)
