#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Content/EventChannel.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "engine/Routines/Routine.h"
#include "engine/Services/SavedGames.h"
#include "foundation/Singletons/PersistentSingleton.h"
#include "game/Events/NamedEvents.h"

// The boot scene's first game code: brings the outside services up in a fixed order with fixed waits
// (all in game time), signs the player in to the platform game services, takes the cloud copy of the
// player state when signed in, prepares the player state for the run and starts the ads service. It
// never loads a scene by itself: the start screen answers onAuthenticated with LoadMenuScene or
// LoadTutorialScene. Every outside answer arrives on the main thread, a frame or more later.
class Initializer final : public PersistentSingleton<Initializer> {
    CAMPER_FIELDS(Initializer, PersistentSingleton<Initializer>, _onNotificationScriptableEvent)

public:
    // Where the boot stands; it only goes forward, except that a manual sign-in goes back to
    // SignInAnswered. Stopped: the cloud services are unavailable and the boot went no further.
    enum class Phase {
        Created,
        SocialStarted,
        DependenciesAnswered,
        ServicesActivated,
        SignInAnswered,
        CloudDone,
        Launched,
        Prepared,
        Stopped,
    };

    static constexpr int MENU_SCENE_ID = 0;
    // The map loaded while the player has chosen none.
    static constexpr int FIRST_MAP_ID = 1;
    static constexpr int FRAME_RATE = 60;
    static constexpr std::string_view CLOUD_LOAD_SUCCESS_TERM = "CloudLoadSuccessKey";
    static constexpr std::string_view SERVICES_UNAVAILABLE_TERM = "CloudServicesUnavailableKey";
    // The van a player who skips the tutorial owns and drives.
    static constexpr int32_t SKIP_TUTORIAL_VEHICLE_ID = 9;

    void LoadMenuScene();
    void LoadTutorialScene();
    // The player's sign-in dialog; its answer goes through ProcessAuthentication and runs the boot from
    // the sign-in on again. Before the cloud services are ready there is nobody to sign in with: the
    // answer is false at once.
    void ManuallyAuthenticate();
    void ProcessAuthentication(engine::SignInStatus status);

    Phase GetPhase() const { return _phase; }
    static const char* PhaseName(Phase phase);
    bool LoggedIn() const { return loggedIn; }
    // The player-state preparation has run.
    bool Initialized() const { return _initialized; }

    // True when signed in; raised with every sign-in answer.
    engine::Event<bool> onServicesLogin;
    // The start screen may load the first scene now.
    engine::Event<> onAuthenticated;
    bool loggedIn = false;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Routine BootRoutine();
    engine::Routine OnCloudReadyRoutine();
    engine::Routine AuthenticationRoutine(uint32_t run);
    engine::Routine LaunchRoutine(uint32_t run);
    void Validate(uint32_t run);
    void PreparePlayerState();
    void Notify(std::string_view term, NotificationType type);

    engine::Ref<engine::EventChannel> _onNotificationScriptableEvent;
    // The platform game services are ready for sign-ins (the dependency check succeeded).
    bool _playGames = false;
    bool _initialized = false;
    // Once per run, however often the preparation runs.
    bool _adsStarted = false;
    Phase _phase = Phase::Created;
    // Each sign-in answer starts a new run of the steps after it; a newer one replaces an older one
    // still under way, whose late answers are then ignored.
    uint32_t _run = 0;
    engine::RoutineHandle _authentication;
};
