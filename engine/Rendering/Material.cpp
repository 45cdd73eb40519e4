/*
 * Creates and copies materials and looks up their properties by name in separate maps for colours,
 * floats and textures. Lookups use find, so reading a missing name never adds it and HasProperty
 * keeps its answer.
 */
#include "engine/Rendering/Material.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

namespace engine {

CAMPER_REGISTER_TYPE(Material)

std::unique_ptr<Material> Material::Create(std::string name, std::string shader) {
    auto material = std::make_unique<Material>();
    material->SetName(std::move(name));
    material->_shader = std::move(shader);
    return material;
}

std::unique_ptr<Material> Material::Instantiate() const {
    // Copied field by field: a new field has to be added here too, or instances get its default.
    auto copy = std::make_unique<Material>();
    copy->SetName(Name() + " (Instance)");
    copy->_shader = _shader;
    copy->_colors = _colors;
    copy->_floats = _floats;
    copy->_textures = _textures;
    copy->_renderQueue = _renderQueue;
    return copy;
}

Color Material::GetColor(const std::string& property) const {
    auto it = _colors.find(property);
    return it == _colors.end() ? Color() : it->second;
}

float Material::GetFloat(const std::string& property) const {
    auto it = _floats.find(property);
    return it == _floats.end() ? 0.0f : it->second;
}

ImageAsset* Material::GetTexture(const std::string& property) const {
    auto it = _textures.find(property);
    // Null does not prove the property missing: HasTexture is true for a name set to nullptr.
    return it == _textures.end() ? nullptr : it->second.Get();
}

bool Material::HasProperty(const std::string& property) const {
    return HasColor(property) || HasFloat(property) || HasTexture(property);
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::Material)
