/*
 * Takes the game from start to its first scene as a chain of timed routines and service callbacks.
 * BootRoutine starts the social service and checks the cloud dependencies, OnCloudReadyRoutine
 * signs in, and ProcessAuthentication begins a numbered run that may load the cloud state before
 * LaunchRoutine raises onAuthenticated and prepares the player state. `_phase` records how far
 * this got. `_run` holds the number of the newest sign-in answer, so that work left over from an
 * older one can be told apart and dropped.
 */
#include "game/Boot/Initializer.h"

#include <fmt/format.h>

#include "engine/Content/Localization.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Rendering/DisplaySettings.h"
#include "engine/Services/CloudApp.h"
#include "engine/Services/Haptics.h"
#include "engine/Services/SocialService.h"
#include "foundation/Ads/AdsSettings.h"
#include "foundation/Ads/MediationManager.h"
#include "foundation/GameData/GameSettingsSO.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "game/Boot/OutsideServicesSettings.h"
#include "game/Scenes/SceneLoader.h"

CAMPER_REGISTER_TYPE(Initializer)

using engine::Seconds;

namespace {

// Without a scene loader the request is logged and dropped, and the current scene stays.
void LoadScene(int sceneId) {
    if (SceneLoader* loader = SceneLoader::Instance())
        loader->LoadSceneAsync(sceneId, engine::LoadSceneMode::Single);
    else
        engine::Log::Error(fmt::format("Initializer: there is no scene loader to load scene {}.", sceneId));
}

}  // namespace

