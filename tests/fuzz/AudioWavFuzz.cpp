/*
 * Passes the input straight to the WAV decoder in memory, with no file written and no runtime
 * started.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Audio/AudioDecoder.h"
#include "tests/fuzz/FuzzSupport.h"

// A WAV sound file decoded into samples.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::AudioClipData clip;
    std::string why;
    (void)engine::AudioDecoder::DecodeWav(fuzzing::Bytes(data, size), clip, why);
    return 0;
}
