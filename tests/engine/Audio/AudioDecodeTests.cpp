/*
 * Checks decoding of WAV and Ogg Vorbis bytes into 16-bit samples, first on the decoder alone and
 * then through clips loaded from a content folder. WAV input is mostly built in memory from a
 * WavSpec, while Ogg input comes from the shipped clip and fixture files. Decoder tests pass bytes
 * to Decode and look at the data or the reason it gives. Clip tests write a sound file and a
 * resource naming it, then check whether the file's format or the resource's own values win and
 * what is logged.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioDecoder.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/NullAudioBackend.h"
#include "engine/Content/ContentRoot.h"
#include "engine/Content/Resources.h"
#include "tests/engine/Audio/AudioTestFiles.h"
#include "tests/support/BadFiles.h"
#include "tests/support/ContentFolder.h"

using namespace engine;
using audio_test_files::U16;
using audio_test_files::U32;
using audio_test_files::Wav;
using audio_test_files::WavSpec;

namespace {

// A view, not a copy: the string must outlive the span. A temporary passed inside a Decode call
// lasts until that call's full expression ends.
std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Copies the float in the host's byte order, which matches the WAV layout on a little-endian
// machine.
std::string Float(float v) {
    std::string s(4, '\0');
    std::memcpy(s.data(), &v, 4);
    return s;
}

// Binary mode keeps the bytes unchanged on platforms that translate line ends. A file that cannot
// be opened gives an empty string rather than an error, so callers notice through their own
// checks.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ShippedOgg() {
    return ReadFile(ContentRoot::Path() / "Audio/CampfireLoop.ogg");
}

}  // namespace

TEST(AudioDecodeTest, GoodWavFilesDecodeToSixteenBitSamples) {
    struct Case {
        const char* name;
        WavSpec spec;
        int channels;
        std::vector<int16_t> samples;
    };
    WavSpec mono16{.data = U16(1000) + U16(static_cast<uint16_t>(-32768)) + U16(32767)};
    // The explicit length keeps the zero byte, which would otherwise end the literal. Eight-bit
    // samples are unsigned around 128 and scale by 256: 0xff gives (255 - 128) * 256 = 32512, and
    // 0x40 gives (64 - 128) * 256 = -16384.
    WavSpec stereo8{.channels = 2, .rate = 8000, .bits = 8, .data = std::string("\x80\x00\xff\x40", 4)};
    WavSpec stereoFloat{.format = 3,
                        .channels = 2,
                        .rate = 48000,
                        .bits = 32,
                        .data = Float(0.5f) + Float(-1.0f) + Float(2.0f) + Float(-3.0f),
                        .extensible = true};
    // An odd-sized chunk before the data keeps its pad byte, and a partial frame at the end is dropped.
    WavSpec padded = mono16;
    // Three bytes plus one pad byte: a decoder that skipped just three would look for the next
    // chunk's name one byte early.
    padded.extraChunk = "LIST";
    padded.extraSize = 3;
    // Makes seven bytes of data: three whole two-byte frames and one byte left over, so the
    // expected samples equal those of the plain mono case.
    padded.data += "\x01";
    // Float samples scale by 32767 after clamping to -1..1: 0.5 rounds to 16384, 2.0 becomes 32767
    // and -3.0 becomes -32767. Full negative scale is therefore -32767 here, while 16-bit and
    // 8-bit input can reach -32768.
    for (const Case& c :
         {Case{"mono 16 bit", mono16, 1, {1000, -32768, 32767}},
          Case{"stereo 8 bit", stereo8, 2, {0, -32768, 32512, -16384}},
          Case{"stereo float, extensible header", stereoFloat, 2, {16384, -32767, 32767, -32767}},
          Case{"padded chunk, partial frame", padded, 1, {1000, -32768, 32767}}}) {
        SCOPED_TRACE(c.name);
        AudioClipData data;
        std::string why;
        ASSERT_TRUE(AudioDecoder::Decode(Bytes(Wav(c.spec)), data, why)) << why;
        EXPECT_EQ(data.channels, c.channels);
        EXPECT_EQ(data.frequency, static_cast<int>(c.spec.rate));
        EXPECT_EQ(data.samples, c.samples);
    }
}

TEST(AudioDecodeTest, MalformedFilesAreRefusedWithAReason) {
    const std::string good = Wav({.data = std::string(400, '\x10')});
    // Takes the bytes by value, so each case patches its own copy and `good` stays intact.
    auto withU32 = [](std::string bytes, size_t at, uint32_t v) { return bytes.replace(at, 4, U32(v)); };
    // The data chunk's size field sits in the four bytes just before the 400 bytes of data: 444 -
    // 400 - 4 = 40.
    const size_t dataSizeAt = good.size() - 400 - 4;
    std::string ogg = ShippedOgg();
    // Stops here if the shipped file could not be read, and keeps the ogg.size() - 60 below from
    // wrapping around.
    ASSERT_GT(ogg.size(), 1000u);
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Each case aims at one check, so the rest of its file stays consistent. For the cut-off chunk
    // header, two stray bytes make the file 446 bytes long and the RIFF size is raised to 438 to
    // match, leaving the incomplete header as the error. The block size case declares 4 where
    // 16-bit mono needs 2, and the three-channel data is exactly one six-byte frame.
    for (const Case& c : {
             Case{"empty", "", "not a WAV"},
             Case{"bad header", "RIFX" + good.substr(4), "not a WAV"},
             Case{"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12), "RIFF/WAVE"},
             Case{"truncated", good.substr(0, good.size() - 100), "RIFF header says"},
             Case{"data size past the end",
                  withU32(withU32(good, 4, static_cast<uint32_t>(good.size() - 8)), dataSizeAt, 5000),
                  "'data'"},
             Case{"riff size past the end", withU32(good, 4, 1u << 30), "RIFF header says"},
             Case{"chunk header cut off", withU32(good + "ab", 4, static_cast<uint32_t>(good.size() - 6)),
                  "cut off"},
             Case{"no format chunk", Wav({.data = "abcd", .omitFormat = true}), "no format chunk"},
             Case{"no data chunk", Wav({.data = "", .omitData = true}), "no data chunk"},
             Case{"no samples", Wav({.data = ""}), "no samples"},
             Case{"24 bit", Wav({.bits = 24, .data = "abcdef"}), "not supported"},
             Case{"three channels", Wav({.channels = 3, .data = "abcdef"}), "channels"},
             Case{"block size", Wav({.data = "abcd", .blockAlign = 4}), "block size"},
             Case{"ogg cut inside its headers", ogg.substr(0, 200), "Ogg Vorbis"},
             Case{"ogg with a broken stream", ogg.substr(0, 60) + std::string(ogg.size() - 60, '\x5a'),
                  "Ogg Vorbis"},
         }) {
        SCOPED_TRACE(c.name);
        AudioClipData data;
        std::string why;
        EXPECT_FALSE(AudioDecoder::Decode(Bytes(c.bytes), data, why));
        // Matching part of the reason makes a case fail if the file is refused for some other
        // cause.
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST(AudioDecodeTest, TheShippedOggClipDecodes) {
    AudioClipData data;
    std::string why;
    ASSERT_TRUE(AudioDecoder::Decode(Bytes(ShippedOgg()), data, why)) << why;
    EXPECT_EQ(data.channels, 1);
    EXPECT_EQ(data.frequency, 22050);
    EXPECT_NEAR(data.Length(), 4.0, 0.01);
    // Right length and format could still hold silence, so the test also wants over 1000 samples
    // beyond ±1000, out of about 88200.
    int loud = 0;
    for (int16_t s : data.samples) loud += s > 1000 || s < -1000;
    EXPECT_GT(loud, 1000);
}

class AudioClipFileTest : public ContentFolderTest {
protected:
    // The length, channels and frequency written here differ on purpose from those of the sound
    // files in these tests, so a check can tell whether a value came from the file or from the
    // resource.
    AudioClip* Clip(const std::string& name, const std::string& file) {
        content.Resource("Clips/" + name, R"({ "$type": "AudioClip", "_length": 9, "_channels": 2,
                                               "_frequency": 44100, "_file": ")" +
                                              file + "\" }");
        return Resources::Load<AudioClip>("Clips/" + name);
    }
};

TEST_F(AudioClipFileTest, AClipTakesItsFormatFromItsFileAndSharesTheDecodedSamples) {
    // 8000 bytes are 4000 mono 16-bit samples, which last 0.5 seconds at 8000 Hz.
    content.Write("Sounds/Half.wav", Wav({.rate = 8000, .data = std::string(8000, '\x20')}));
    AudioClip* a = Clip("A", "Sounds/Half.wav");
    AudioClip* b = Clip("B", "Sounds/Half.wav");
    ASSERT_TRUE(a && b);
    EXPECT_FLOAT_EQ(a->Length(), 0.5f);
    EXPECT_EQ(a->Channels(), 1);
    EXPECT_EQ(a->Frequency(), 8000);
    EXPECT_EQ(a->Samples(), 4000);
    ASSERT_NE(a->Data(), nullptr);
    // Equal pointers, not just equal contents: the samples are decoded into one shared object.
    EXPECT_EQ(a->Data(), b->Data());
    EXPECT_EQ(Clip("C", "./Sounds//Half.wav")->Data(), a->Data()) << "another spelling of the same file";

    // The game's timing follows the file, not the content's length.
    AudioSource* source = SceneObject::Create("S")->AddComponent<AudioSource>();
    source->SetClip(a);
    source->Play();
    // Two steps of 0.25 seconds cover the 0.5-second file. With the resource's length of 9 the
    // source would still be playing after the second.
    Step(1, 0.25f);
    EXPECT_TRUE(source->IsPlaying());
    Step(1, 0.25f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(AudioSystem::Current().Null()->EndCount(), 1u);
}

TEST_F(AudioClipFileTest, AnUnusableFileIsLoggedOnceByNameAndTheContentValuesStand) {
    content.Write("Sounds/Cut.wav", Wav({.data = std::string(400, '\x20')}).substr(0, 100));
    // A complete WAV that does exist, so its refusal below is due to the path and not to the
    // contents.
    content.Write("Outside.wav", Wav({.data = std::string(400, '\x20')}));
    struct Case {
        const char* file;
        const char* logged;
    };
    int n = 0;
    for (const Case c : {Case{"Sounds/Cut.wav", "Cut.wav' cannot be decoded: the RIFF header says"},
                         Case{"Sounds/Missing.wav", "Missing.wav' cannot be opened"},
                         Case{"Sounds/../Outside.wav", "must lie inside the content folder"},
                         Case{"/etc/hostname", "must lie inside the content folder"}}) {
        SCOPED_TRACE(c.file);
        // Cleared for each case so that the count of one error belongs to this file alone.
        log.Clear();
        // The counter gives each case its own resource name, so no case loads a clip made by an
        // earlier one.
        AudioClip* clip = Clip(fmt::format("C{}", ++n), c.file);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Data(), nullptr);
        EXPECT_FLOAT_EQ(clip->Length(), 9.0f);
        EXPECT_EQ(clip->Channels(), 2);
        EXPECT_EQ(clip->Frequency(), 44100);
        EXPECT_TRUE(log.Contains(c.logged, LogLevel::Error));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        // A second clip naming the same file is not logged again.
        Clip(fmt::format("Again{}", n), c.file)->Length();
        // The count stays at one although a different clip asked, so the failure is remembered by
        // file and not by clip.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
}

TEST_F(AudioClipFileTest, MalformedOggFilesAreRefusedByNameAndAValidOneDecodes) {
    const std::filesystem::path folder = testing_support::FixturesFolder() / "ogg";
    struct Case {
        const char* file;
        const char* reason;
    };
    // Each is valid.ogg (or its first bytes) broken one way. The segment table, the channel count and
    // four bytes of the setup header are broken under a correct page checksum, so the decoder has to
    // read them to refuse them; that setup header made the earlier decoder ask for an allocation of
    // nearly 2^64 bytes.
    for (const Case c : {Case{"empty.ogg", "not a WAV or Ogg Vorbis file"},
                         Case{"truncated-after-first-page.ogg", "not a readable Ogg Vorbis stream"},
                         Case{"corrupted-segment-table.ogg", "not a readable Ogg Vorbis stream"},
                         Case{"page-length-beyond-file.ogg", "the stream holds no samples"},
                         Case{"random-after-oggs.ogg", "not a readable Ogg Vorbis stream"},
                         Case{"zero-channels.ogg", "not a readable Ogg Vorbis stream"},
                         Case{"damaged-setup-header.ogg", "not a readable Ogg Vorbis stream"}}) {
        SCOPED_TRACE(c.file);
        log.Clear();
        // Fixtures are copied in first because a clip's file must lie inside the content folder.
        content.Write(std::string("Sounds/") + c.file, ReadFile(folder / c.file));
        AudioClip* clip = Clip(c.file, std::string("Sounds/") + c.file);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Data(), nullptr);
        EXPECT_FLOAT_EQ(clip->Length(), 9.0f) << "the content's values stand";
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(
            log.Contains(fmt::format("{}' cannot be decoded: {}", c.file, c.reason), LogLevel::Error));
    }

    // Goes through the same copying and loading as the broken files, which shows that their
    // refusals come from the damage and not from the setup.
    content.Write("Sounds/valid.ogg", ReadFile(folder / "valid.ogg"));
    AudioClip* valid = Clip("valid.ogg", "Sounds/valid.ogg");
    ASSERT_NE(valid->Data(), nullptr);
    EXPECT_EQ(valid->Channels(), 1);
    EXPECT_EQ(valid->Frequency(), 8000);
    EXPECT_NEAR(valid->Length(), 0.25f, 1e-6f);
}

// Decoded data carries one channel count and one frequency for all its samples, so it cannot
// describe a stream whose format changes midway. Both files are mono, and it is the rate that
// changes, from 8000 to 22050 Hz.
TEST(AudioDecodeTest, AnOggStreamChainedToAnotherOfADifferentFormatIsRefused) {
    // Two streams one after the other form one chained file; the shipped one plays at 22050 Hz.
    const std::string chained = ReadFile(testing_support::FixturesFolder() / "ogg/valid.ogg") + ShippedOgg();
    AudioClipData data;
    std::string why;
    EXPECT_FALSE(AudioDecoder::Decode(Bytes(chained), data, why));
    EXPECT_NE(why.find("changes its channels or sample rate"), std::string::npos) << why;
}