const char* Initializer::PhaseName(Phase phase) {
    switch (phase) {
        case Phase::Created:
            return "Created";
        case Phase::SocialStarted:
            return "SocialStarted";
        case Phase::DependenciesAnswered:
            return "DependenciesAnswered";
        case Phase::ServicesActivated:
            return "ServicesActivated";
        case Phase::SignInAnswered:
            return "SignInAnswered";
        case Phase::CloudDone:
            return "CloudDone";
        case Phase::Launched:
            return "Launched";
        case Phase::Prepared:
            return "Prepared";
        case Phase::Stopped:
            return "Stopped";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

void Initializer::OnCreate() {
    PersistentSingleton<Initializer>::OnCreate();
    // When not enabled, neither this setup nor the boot routine in OnStart runs.
    if (!_enabled) return;
    engine::DisplaySettings::SetTargetFrameRate(FRAME_RATE);
    engine::DisplaySettings::SetKeepScreenAwake(true);
    // One setting switches both the engine's log and the saved-games debug log.
    const bool logging = GameSettingsSO::InstanceOrDefaults().loggerEnabled;
    engine::Log::SetEnabled(logging);
    engine::SavedGames::SetDebugLogEnabled(logging);
    OutsideServicesSettings::ApplyShipped();
}

void Initializer::OnStart() {
    if (_enabled) StartRoutine(BootRoutine());
}

void Initializer::LoadMenuScene() {
    LoadScene(MENU_SCENE_ID);
}

void Initializer::LoadTutorialScene() {
    const int32_t selected = PlayerLocalData::GetSelectedMap();
    // A player with no map selected starts on the first one; otherwise the selected map is loaded.
    LoadScene(selected == PlayerLocalData::NO_MAP ? FIRST_MAP_ID : selected);
}

// Takes a localization term, not finished text, and translates it in the language current at the
// time of the call.
void Initializer::Notify(std::string_view term, NotificationType type) {
    RaiseNotification(engine::EventChannel::Get(_onNotificationScriptableEvent, NamedEvents::OnNotification),
                      engine::Localization::Translate(term), type);
}

engine::Routine Initializer::BootRoutine() {
    engine::EventChannel::Get(_onNotificationScriptableEvent, NamedEvents::OnNotification);

    // The boot does not wait for the social service.
    if (engine::SocialService::IsInitialized()) {
        engine::SocialService::ActivateApp();
    } else {
        // Captures nothing of this component, so a late answer needs no check that it still
        // exists.
        engine::SocialService::Init([](bool success) {
            if (success)
                engine::SocialService::ActivateApp();
            else
                engine::Log::Error("Failed to initialize the social service.");
        });
    }
    _phase = Phase::SocialStarted;
    co_await Seconds(0.5f);

    // Answers may come after this component went (the runtime closing); they then do nothing.
    engine::Ref<Initializer> self(this);
    engine::CloudApp::CheckAndFixDependenciesAsync([self](engine::DependencyStatus status) {
        Initializer* me = self.Get();
        if (!me) return;
        me->_phase = Phase::DependenciesAnswered;
        if (status != engine::DependencyStatus::Available) {
            // The chain ends here: no sign-in is started, and because `_playGames` stays false,
            // ManuallyAuthenticate is turned away as well.
            me->_phase = Phase::Stopped;
            engine::Log::Error(fmt::format("Could not resolve all cloud dependencies: {}; the boot stops.",
                                           engine::CloudApp::DependencyStatusName(status)),
                               me);
            me->Notify(SERVICES_UNAVAILABLE_TERM, NotificationType::Fail);
            return;
        }
        engine::CloudApp::LogEvent(engine::CloudApp::LOGIN_EVENT);
        me->_playGames = true;
        // A callback cannot wait, so the timed steps that follow go on in a routine of their own.
        me->StartRoutine(me->OnCloudReadyRoutine());
    });
}

engine::Routine Initializer::OnCloudReadyRoutine() {
    co_await Seconds(0.5f);
    engine::SavedGames::Activate();
    _phase = Phase::ServicesActivated;
    co_await Seconds(0.5f);
    engine::Ref<Initializer> self(this);
    engine::SavedGames::Authenticate([self](engine::SignInStatus status) {
        if (Initializer* me = self.Get()) me->ProcessAuthentication(status);
    });
}

void Initializer::ManuallyAuthenticate() {
    if (!_playGames) {
        engine::Log::Warning("Initializer: the platform game services are not ready yet; sign in later.",
                             this);
        // Callers still get an answer, so a listener waiting for the result of a sign-in is not
        // left hanging.
        onServicesLogin.Raise(false);
        return;
    }
    engine::Ref<Initializer> self(this);
    engine::SavedGames::ManuallyAuthenticate([self](engine::SignInStatus status) {
        if (Initializer* me = self.Get()) me->ProcessAuthentication(status);
    });
}

// Automatic and manual sign-in both end here, whatever the result. A failed sign-in continues the
// boot too, only without cloud data, and a later answer restarts the chain from this point.
void Initializer::ProcessAuthentication(engine::SignInStatus status) {
    loggedIn = status == engine::SignInStatus::Success;
    _phase = Phase::SignInAnswered;
    // Stopping the routine ends a pending wait, but a cloud load under way is not a routine; its
    // answer can only be recognised as old by this number.
    const uint32_t run = ++_run;
    StopRoutine(_authentication);
    _authentication = StartRoutine(AuthenticationRoutine(run));
    onServicesLogin.Raise(loggedIn);
}

engine::Routine Initializer::AuthenticationRoutine(uint32_t run) {
    co_await Seconds(1.0f);
    co_await Seconds(1.0f);
    // Called as a plain function: from here the chain continues in the routine that Validate or
    // the cloud answer starts.
    Validate(run);
}

void Initializer::Validate(uint32_t run) {
    // Signed out or with the cloud bypassed, there is nothing to load, and the launch goes on with
    // the local state.
    if (!loggedIn || GameSettingsSO::InstanceOrDefaults().bypassCloudData) {
        _phase = Phase::CloudDone;
        // Replaces the handle of the routine that is just ending, so that a newer sign-in answer
        // stops the launch.
        _authentication = StartRoutine(LaunchRoutine(run));
        return;
    }
    engine::Ref<Initializer> self(this);
    // A newer sign-in answer has its own run; this one's late cloud answer is then dropped.
    auto launch = [self, run](bool loaded) {
        Initializer* me = self.Get();
        // If run 1 waits for the cloud and another sign-in answer raises `_run` to 2, the answer
        // to run 1 stops here and only run 2 launches.
        if (!me || me->_run != run) return;
        me->_phase = Phase::CloudDone;
        if (loaded) me->Notify(CLOUD_LOAD_SUCCESS_TERM, NotificationType::Success);
        me->_authentication = me->StartRoutine(me->LaunchRoutine(run));
    };
    // A copy saved before the settings' forced wipe would bring back what the wipe is for; the
    // boot then goes on as after a failed load, and the local state is wiped as usual.
    auto sameVersion = [](const PlayerLocalData& copy) {
        const int32_t version = GameSettingsSO::InstanceOrDefaults().forceDeletePrefsVersion;
        if (copy.lastForceDeletePrefsVersion == version) return true;
        engine::Log::Warning(
            fmt::format("The cloud copy of the player state is of delete-version {}, not {}; it "
                        "is not taken.",
                        copy.lastForceDeletePrefsVersion, version));
        return false;
    };
    // Success and failure both lead to the launch, so a failed load does not hold up the boot;
    // only success shows a notification.
    PlayerLocalData::LoadFromCloud([launch] { launch(true); }, [launch] { launch(false); }, sameVersion);
}

engine::Routine Initializer::LaunchRoutine(uint32_t run) {
    co_await Seconds(1.0f);
    _phase = Phase::Launched;
    // The start screen may ask for the first scene in this call; the preparation still runs in this
    // frame, before the loader's first frame wait has passed.
    onAuthenticated.Raise();
    // A listener may have caused a new sign-in answer during the raise; the preparation is then
    // left to that newer run.
    if (run != _run) co_return;
    PreparePlayerState();
    co_await Seconds(1.0f);
    // The name comes from the signed-in account, so without a sign-in the stored one is left as it
    // is.
    if (loggedIn) PlayerLocalData::SetPlayerName(engine::SavedGames::UserName());
}

void Initializer::PreparePlayerState() {
    const GameSettingsSO& settings = GameSettingsSO::InstanceOrDefaults();
    engine::Localization::SetCurrentLanguage(PlayerLocalData::GetSelectedLanguage());
    // Comes before the steps that grant things; a wipe after them could take away the vehicle, the
    // currency and the completed tutorial.
    PlayerLocalData::TryToDeletePrefs();
    if (settings.skipTutorial) {
        PlayerLocalData::SetFirstSession(false);
        // Added before it is made current, so the selection refers to a vehicle the player has.
        PlayerLocalData::AddPlayerVehicle(SKIP_TUTORIAL_VEHICLE_ID);
        PlayerLocalData::SetCurrentPlayerVehicle(SKIP_TUTORIAL_VEHICLE_ID);
        PlayerLocalData::CompleteTutorial();
    }
    PlayerLocalData::GiveInitialCurrency();
    PlayerLocalData::AddAllVehicleRVs();
    // Read after the possible wipe, so the haptics follow the setting that is in force now.
    engine::Haptics::SetEnabled(PlayerLocalData::GetVibration());
    _initialized = true;
    // Once per run: a second start would register the service's answers twice.
    if (!_adsStarted) {
        MediationManager* ads = MediationManager::Instance();
        const AdsSettings* adsSettings = AdsSettings::Instance();
        if (ads && adsSettings) {
            // Set only once both the service and its settings are found; if either is missing, the
            // next sign-in run tries again.
            _adsStarted = true;
            adsSettings->ApplyToStandIn();
            ads->Initialize(adsSettings->appKey, adsSettings->adsEnabled, adsSettings->adCooldown);
        } else {
            engine::Log::Warning("Initializer: no ads service or ads settings; rewarded videos stay off.",
                                 this);
        }
    }
    _phase = Phase::Prepared;
}

CAMPER_DEFINE_FIELDS(PersistentSingleton<Initializer>)
CAMPER_DEFINE_FIELDS(Initializer)
