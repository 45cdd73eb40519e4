#pragma once

#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Content/DataAsset.h"
#include "engine/Rendering/PostProcessing/PostProcessEffectSettings.h"

namespace engine {

// A set of full-screen effect settings, at most one of each kind, found by type. Profiles are shared
// assets: whatever changes a loaded profile's settings changes them for every volume that uses it,
// for the rest of the run.
//
// In content the settings are a list, each naming its kind:
//     {"$type": "PostProcessProfile", "settings": [
//         {"kind": "Vignette", "active": true, "intensity": {"value": 0.3, "override": true}}]}
class PostProcessProfile final : public DataAsset {
public:
    template <class T>
    T* TryGet() const {
        static_assert(std::is_base_of_v<PostProcessEffectSettings, T>, "T must be effect settings");
        for (const auto& settings : _settings)
            if (T* typed = dynamic_cast<T*>(settings.get())) return typed;
        return nullptr;
    }
    template <class T>
    bool TryGet(T*& out) const {
        out = TryGet<T>();
        return out != nullptr;
    }
    template <class T>
    bool Has() const {
        return TryGet<T>() != nullptr;
    }
    // New settings of kind T with the code's defaults; when the profile already has them, those.
    template <class T>
    T* Add() {
        if (T* existing = TryGet<T>()) return existing;
        auto settings = std::make_unique<T>();
        T* raw = settings.get();
        _settings.push_back(std::move(settings));
        return raw;
    }
    // False when the profile has no settings of kind T. Handles to the removed settings test false.
    template <class T>
    bool Remove() {
        T* settings = TryGet<T>();
        if (!settings) return false;
        std::erase_if(_settings, [settings](const auto& s) { return s.get() == settings; });
        return true;
    }

    // The settings whose kind has this content name; null when the profile has none.
    PostProcessEffectSettings* Find(std::string_view kind) const;
    // In the order they were read or added.
    const std::vector<std::unique_ptr<PostProcessEffectSettings>>& Settings() const { return _settings; }

    // A "settings" list in content replaces the profile's settings; unknown or repeated kinds are
    // reported and left out.
    void ReadFields(const nlohmann::json& json, ReadContext& context) override;
    void WriteFields(nlohmann::json& json, WriteContext& context) const override;
    void CopyFieldsFrom(const Object& source, CopyContext& context) override;

private:
    std::vector<std::unique_ptr<PostProcessEffectSettings>> _settings;
};

}  // namespace engine
