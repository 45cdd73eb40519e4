#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Input/InputScript.h"
#include "tests/fuzz/FuzzSupport.h"

// An input script (--script FILE) and the length it plays for.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    if (const auto script = engine::InputScript::Parse(fuzzing::Text(data, size), error))
        (void)script->FrameCount(1.0f / 60.0f);
    return 0;
}
