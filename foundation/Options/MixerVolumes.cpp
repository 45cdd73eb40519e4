#include "foundation/Options/MixerVolumes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Core/Ref.h"
#include "engine/Core/Runtime.h"

namespace {

// One per runtime.
struct Binding {
    engine::Ref<AudioOptions> options;
    // Raw: the one who binds owns the mixer and unbinds before it goes (the audio manager does so in
    // its destructor).
    IMixerParameters* mixer = nullptr;
    std::array<engine::EventToken, 5> tokens{};
};

}  // namespace

float MixerVolumes::GetDBForVolume(float volume) {
    const float v = std::isnan(volume) ? 0.001f : std::clamp(volume, 0.001f, 1.0f);
    return 20.0f * std::log(v);
}

void MixerVolumes::Bind(AudioOptions& options, IMixerParameters& mixer) {
    Unbind();
    Binding& b = engine::Service<Binding>();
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
        // An init-capture: clang before 16 (the fuzz build's compiler) cannot capture a binding by name.
        b.tokens[i] = option->Changed.Add(
            [&mixer, key = key](const float& v) { mixer.SetFloat(key, GetDBForVolume(v)); });
        mixer.SetFloat(key, GetDBForVolume(option->Value()));
    }
}

void MixerVolumes::Unbind() {
    // Also called from destructors while a runtime goes: nothing is made for it.
    Binding* bound = engine::FindService<Binding>();
    if (!bound) return;
    Binding& b = *bound;
    if (AudioOptions* options = b.options.Get()) {
        Option<float>* volumes[] = {&options->MasterVolume(), &options->EffectsVolume(),
                                    &options->AmbienceVolume(), &options->MusicVolume(),
                                    &options->UIVolume()};
        for (size_t i = 0; i < b.tokens.size(); ++i) volumes[i]->Changed.Remove(b.tokens[i]);
    }
    b = Binding{};
}
