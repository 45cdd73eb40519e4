#pragma once

#include <string_view>

namespace engine {

// Values every shader can read, set by name or by the id made from that name (faster for values set
// every frame). They live in the runtime, so both render back ends see the same ones and a new runtime
// starts with none. A value never set reads 0.
class ShaderGlobals {
public:
    // The same name always gives the same id, in every run.
    static int PropertyToID(std::string_view name);

    static void SetFloat(int id, float value);
    static void SetFloat(std::string_view name, float value) { SetFloat(PropertyToID(name), value); }
    static float GetFloat(int id);
    static float GetFloat(std::string_view name) { return GetFloat(PropertyToID(name)); }
};

}  // namespace engine
