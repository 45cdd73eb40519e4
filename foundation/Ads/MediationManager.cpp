/*
 * Connects callers' video requests to the events of the ads service. ShowRewardedVideoAd stores
 * one pair of callbacks, and Finished or Failed later takes the pair out, clears it and runs the
 * matching one. OnStart subscribes to the repair request and Initialize to the service; OnDestroy
 * undoes both, because the handlers capture `this`.
 */
#include "foundation/Ads/MediationManager.h"

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Services/AdsMediation.h"

CAMPER_REGISTER_TYPE(MediationManager)

using engine::AdsMediation;

void MediationManager::OnStart() {
    if (!_enabled) return;
    engine::EventChannel::Get(_onRepairSuccesscriptableEvent, REPAIR_SUCCESS_EVENT);
    if (engine::EventChannel* request =
            engine::EventChannel::Get(_onRepairRequestScriptableEvent, REPAIR_REQUEST_EVENT)) {
        // Remembered apart from the content field, so that Unsubscribe removes the token from the
        // very channel it was added to.
        _subscribedRepairEvent = request;
        _repairToken = request->Raised.Add([this](const engine::EventPayload&) { OnRepairRequest(); });
    }
}

void MediationManager::OnDestroy() { Unsubscribe(); }

void MediationManager::Unsubscribe() {
    if (engine::EventChannel* request = _subscribedRepairEvent.Get()) request->Raised.Remove(_repairToken);
    _subscribedRepairEvent = nullptr;
    // The service tokens mean something only once Initialize has subscribed. Clearing the flag
    // makes a second call skip them and lets a later Initialize subscribe again.
    if (!_subscribedToService) return;
    _subscribedToService = false;
    AdsMediation::Initialized().Remove(_initializedToken);
    AdsMediation::RewardedVideoFinished().Remove(_finishedToken);
    AdsMediation::RewardedVideoFailedToLoad().Remove(_failedToLoadToken);
    AdsMediation::RewardedVideoFailedToShow().Remove(_failedToShowToken);
}

void MediationManager::Initialize(std::string_view appKey, bool adsEnabled, float adCooldown) {
    _adsEnabled = adsEnabled;
    _adCooldown = adCooldown;
    // Once, however often the boot sequence runs: every event reaches the manager a single time.
    if (!_subscribedToService) {
        _subscribedToService = true;
        _initializedToken = AdsMediation::Initialized().Add([] {});
        _finishedToken = AdsMediation::RewardedVideoFinished().Add(
            [this](int amount, const std::string& currency) { Finished(amount, currency); });
        _failedToLoadToken = AdsMediation::RewardedVideoFailedToLoad().Add([this] { Failed("failed to load"); });
        _failedToShowToken = AdsMediation::RewardedVideoFailedToShow().Add([this] { Failed("failed to show"); });
    }
    // Comes after the subscriptions, so an event raised during the call itself already finds its
    // handler.
    AdsMediation::Initialize(appKey);
    AdsMediation::SetMuteVideosWhenCallsMuted(true);
}

void MediationManager::ShowRewardedVideoAd(Callback onComplete, Callback onFailure) {
    // Stored before the video is shown, so an answer from within the call finds its pair. If no
    // video is loaded, the pair stays until an outcome event or the next request.
    OnRewardedVideoAdFinished = std::move(onComplete);
    OnRewardedVideoAdFailed = std::move(onFailure);
    if (AdsMediation::IsRewardedVideoLoaded()) AdsMediation::ShowRewardedVideo();
}

void MediationManager::Finished(int amount, const std::string& currency) {
    // Taken out before the call: the callback may ask for the next video, whose pair must survive.
    Callback onComplete = std::move(OnRewardedVideoAdFinished);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly;
    // HasPendingRequest relies on that.
    OnRewardedVideoAdFinished = nullptr;
    OnRewardedVideoAdFailed = nullptr;
    if (onComplete) onComplete();
    engine::Log::Info(fmt::format("Rewarded video finished: {} {}", amount, currency));
}

void MediationManager::Failed(const char* what) {
    engine::Log::Info(fmt::format("Rewarded video {}", what));
    Callback onFailure = std::move(OnRewardedVideoAdFailed);
    OnRewardedVideoAdFinished = nullptr;
    OnRewardedVideoAdFailed = nullptr;
    if (onFailure) onFailure();
}

void MediationManager::OnRepairRequest() {
    // The lambda holds its own reference to the channel and needs no `this`. The channel is looked
    // up when the video finishes and skipped if it is gone; a failed video raises nothing.
    engine::Ref<engine::EventChannel> success = _onRepairSuccesscriptableEvent;
    ShowRewardedVideoAd(
        [success] {
            if (engine::EventChannel* channel = success.Get()) channel->Raise();
        },
        nullptr);
}

CAMPER_DEFINE_FIELDS(PersistentSingleton<MediationManager>)
CAMPER_DEFINE_FIELDS(MediationManager)
