#pragma once

#include <cstdint>

#include "engine/Content/DesignerEvent.h"
#include "engine/Content/Variable.h"
#include "engine/Core/Behaviour.h"
#include "engine/Routines/Routine.h"
#include "foundation/SaveSystem/ISaveableComponent.h"
#include "survival/Vessik/World/GameTime.h"
#include "survival/Vessik/World/ITimeManager.h"

// The scene's world clock. While enabled it is World::Time(); every other feature reaches it there.
class TimeManager : public engine::Behaviour, public ITimeManager, public ISaveableComponent {
    CAMPER_FIELDS(TimeManager, engine::Behaviour, _updateType, _day, _dayTime, _timeIncrementPerSec, timeSpeed,
                  OnNightToDay, OnDayToNight)

public:
    enum class UpdateType : uint8_t { FixedUpdate = 0, Update = 1 };

    int32_t Day() const override { return _day; }
    int32_t Hour() const override { return _hour; }
    int32_t Minute() const override { return _minute; }
    int32_t Second() const override;
    int32_t TotalMinutes() const override { return _totalMinutes; }
    int32_t TotalHours() const override { return _totalHours; }
    float DayTime() const override { return _dayTime; }
    ::TimeOfDay TimeOfDay() const override { return _timeOfDay; }
    float DayTimeIncrementPerSecond() const override { return _timeIncrementPerSec; }
    void SetDayTimeIncrementPerSecond(float value) override { _timeIncrementPerSec = value; }

    // Moves the clock on to `dayTime`; a value above 1 wraps into the next day once. Hours and
    // minutes report how far their totals moved.
    void SetDayTime(float dayTime);
    // Advances by the increment times `deltaTime` times the time speed; an increment of 0 or below
    // stands still.
    void UpdateTime(float deltaTime);

    std::unique_ptr<engine::SaveRecord> SaveMembers() override;
    // Puts the clock at the saved day and day time. No game time passes: the hour and minute events
    // carry the new totals with a change of 0, and no DayChanged is raised.
    void LoadMembers(const engine::SaveRecord& data) override;

    // The published day time for scene bindings; null before the clock starts.
    engine::FloatVariable* DayTimeVariable() const { return _dayTimeVariable.Get(); }

    // Multiplies the increment; sleep speeds the clock up through it.
    float timeSpeed = 1.0f;
    // Fired when the clock passes from night into day and back, checked once a second.
    engine::DesignerEvent OnNightToDay;
    engine::DesignerEvent OnDayToNight;

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnFixedUpdate() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    // Sets every derived value for `dayTime` first, then raises the events in their fixed order
    // (DayTimeChanged, TimeOfDayChanged, HourChanged, MinuteChanged, DayChanged), so listeners always
    // read a whole clock. When `jumped`, the clock was put somewhere rather than run there: every
    // event is raised and the hour and minute changes are 0.
    void ApplyDayTime(float dayTime, bool jumped);
    engine::Routine PublishDayTime();
    engine::Routine WatchDayAndNight();

    // Physics step by default: the clock is a world rule like the others that run there.
    UpdateType _updateType = UpdateType::FixedUpdate;
    // The day the scene starts on.
    int32_t _day = 0;
    // Where in that day it starts: noon.
    float _dayTime = 0.5f;
    // Fraction of a day per real second: 0.001 makes a day last 1000 s, about 17 minutes.
    float _timeIncrementPerSec = 0.001f;

    ::TimeOfDay _timeOfDay = ::TimeOfDay::Morning;
    int32_t _totalMinutes = 0;
    int32_t _totalHours = 0;
    int32_t _minute = 0;
    int32_t _hour = 0;
    // A loaded asset, so it may be unloaded while the clock runs.
    engine::Ref<engine::FloatVariable> _dayTimeVariable;
};
