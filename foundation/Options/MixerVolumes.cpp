#include "foundation/Options/MixerVolumes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Core/Ref.h"

namespace {

struct Binding {
    engine::Ref<AudioOptions> options;
    IMixerParameters* mixer = nullptr;
    std::array<engine::EventToken, 5> tokens{};
};

Binding& TheBinding() {
    static Binding binding;
    return binding;
}

}  // namespace

float MixerVolumes::GetDBForVolume(float volume) {
    const float v = std::isnan(volume) ? 0.001f : std::clamp(volume, 0.001f, 1.0f);
    return 20.0f * std::log(v);
}

void MixerVolumes::Bind(AudioOptions& options, IMixerParameters& mixer) {
    Unbind();
    Binding& b = TheBinding();
    b.options = &options;
    b.mixer = &mixer;
    const std::array<std::pair<Option<float>*, std::string_view>, 5> volumes = {{
        {&options.MasterVolume(), MASTER_VOLUME_KEY},
        {&options.EffectsVolume(), EFFECTS_VOLUME_KEY},
        {&options.AmbienceVolume(), AMBIENCE_VOLUME_KEY},
        {&options.MusicVolume(), MUSIC_VOLUME_KEY},
        {&options.UIVolume(), UI_VOLUME_KEY},
    }};
    for (size_t i = 0; i < volumes.size(); ++i) {
        const auto [option, key] = volumes[i];
        b.tokens[i] =
            option->Changed.Add([&mixer, key](const float& v) { mixer.SetFloat(key, GetDBForVolume(v)); });
        mixer.SetFloat(key, GetDBForVolume(option->Value()));
    }
}

void MixerVolumes::Unbind() {
    Binding& b = TheBinding();
    if (AudioOptions* options = b.options.Get()) {
        Option<float>* volumes[] = {&options->MasterVolume(), &options->EffectsVolume(),
                                    &options->AmbienceVolume(), &options->MusicVolume(),
                                    &options->UIVolume()};
        for (size_t i = 0; i < b.tokens.size(); ++i) volumes[i]->Changed.Remove(b.tokens[i]);
    }
    b = Binding{};
}
