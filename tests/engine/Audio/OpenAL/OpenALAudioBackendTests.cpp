/*
 * Plays sounds through the real OpenAL backend into a wave file and judges them by how loud the
 * recording is. The fixture writes short tones as content, Open installs the backend, Run steps
 * frames at real speed, Recording closes the device and decodes its file, and Rms measures a
 * stretch of one channel. That order matters, because the file is read after the device has
 * closed. The remaining tests check that voices keep the game's timing and that a failing device
 * leaves the null backend in place.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioDecoder.h"
#include "engine/Audio/AudioListener.h"
#include "engine/Audio/AudioLowPassFilter.h"
#include "engine/Audio/AudioMixerGroup.h"
#include "engine/Audio/OpenAL/AudioOutput.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/NullAudioBackend.h"
#include "engine/Audio/OpenAL/OpenALAudioBackend.h"
#include "engine/Content/Resources.h"
#include "tests/engine/Audio/AudioTestFiles.h"
#include "tests/support/ContentFolder.h"

using namespace engine;

namespace {

// OpenAL Soft reads its configuration once per process, at its first call, so every test here shares
// one wave-file device. Its file lies in a folder each test makes; without the folder the device
// cannot open, which is how a test gets no device.
struct WaveDevice {
    std::filesystem::path root;
    std::filesystem::path folder;
    std::filesystem::path file;

    // Built on first use, which must come before the first OpenAL call of the process, because the
    // constructor sets the environment that OpenAL Soft reads then. The fixture's SetUp sees to
    // that.
    static const WaveDevice& Get() {
        static WaveDevice device;
        return device;
    }

    ~WaveDevice() {
        // The error_code form of remove_all does not report a failed removal by throwing, which a
        // destructor must not do.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

private:
    WaveDevice() {
        // The process id keeps test programs that run side by side out of each other's recordings.
        root = std::filesystem::temp_directory_path() / fmt::format("camper-openal-{}", getpid());
        std::filesystem::create_directories(root);
        // Named here but not created: each test makes and removes this folder, while the
        // configuration stays beside it in root.
        folder = root / "out";
        file = folder / "out.wav";
        const auto conf = root / "alsoft.conf";
        // The stream is a temporary, so the file is written and closed by the end of the
        // statement, before OpenAL can look for it. Stereo gives the two channels that the tests
        // tell left from right by.
        std::ofstream(conf) << "[general]\ndrivers=wave\nchannels=stereo\n[wave]\nfile=" << file.string()
                            << "\n";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        // This variable would override the driver list in the configuration and could send the
        // sound to a real device.
        unsetenv("ALSOFT_DRIVERS");
    }
};

// A sine wave, loud enough to tell from silence after any mixing.
std::string Tone(float hertz, float seconds, int rate = 22050) {
    std::string data;
    // For example, 0.5 s at 22050 frames a second gives 11025 frames.
    const int frames = static_cast<int>(seconds * rate);
    for (int i = 0; i < frames; ++i) {
        // The peak of 16000 is about half of the 16-bit range, so the tone's RMS at full gain is
        // near 16000 / 1.414 / 32768 = 0.35, far above the limits used below.
        const auto v = static_cast<int16_t>(std::lround(16000.0 * std::sin(2.0 * M_PI * hertz * i / rate)));
        data += audio_test_files::U16(static_cast<uint16_t>(v));
    }
    return audio_test_files::Wav({.rate = static_cast<uint32_t>(rate), .data = data});
}

// Root mean square of one channel over [from, to) seconds of the recording.
float Rms(const AudioClipData& out, int channel, double from, double to) {
    const size_t first = static_cast<size_t>(from * out.frequency);
    // Held to the recording's end, so a window that reaches past it measures what there is.
    const size_t last = std::min(out.Frames(), static_cast<size_t>(to * out.frequency));
    double sum = 0.0;
    for (size_t f = first; f < last; ++f) {
        // Samples of the channels alternate: in stereo, frame 3 of channel 1 is sample 3 * 2 + 1 =
        // 7. Dividing by 32768 brings the 16-bit value to the range from -1 to 1.
        const double v = out.samples[f * out.channels + channel] / 32768.0;
        sum += v * v;
    }
    // An empty window counts as silence, which avoids a division by zero.
    return last > first ? static_cast<float>(std::sqrt(sum / static_cast<double>(last - first))) : 0.0f;
}

}  // namespace

// Each test gets the output folder, two tones, a clip with a length but no sound, a listener and a
// looping source. No device is open until a test calls Open.
class OpenALTest : public ContentFolderTest {
protected:
    void SetUp() override {
        const WaveDevice& device = WaveDevice::Get();
        // Made anew for each test, since TearDown removes it together with the last recording.
        std::filesystem::create_directories(device.folder);
        content.Write("Tone.wav", Tone(440.0f, 0.5f));
        // 8000 Hz lies below half the rate of 22050, so the tone can be represented, yet far above
        // the low-pass cutoff tried on it.
        content.Write("High.wav", Tone(8000.0f, 0.5f));
        content.Resource("Tone", R"({ "$type": "AudioClip", "_file": "Tone.wav" })");
        content.Resource("High", R"({ "$type": "AudioClip", "_file": "High.wav" })");
        content.Resource("Silent", R"({ "$type": "AudioClip", "_length": 0.5 })");
        listener = SceneObject::Create("Listener")->AddComponent<AudioListener>();
        NewSource();
    }
    // A looping tone at the listener; each case of a table starts from a new one.
    void NewSource() {
        // The source of an earlier case stays in the scene, but it is silent, because replacing
        // the backend stopped it.
        source = SceneObject::Create("Source")->AddComponent<AudioSource>();
        source->SetClip(Resources::Load<AudioClip>("Tone"));
        // The tone lasts 0.5 s; looping keeps its end from being mistaken for silence that the
        // case caused.
        source->SetLoop(true);
    }
    void TearDown() override {
        // The device has to close before the folder with its open file is removed.
        AudioSystem::Current().SetBackend(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(WaveDevice::Get().folder, ec);
        ContentFolderTest::TearDown();
    }

    // Puts the backend in charge of the sound. The returned pointer is a view: the audio system
    // owns the backend, so it is good until the next SetBackend.
    OpenALAudioBackend* Open() {
        std::string why;
        auto backend = OpenALAudioBackend::Create(why);
        EXPECT_TRUE(backend) << why;
        // Taken before the move, after which the unique_ptr is empty.
        auto* openAL = static_cast<OpenALAudioBackend*>(backend.get());
        AudioSystem::Current().SetBackend(std::move(backend));
        return openAL;
    }
    // Frames at the pace the device plays them.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += FRAME) {
            Step();
            // The device writes at real speed, so without the sleep the frames would be over
            // before it had recorded anything worth measuring.
            std::this_thread::sleep_for(std::chrono::duration<float>(FRAME));
        }
    }
    // Closes the device and reads back what it wrote.
    AudioClipData Recording() {
        // Must come before the read: until the device is closed the file is still being written.
        AudioSystem::Current().SetBackend(nullptr);
        std::ifstream in(WaveDevice::Get().file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        AudioClipData out;
        std::string why;
        EXPECT_TRUE(
            AudioDecoder::DecodeWav({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, out, why))
            << why;
        // The configuration asks for stereo, and the tests read channels 0 and 1 without checking
        // again.
        EXPECT_EQ(out.channels, 2);
        return out;
    }

    AudioListener* listener = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(OpenALTest, WhatSoundsReachesTheDeviceThroughTheMix) {
    struct Case {
        const char* name;
        std::function<void(AudioSource&)> setup;
        bool loud;
    };
    const Case cases[] = {
        {"a flat clip", [](AudioSource&) {}, true},
        {"a clip into a group at -80 dB",
         [](AudioSource& s) {
             // The source keeps only a pointer to the group, so ownership goes to Resources; a
             // group local to this lambda would be gone before the sound plays.
             auto group = std::make_unique<AudioMixerGroup>();
             group->SetVolume(-80.0f);
             s.SetOutputAudioMixerGroup(
                 static_cast<AudioMixerGroup*>(Resources::AddManual("Quiet", std::move(group))));
         },
         false},
        {"a clip without a file", [](AudioSource& s) { s.SetClip(Resources::Load<AudioClip>("Silent")); },
         false},
        {"the listener's volume at 0", [](AudioSource&) { AudioListener::SetVolume(0.0f); }, false},
        {"a linear source at its maximum distance",
         [](AudioSource& s) {
             s.SetSpatialBlend(1.0f);
             s.SetRolloffMode(AudioRolloffMode::Linear);
             s.SetMaxDistance(10.0f);
             // 12 is beyond the maximum distance of 10, where linear roll-off has reached 0.
             s.GetTransform().SetPosition({0.0f, 0.0f, 12.0f});
         },
         false},
        {"a logarithmic source within its minimum distance",
         [](AudioSource& s) {
             s.SetSpatialBlend(1.0f);
             s.SetMinDistance(5.0f);
             // 4 is inside the minimum distance of 5, so distance takes nothing away.
             s.GetTransform().SetPosition({0.0f, 0.0f, 4.0f});
         },
         true},
        {"a high tone through a low-pass filter at 10 Hz",
         [](AudioSource& s) {
             s.SetClip(Resources::Load<AudioClip>("High"));
             // The tone at 8000 Hz is hundreds of times above the cutoff, so next to nothing of it
             // may remain.
             s.GetSceneObject().AddComponent<AudioLowPassFilter>()->SetCutoffFrequency(10.0f);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewSource();
        // Opened anew for each case, as Recording at the end of the last one closed the device.
        Open();
        c.setup(*source);
        source->Play();
        Run(0.3f);
        EXPECT_TRUE(source->IsPlaying());
        const AudioClipData out = Recording();
        // The louder channel decides, so a case does not depend on which side a placed source
        // sounds from.
        const float rms = std::max(Rms(out, 0, 0.0, 0.3), Rms(out, 1, 0.0, 0.3));
        // The gap between 0.05 and 0.01 keeps the two verdicts well apart: a tone at full gain
        // measures several times the first.
        if (c.loud)
            EXPECT_GT(rms, 0.05f);
        else
            EXPECT_LT(rms, 0.01f);
        // The listener's volume is shared by the whole program, so the case that set it to 0 must
        // not silence the next one.
        AudioListener::SetVolume(1.0f);
    }
}

TEST_F(OpenALTest, StoppingOrPausingASourceSilencesIt) {
    struct Case {
        const char* name;
        std::function<void(AudioSource&)> act;
    };
    for (const Case& c :
         {Case{"stop", [](AudioSource& s) { s.Stop(); }}, Case{"pause", [](AudioSource& s) { s.Pause(); }},
          Case{"listener pause", [](AudioSource&) { AudioListener::SetPause(true); }}}) {
        SCOPED_TRACE(c.name);
        NewSource();
        Open();
        source->Play();
        Run(0.25f);
        // Acts at about 0.25 s into the recording, with as much time again afterwards to show that
        // the sound is gone.
        c.act(*source);
        Run(0.25f);
        const AudioClipData out = Recording();
        // The window keeps clear of both the start of the sound and the moment of the act.
        EXPECT_GT(Rms(out, 0, 0.05, 0.2), 0.05f);
        // The device mixes a few periods ahead, so the first moments after the act may still sound.
        EXPECT_LT(Rms(out, 0, 0.4, out.Length()), 0.001f);
        // Harmless for the first two cases; without it, the listener's pause would outlast the
        // case that set it.
        AudioListener::SetPause(false);
    }
}

// Plays, stops and plays again on one open device, so the second sound must work after the first
// was given up.
TEST_F(OpenALTest, ASoundLetGoOfLeavesItsDeviceSourceReadyForTheNext) {
    Open();
    source->Play();
    Run(0.1f);
    source->Stop();
    Run(0.05f);
    source->Play();
    Run(0.35f);
    const AudioClipData out = Recording();
    // The second Play comes about 0.15 s in, so a window from 0.35 s hears that sound and not the
    // stopped one.
    EXPECT_GT(Rms(out, 0, 0.35, 0.45), 0.05f);
}

TEST_F(OpenALTest, TurningLoopOnWhileASourcePlaysKeepsTheDeviceSounding) {
    Open();
    source->SetLoop(false);
    source->Play();
    Run(0.2f);
    // Set before the first 0.5 s are over. The change has to reach the device's own source, which
    // was started without looping.
    source->SetLoop(true);
    Run(0.7f);
    EXPECT_TRUE(source->IsPlaying());
    const AudioClipData out = Recording();
    // The tone is 0.5 s long: past its end only a looping device source still sounds.
    EXPECT_GT(Rms(out, 0, 0.6, 0.85), 0.05f);
}

TEST_F(OpenALTest, APlacedSourceSoundsFromItsSide) {
    // The listener looks along +Z; +X is its right.
    for (const float x : {3.0f, -3.0f}) {
        SCOPED_TRACE(x);
        NewSource();
        Open();
        source->SetSpatialBlend(1.0f);
        // Larger than the distance of 3, so the source plays at full gain and the sides differ by
        // direction alone.
        source->SetMinDistance(5.0f);
        source->GetTransform().SetPosition({x, 0.0f, 0.0f});
        source->Play();
        Run(0.25f);
        const AudioClipData out = Recording();
        const float left = Rms(out, 0, 0.0, 0.25);
        const float right = Rms(out, 1, 0.0, 0.25);
        // Channel 0 is left and channel 1 is right. The near side must be more than twice as loud,
        // which a sound in the middle could not reach.
        if (x > 0)
            EXPECT_GT(right, 2.0f * left);
        else
            EXPECT_GT(left, 2.0f * right);
    }
}

TEST_F(OpenALTest, VoicesKeepTheGamesTimingWithSound) {
    Open();
    // Without looping, so that both sources come to an end after 0.5 s.
    source->SetLoop(false);
    // This clip has a length and no sound to play, yet it must take as long as one that sounds.
    source->SetClip(Resources::Load<AudioClip>("Silent"));
    AudioSource* toned = SceneObject::Create("Toned")->AddComponent<AudioSource>();
    toned->SetClip(Resources::Load<AudioClip>("Tone"));
    source->Play();
    toned->Play();
    toned->PlayOneShot(Resources::Load<AudioClip>("Tone"));
    Simulate(0.25f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(toned->IsPlaying());
    EXPECT_NEAR(toned->Time(), 0.25f, 1e-4f);
    // Now 0.55 s in all, past the 0.5 s of both clips and of the one-shot.
    Simulate(0.3f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(toned->IsPlaying());
    EXPECT_TRUE(toned->Voice().oneShots.empty());
}

TEST_F(OpenALTest, WithoutADeviceTheNullBackEndStaysAndOneLineSaysSo) {
    // Without its folder the wave device cannot create its file, so opening it fails.
    std::filesystem::remove_all(WaveDevice::Get().folder);
    std::ostringstream out;
    InstallAudioOutput(AudioSystem::Current(), out);
    EXPECT_NE(AudioSystem::Current().Null(), nullptr);
    const std::string line = out.str();
    // Finding the text at position 0 means that the line starts with it. The reason in the
    // parentheses is left open, since it comes from the failed attempt.
    EXPECT_EQ(line.rfind("audio: no sound device (", 0), 0u) << line;
    EXPECT_TRUE(line.ends_with("); sound is off\n")) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);

    // With the folder back the same call succeeds: the null backend gives way, and success prints
    // nothing.
    std::filesystem::create_directories(WaveDevice::Get().folder);
    std::ostringstream none;
    InstallAudioOutput(AudioSystem::Current(), none);
    EXPECT_EQ(AudioSystem::Current().Null(), nullptr);
    EXPECT_EQ(none.str(), "");
}
