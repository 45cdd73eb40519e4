#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Audio/AudioDecoder.h"
#include "tests/fuzz/FuzzSupport.h"

// An Ogg Vorbis sound file decoded into samples.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::AudioClipData clip;
    std::string why;
    (void)engine::AudioDecoder::DecodeVorbis(fuzzing::Bytes(data, size), clip, why);
    return 0;
}
