#include "game/Boot/OutsideServicesSettings.h"

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Services/CloudApp.h"
#include "engine/Services/SavedGames.h"
#include "engine/Services/SocialService.h"
#include "foundation/GameData/GameDataLoader.h"

CAMPER_REGISTER_TYPE(OutsideServicesSettings)

OutsideServicesSettings* OutsideServicesSettings::Instance() {
    return GameDataLoader::Load<OutsideServicesSettings>(RESOURCE_PATH, "OutsideServicesSettings");
}

void OutsideServicesSettings::ApplyShipped() {
    if (const OutsideServicesSettings* settings = Instance()) settings->Apply();
}

void OutsideServicesSettings::Apply() const {
    // The replace handler matters for text that is not valid UTF-8: dump would throw on it by
    // default, here the bad bytes become replacement characters and the rest of the boot goes on.
    auto refuse = [this](std::string_view field, std::string_view value) {
        // The value is shown as JSON text, so a stray control character cannot break the line.
        engine::Log::Error(
            fmt::format("Resources/{}.json: {} {} is not an answer the stand-in knows; it keeps its own",
                        ResourcePath(), field,
                        nlohmann::json(std::string(value))
                            .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
    };
    engine::SignInStatus silent = engine::SignInStatus::Success, interactive = engine::SignInStatus::Success;
    const bool silentKnown = engine::SavedGames::ParseSignInStatus(signInSilent, silent);
    const bool interactiveKnown = engine::SavedGames::ParseSignInStatus(signInInteractive, interactive);
    if (!silentKnown) refuse("signInSilent", signInSilent);
    if (!interactiveKnown) refuse("signInInteractive", signInInteractive);
    // Both sign-in answers go in with one call, so one unknown text holds back the pair: a silent
    // "Success" beside an unknown interactive text sets neither.
    if (silentKnown && interactiveKnown) engine::SavedGames::SetSignInAnswers(silent, interactive);

    engine::DependencyStatus dependencies = engine::DependencyStatus::Available;
    if (engine::CloudApp::ParseDependencyStatus(cloudDependencies, dependencies))
        engine::CloudApp::SetDependencyAnswer(dependencies);
    else
        refuse("cloudDependencies", cloudDependencies);

    engine::SocialService::SetInitAnswer(socialInit);
    engine::SavedGames::SetAccount(true, userName);
}

CAMPER_DEFINE_FIELDS(OutsideServicesSettings)
