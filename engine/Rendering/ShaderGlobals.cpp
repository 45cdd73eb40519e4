/*
 * Stores one float per id in a map owned by the runtime, the id being a hash of the property's
 * name. Reading looks the map up without creating it and falls back to 0.
 */
#include "engine/Rendering/ShaderGlobals.h"

#include <cstdint>
#include <unordered_map>

#include "engine/Core/Runtime.h"

namespace engine {
namespace {

struct Values {
    std::unordered_map<int, float> floats;
};

}  // namespace

int ShaderGlobals::PropertyToID(std::string_view name) {
    // 32-bit FNV-1a: stable across runs and machines, unlike std::hash.
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        // Going through an unsigned byte keeps characters above 127 from being sign-extended,
        // which would make ids differ between platforms.
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

void ShaderGlobals::SetFloat(int id, float value) {
    Service<Values>().floats[id] = value;
}

float ShaderGlobals::GetFloat(int id) {
    const Values* values = FindService<Values>();
    if (!values) return 0.0f;
    const auto it = values->floats.find(id);
    return it == values->floats.end() ? 0.0f : it->second;
}

}  // namespace engine
