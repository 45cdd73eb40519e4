#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/Content/DataAsset.h"
#include "engine/Content/ImageAsset.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Color.h"

namespace engine {

// Named material properties in content: {"_Color": [1, 0, 0, 1], "_Glossiness": 0.5}.
template <class T>
struct Serializer<std::map<std::string, T>> {
    template <class Json>
    static void Read(const Json& j, std::map<std::string, T>& value, ReadContext& c) {
        if (!j.is_object()) throw std::invalid_argument("expected an object of named values");
        std::map<std::string, T> out;
        for (auto it = j.begin(); it != j.end(); ++it) {
            T item{};
            Serializer<T>::Read(it.value(), item, c);
            out.emplace(it.key(), std::move(item));
        }
        value = std::move(out);
    }
    template <class Json = nlohmann::json>
    static Json Write(const std::map<std::string, T>& value, WriteContext& c) {
        Json j = Json::object();
        for (const auto& [key, item] : value) j[key] = Serializer<T>::Write(item, c);
        return j;
    }
    static void Copy(std::map<std::string, T>& to, const std::map<std::string, T>& from, CopyContext& c) {
        to.clear();
        for (const auto& [key, item] : from) Serializer<T>::Copy(to[key], item, c);
    }
};

// How a surface looks, as data: a shader name and its colours, floats and textures by property name
// ("_Color", "_Glossiness", "_MainTex"). Renderers share materials; a renderer's per-instance materials
// are copies (Instantiate) that belong to it.
class Material final : public DataAsset {
    CAMPER_FIELDS(Material, DataAsset, _shader, _colors, _floats, _textures, _renderQueue)

public:
    static constexpr const char* MAIN_COLOR = "_Color";
    static constexpr const char* MAIN_TEXTURE = "_MainTex";

    static std::unique_ptr<Material> Create(std::string name, std::string shader = "Standard");
    // A copy with the same shader and properties, named "<name> (Instance)"; the caller owns it.
    std::unique_ptr<Material> Instantiate() const;

    const std::string& Shader() const { return _shader; }
    void SetShader(std::string shader) { _shader = std::move(shader); }

    // Reading a property the material does not have gives the default: clear, 0, none.
    bool HasColor(const std::string& property) const { return _colors.contains(property); }
    Color GetColor(const std::string& property) const;
    void SetColor(const std::string& property, const Color& color) { _colors[property] = color; }
    bool HasFloat(const std::string& property) const { return _floats.contains(property); }
    float GetFloat(const std::string& property) const;
    void SetFloat(const std::string& property, float value) { _floats[property] = value; }
    bool HasTexture(const std::string& property) const { return _textures.contains(property); }
    ImageAsset* GetTexture(const std::string& property) const;
    void SetTexture(const std::string& property, ImageAsset* texture) { _textures[property] = texture; }
    // Has any kind of property of that name.
    bool HasProperty(const std::string& property) const;

    // "_Color", the main colour most shaders tint with.
    Color MainColor() const { return GetColor(MAIN_COLOR); }
    void SetMainColor(const Color& color) { SetColor(MAIN_COLOR, color); }

    const std::map<std::string, Color>& Colors() const { return _colors; }
    const std::map<std::string, float>& Floats() const { return _floats; }

    // Draw order: lower first; transparent materials sit above 2500.
    int RenderQueue() const { return _renderQueue; }
    void SetRenderQueue(int queue) { _renderQueue = queue; }

private:
    // The shader a drawing back end picks by name; "Standard", the lit opaque one.
    std::string _shader = "Standard";
    std::map<std::string, Color> _colors;
    std::map<std::string, float> _floats;
    // Textures by resource path.
    std::map<std::string, Ref<ImageAsset>> _textures;
    // 2000, the opaque geometry queue.
    int _renderQueue = 2000;
};

}  // namespace engine
