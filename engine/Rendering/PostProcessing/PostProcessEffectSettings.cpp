/*
 * Creates effect settings from their content name through a fixed table of names and factory
 * functions, and clones settings by creating a fresh object of the same kind and copying the
 * fields over.
 */
#include "engine/Rendering/PostProcessing/PostProcessEffectSettings.h"

#include "engine/Content/Serialization.h"

namespace engine {
namespace {

template <class T>
std::unique_ptr<PostProcessEffectSettings> Make() {
    return std::make_unique<T>();
}

struct KindEntry {
    std::string_view kind;
    std::unique_ptr<PostProcessEffectSettings> (*make)();
};

// A new kind needs a row here as well as its class; otherwise Create returns null for it, and
// profiles leave it out when read.
constexpr KindEntry KINDS[] = {
    {ChromaticAberration::KIND, &Make<ChromaticAberration>},
    {DepthOfField::KIND, &Make<DepthOfField>},
    {LensDistortion::KIND, &Make<LensDistortion>},
    {ColorGrading::KIND, &Make<ColorGrading>},
    {Vignette::KIND, &Make<Vignette>},
};

}  // namespace

std::unique_ptr<PostProcessEffectSettings> PostProcessEffectSettings::Create(std::string_view kind) {
    for (const KindEntry& entry : KINDS)
        if (entry.kind == kind) return entry.make();
    return nullptr;
}

std::unique_ptr<PostProcessEffectSettings> PostProcessEffectSettings::Clone() const {
    // Kind() must be listed in KINDS, because the result is used without a null check.
    std::unique_ptr<PostProcessEffectSettings> copy = Create(Kind());
    CopyContext context;
    copy->CopyFieldsFrom(*this, context);
    return copy;
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::PostProcessEffectSettings)
CAMPER_DEFINE_FIELDS(engine::ChromaticAberration)
CAMPER_DEFINE_FIELDS(engine::DepthOfField)
CAMPER_DEFINE_FIELDS(engine::LensDistortion)
CAMPER_DEFINE_FIELDS(engine::ColorGrading)
CAMPER_DEFINE_FIELDS(engine::Vignette)
