/*
 * Reads, writes and copies a profile's list of effect settings, each owned by the profile and
 * identified by its kind name. Reading and copying both build a complete new list before replacing
 * the old one, so the replaced settings objects are destroyed and pointers to them must not be
 * kept across either call.
 */
#include "engine/Rendering/PostProcessing/PostProcessProfile.h"

#include <string>

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

namespace engine {

CAMPER_REGISTER_TYPE(PostProcessProfile)

PostProcessEffectSettings* PostProcessProfile::Find(std::string_view kind) const {
    for (const auto& settings : _settings)
        if (kind == settings->Kind()) return settings.get();
    return nullptr;
}

void PostProcessProfile::ReadFields(const nlohmann::json& json, ReadContext& context) {
    DataAsset::ReadFields(json, context);
    auto list = json.find("settings");
    // Content without a list leaves the present settings alone, whereas an empty list clears them.
    if (list == json.end()) return;
    if (!list->is_array()) {
        context.Problem("'settings' is a list of effect settings; the profile keeps its own");
        return;
    }
    std::vector<std::unique_ptr<PostProcessEffectSettings>> read;
    for (const auto& entry : *list) {
        auto kind = entry.is_object() ? entry.find("kind") : entry.end();
        if (!entry.is_object() || kind == entry.end() || !kind->is_string()) {
            context.Problem("effect settings are an object with a \"kind\"; one entry is left out");
            continue;
        }
        const std::string name = kind->get<std::string>();
        std::unique_ptr<PostProcessEffectSettings> settings = PostProcessEffectSettings::Create(name);
        if (!settings) {
            context.Problem(fmt::format("the effect settings kind '{}' is unknown and left out", name));
            continue;
        }
        bool repeated = false;
        // Compared only with entries accepted from this list, not with the settings the profile
        // already had, since those are about to be replaced.
        for (const auto& earlier : read) repeated = repeated || name == earlier->Kind();
        if (repeated) {
            context.Problem(
                fmt::format("the effect settings '{}' are listed twice; the first are kept", name));
            continue;
        }
        // The object starts with the code's defaults, so fields the entry leaves out keep those
        // and not the values of the profile's earlier settings.
        settings->ReadFields(entry, context);
        read.push_back(std::move(settings));
    }
    _settings = std::move(read);
}

void PostProcessProfile::WriteFields(nlohmann::json& json, WriteContext& context) const {
    DataAsset::WriteFields(json, context);
    nlohmann::json list = nlohmann::json::array();
    for (const auto& settings : _settings) {
        // The kind is written beside the effect's own fields, because ReadFields needs it to
        // choose which class to create.
        nlohmann::json entry = {{"kind", settings->Kind()}};
        settings->WriteFields(entry, context);
        list.push_back(std::move(entry));
    }
    json["settings"] = std::move(list);
}

void PostProcessProfile::CopyFieldsFrom(const Object& source, CopyContext& context) {
    DataAsset::CopyFieldsFrom(source, context);
    // The cast is unchecked: the source must be a PostProcessProfile.
    const auto& other = static_cast<const PostProcessProfile&>(source);
    std::vector<std::unique_ptr<PostProcessEffectSettings>> copies;
    // Cloned, not shared, so changing the copy's effects leaves the source profile as it was.
    for (const auto& settings : other._settings) copies.push_back(settings->Clone());
    _settings = std::move(copies);
}

}  // namespace engine
