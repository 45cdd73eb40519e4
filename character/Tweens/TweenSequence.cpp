#include "character/Tweens/TweenSequence.h"

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Core/Log.h"

CAMPER_DEFINE_FIELDS(TweenSequence)

namespace {

// The entries that can act: an empty one, or one without its component, gets a line instead.
template <class Action>
void ForEachPlayable(const std::vector<std::shared_ptr<ComponentTween<>>>& tweens, const engine::Object* host,
                     Action action) {
    for (size_t i = 0; i < tweens.size(); ++i) {
        ComponentTween<>* tween = tweens[i].get();
        if (!tween) {
            const std::string owner = host ? fmt::format(" of '{}'", host->Name()) : std::string();
            engine::Log::Warning(fmt::format("TweenSequence{}: entry {} is empty; it is skipped.", owner, i), host);
        } else if (!tween->HasComponent()) {
            tween->Stop();  // gives back a tween left from a play whose component went
            tween->ReportMissingComponent(host);
        } else {
            action(*tween);
        }
    }
}

}  // namespace

void TweenSequence::Play(bool useUnscaledTime, const engine::Object* host) {
    ForEachPlayable(_tweens, host, [&](ComponentTween<>& tween) { tween.Play(useUnscaledTime, _loopCount, _usePingPong); });
}

void TweenSequence::SetTime(float time, const engine::Object* host) {
    ForEachPlayable(_tweens, host, [time](ComponentTween<>& tween) { tween.SetTime(time); });
}

void TweenSequence::Cancel() {
    for (const auto& tween : _tweens)
        if (tween) tween->Stop();
}
