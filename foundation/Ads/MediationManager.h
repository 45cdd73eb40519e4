#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Content/EventChannel.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "foundation/Singletons/PersistentSingleton.h"

// Rewarded videos for the whole run, over the ads mediation service. A caller asks for a video and
// goes on in one of its two callbacks; when no video is loaded neither runs, so a caller that waits
// must cope with no answer. A request's pair is cleared at its first outcome, so an event arriving
// later (a background load failing) never tells a finished request it failed. It also answers the
// repair-request event by itself: a watched video raises the repair-success event.
class MediationManager final : public PersistentSingleton<MediationManager> {
    CAMPER_FIELDS(MediationManager, PersistentSingleton<MediationManager>, _onRepairRequestScriptableEvent,
                  _onRepairSuccesscriptableEvent)

public:
    using Callback = std::function<void()>;

    static constexpr std::string_view REPAIR_REQUEST_EVENT = "OnRepairRequest";
    static constexpr std::string_view REPAIR_SUCCESS_EVENT = "OnRepairSuccess";

    // The key goes to the service alone; the two remote settings are stored as given.
    void Initialize(std::string_view appKey, bool adsEnabled, float adCooldown);
    // Either callback may be empty. Replaces the pair of a request still waiting.
    void ShowRewardedVideoAd(Callback onComplete, Callback onFailure);
    void OnRepairRequest();

    bool AdsEnabled() const { return _adsEnabled; }
    float AdCooldown() const { return _adCooldown; }
    // A request is waiting for its outcome.
    bool HasPendingRequest() const { return OnRewardedVideoAdFinished || OnRewardedVideoAdFailed; }

    Callback OnRewardedVideoAdFinished;
    Callback OnRewardedVideoAdFailed;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void Finished(int amount, const std::string& currency);
    void Failed(const char* what);
    void Unsubscribe();

    bool _adsEnabled = true;
    float _adCooldown = 180.0f;
    // The named events, found by their names when the scene gives none.
    engine::Ref<engine::EventChannel> _onRepairRequestScriptableEvent;
    engine::Ref<engine::EventChannel> _onRepairSuccesscriptableEvent;

    bool _subscribedToService = false;
    engine::EventToken _initializedToken = 0, _finishedToken = 0, _failedToLoadToken = 0, _failedToShowToken = 0;
    engine::EventToken _repairToken = 0;
    engine::Ref<engine::EventChannel> _subscribedRepairEvent;
};
