#pragma once

#include <string>
#include <string_view>

#include "engine/Content/DataAsset.h"
#include "engine/Content/FieldMacros.h"

// How this machine's stand-ins for the outside services answer the boot: the platform sign-in, the
// cloud dependency check, the social service and the signed-in name. They are the game's settings of
// the stand-ins; the environment variables (CAMPER_SIGN_IN, CAMPER_CLOUD_DEPENDENCIES,
// CAMPER_SOCIAL_INIT) and tests' overrides still win over them.
class OutsideServicesSettings final : public engine::DataAsset {
    CAMPER_FIELDS(OutsideServicesSettings, engine::DataAsset, signInSilent, signInInteractive,
                  cloudDependencies, socialInit, userName)

public:
    static constexpr std::string_view RESOURCE_PATH = "SOs/Settings/OutsideServices";

    // Null (reported once) when missing.
    static OutsideServicesSettings* Instance();
    // Applies the shipped settings when there are any; the stand-ins keep their own answers otherwise.
    static void ApplyShipped();
    // A value the stand-in does not know is reported, naming the file, and that service's stand-in keeps
    // its own answers.
    void Apply() const;

    // The silent sign-in at boot and the player's sign-in dialog: "Success", "Canceled" or
    // "InternalError"; Success, a player with an account.
    std::string signInSilent = "Success";
    std::string signInInteractive = "Success";
    // The cloud dependency check: "Available" or one of the unavailable answers ("UnavailableOther"...).
    std::string cloudDependencies = "Available";
    // Whether the social service comes up.
    bool socialInit = true;
    // The name the platform signs the player in with.
    std::string userName = "Player";
};
