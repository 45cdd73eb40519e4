/*
 * Turns a mangled type name into readable text, or returns it unchanged when demangling fails.
 */
#include "engine/Core/ComponentType.h"

#include <cstdlib>
#include <cxxabi.h>

namespace engine {

std::string ComponentType::Demangle(const char* mangled) {
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && readable ? readable : mangled;
    // __cxa_demangle allocates with malloc; freeing null is harmless.
    std::free(readable);
    return out;
}

}  // namespace engine
