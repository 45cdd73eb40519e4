/*
 * Runs the life of a play for tweens of every value type: Play puts the tween on the scene's
 * driver, and Stop or Abandon takes it off and, when asked, hands it to the pool. The play count
 * rises at each start and end, so code that has run a callback can tell whether the play it knew
 * is still the current one.
 */
#include "character/Tweens/ValueTween.h"

#include <fmt/format.h>

#include <utility>

#include "character/Tweens/Tweens.h"
#include "engine/Core/Log.h"

void tween_detail::RefuseDuration(float seconds) {
    engine::Log::Warning(fmt::format("Tweens: a duration of {} s cannot be played; the tween keeps its duration.", seconds));
}

float tween_detail::CheckedDelay(float seconds) {
    if (std::isfinite(seconds)) return seconds;
    engine::Log::Warning(fmt::format("Tweens: a delay of {} s cannot be waited; the tween starts at once.", seconds));
    return 0.0f;
}

// Stop would not do here: the derived part is already destroyed, so its OnStop can no longer be
// called.
ValueTween<void>::~ValueTween() { LeaveDriver(); }

void ValueTween<void>::LeaveDriver() {
    if (_driver) _driver->Remove(*this);
}

void ValueTween<void>::Play(engine::Component* parent, float delay, bool useUnscaledTime) {
    if (_isPlaying) return;
    if (_isIdle) {
        engine::Log::Error("Tweens: a tween given back to its pool cannot be played.");
        return;
    }
    delay = tween_detail::CheckedDelay(delay);
    TweenHandler* driver = Tweens::SceneTweenHandler();
    if (!driver) {
        engine::Log::Warning("Tweens: there is no open scene to play a tween in.");
        return;
    }
    // Set before the driver or OnStart runs, because callbacks may stop the tween and Stop does
    // nothing unless it is playing. _hasParent tells an owner that has gone from none given, as
    // _parent reads null in both cases.
    _parent = parent;
    _hasParent = parent != nullptr;
    _isPlaying = true;
    ++_playCount;
    if (delay > 0.01f) {
        driver->AddDelayed(*this, [this] { OnStart(); }, delay, useUnscaledTime);
    } else {
        // Listed before OnStart, which may already stop a tween without a duration; Stop runs the
        // completion callback only if a driver held the tween.
        driver->Add(*this, useUnscaledTime);
        OnStart();
    }
}

void ValueTween<void>::Stop() {
    if (!_isPlaying) return;
    // The flags are cleared and the tween leaves the driver before OnStop, so a completion
    // callback can play it again. Example: Stop raises the count from 3 to 4 and the callback's
    // Play makes it 5; 5 differs from 4 and the tween is playing, so the release waits for that
    // new play.
    const bool release = std::exchange(_releaseOnStop, false);
    _parent = nullptr;
    _hasParent = false;
    _isPlaying = false;
    const uint32_t play = ++_playCount;
    const bool held = _driver && _driver->Remove(*this);
    if (held) OnStop();
    // A completion callback that played the tween again keeps it out of the pool until that
    // play ends.
    if (release && _playCount != play && _isPlaying)
        _releaseOnStop = true;
    else
        ReleaseIfAsked(release);
}

void ValueTween<void>::Abandon() {
    const bool release = std::exchange(_releaseOnStop, false);
    _parent = nullptr;
    _hasParent = false;
    _isPlaying = false;
    ++_playCount;
    LeaveDriver();
    ReleaseIfAsked(release);
}

// Must be the last step on the tween, which may be freed or handed out anew once released.
void ValueTween<void>::ReleaseIfAsked(bool release) {
    if (release) Tweens::ReleaseTween(*this);
}

void ValueTween<void>::PlayAndRelease(engine::Component* parent, float delay, bool useUnscaledTime) {
    // Set before Play, since a play can end inside that call. On a tween already playing, Play
    // does nothing and the play under way becomes the one that releases it.
    _releaseOnStop = true;
    Play(parent, delay, useUnscaledTime);
    // Nothing could play it, so nothing else will give it back.
    if (!_isPlaying && _releaseOnStop) {
        _releaseOnStop = false;
        Tweens::ReleaseTween(*this);
    }
}

engine::Routine ValueTween<void>::PlayAndYield(engine::Component* parent, float delay, bool useUnscaledTime) {
    // The tween holds the only strong reference, so the routine's weak copy expires when the tween
    // is destroyed.
    if (!_lifeToken) _lifeToken = std::make_shared<char>();
    const std::weak_ptr<char> alive = _lifeToken;
    PlayAndRelease(parent, delay, useUnscaledTime);
    // Read after playing, because Play itself raises the count.
    const uint32_t play = _playCount;
    // Once released the tween may be freed or handed out anew: the token and the play count tell.
    while (!alive.expired() && _playCount == play && _isPlaying) co_await engine::NextFrame();
}
