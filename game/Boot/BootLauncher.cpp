/*
 * Listens for the boot's onAuthenticated and chooses the first scene from the player's stored
 * flags. OnStart subscribes and OnDestroy unsubscribes on the same Initializer, and the loading
 * itself is left to that object. The event is raised for each sign-in that reaches launch, so the
 * choice can be made more than once.
 */
#include "game/Boot/BootLauncher.h"

#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "game/Boot/Initializer.h"

CAMPER_REGISTER_TYPE(BootLauncher)

void BootLauncher::OnStart() {
    Initializer* initializer = Initializer::Instance();
    if (!initializer) {
        engine::Log::Error("BootLauncher: the boot scene has no Initializer; nothing will be loaded.", this);
        return;
    }
    _initializer = initializer;
    _token = initializer->onAuthenticated.Add([this] { OnAuthenticated(); });
}

void BootLauncher::OnDestroy() {
    // The handler captures `this`, so it is removed here; an Initializer that went first leaves
    // the Ref empty and nothing to remove.
    if (Initializer* initializer = _initializer.Get()) initializer->onAuthenticated.Remove(_token);
    _initializer = nullptr;
}

void BootLauncher::OnAuthenticated() {
    Initializer* initializer = _initializer.Get();
    if (!initializer) return;
    if (!PlayerLocalData::GetFirstLanguageSelected()) {
        // Stored before loading, so the next choice depends on whether the tutorial is completed.
        PlayerLocalData::SetFirstLanguageSelected(true);
        _lastLaunch = Launch::Tutorial;
        initializer->LoadTutorialScene();
    } else if (PlayerLocalData::IsTutorialCompleted()) {
        _lastLaunch = Launch::Menu;
        initializer->LoadMenuScene();
    } else {
        _lastLaunch = Launch::Tutorial;
        initializer->LoadTutorialScene();
    }
}
