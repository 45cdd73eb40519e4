/*
 * Checks the audio descriptions, from a plain clip with a volume to jittered, delayed and shared
 * asset forms, and the helpers that hand them to a player. A recording player stands in for real
 * sound: it turns each request into a line of text, so a test can compare clip, body point, delay,
 * volume and pitch at once. The first fixture builds clips in memory, the second loads a
 * description from content files, where a cooldown between plays also counts.
 */
#include <gmock/gmock.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "engine/Math/Random.h"
#include "foundation/Audio/AudioDataExtensions.h"
#include "tests/support/ContentFolder.h"

using namespace engine;
using testing::ElementsAre;
using testing_support::EngineTest;

namespace {

// Remembers every request as one line: what, where, how loud, how high, when.
class RecordingPlayer final : public IAudioPlayer {
public:
    // The body point is written as its number, so "at 8" in the expected lines is the point used
    // when the caller names none. A null clip is written as "none" rather than read.
    void Play(AudioClip* clip, BodyPoint point, float volume, float pitch) override {
        lines.push_back(fmt::format("play {} at {} v{:.2f} p{:.2f}", clip ? clip->Name() : "none",
                                    static_cast<int>(point), volume, pitch));
    }
    void PlayDelayed(AudioClip* clip, BodyPoint point, float delay, float volume, float pitch) override {
        lines.push_back(fmt::format("delayed {} at {} d{:.2f} v{:.2f} p{:.2f}", clip ? clip->Name() : "none",
                                    static_cast<int>(point), delay, volume, pitch));
    }
    // Loops are not recorded: starting one gives -1, and stopping one sets the caller's id to -1.
    int StartLoop(AudioClip*, BodyPoint, float, float, float) override { return -1; }
    bool IsLoopPlaying(int) const override { return false; }
    void StopLoop(int& loopId) override { loopId = -1; }

    std::vector<std::string> lines;
};

}  // namespace

// Holds three one-second clips named A, B and C, and the player that records what is asked of it.
class AudioDataTest : public EngineTest {
protected:
    void SetUp() override {
        for (const char* name : {"A", "B", "C"}) clips.push_back(AudioClip::Create(name, 1.0f));
    }
    // Gives the first `count` clips, so 1 means just A. There are three clips and no range check,
    // so `count` must not exceed 3.
    std::vector<Ref<AudioClip>> Takes(size_t count) const {
        std::vector<Ref<AudioClip>> takes;
        for (size_t i = 0; i < count; ++i) takes.emplace_back(clips[i].get());
        return takes;
    }

    // Owns the clips; the takes and descriptions in the tests only point at them, so they must not
    // outlive the fixture.
    std::vector<std::unique_ptr<AudioClip>> clips;
    RecordingPlayer player;
};

TEST_F(AudioDataTest, DescriptionsArePlayableWhenAudibleAndGivenAClip) {
    struct Case {
        const char* what;
        // True when the case came out as expected. Cases that must not be playable are negated in
        // the table, so one EXPECT_TRUE serves them all.
        bool playable;
    };
    // A volume of 0.01 already counts as inaudible, even with a clip.
    SimpleAudioData quiet{0.01f, clips[0].get()};
    DelayedAudioData noTakes;
    const Case cases[] = {
        {"simple default", SimpleAudioData::Default.IsPlayable()},
        {"simple at 0.01", !quiet.IsPlayable()},
        {"delayed simple default", DelayedSimpleAudioData::Default.IsPlayable()},
        {"audio data without takes", !AudioData::Default.IsPlayable()},
        {"audio data with a take", AudioData(Takes(1), 0.5f, 0.0f).IsPlayable()},
        {"audio data at 0.01", !AudioData(Takes(1), 0.01f, 0.0f).IsPlayable()},
        {"delayed audio data without takes", !noTakes.IsPlayable()},
        {"advanced without takes", !AdvancedAudioData::Default.IsPlayable()},
        {"advanced with takes", AdvancedAudioData(Takes(2), 1.0f, 0.1f, 1.0f, 0.05f).IsPlayable()},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.playable) << c.what;
}

TEST_F(AudioDataTest, JitteredReadsStayWithinTheirRangeAndDrawAnew) {
    // Jitter goes both ways from the base: volume 0.5 with 0.1 gives 0.4 to 0.6, and pitch 1.0
    // with 0.05 gives 0.95 to 1.05.
    const AdvancedAudioData data(Takes(3), 0.5f, 0.1f, 1.0f, 0.05f);
    std::vector<float> volumes;
    for (int i = 0; i < 200; ++i) {
        const float volume = data.Volume();
        const float pitch = data.Pitch();
        EXPECT_GE(volume, 0.4f);
        EXPECT_LE(volume, 0.6f);
        EXPECT_GE(pitch, 0.95f);
        EXPECT_LE(pitch, 1.05f);
        EXPECT_NE(data.Clip(), nullptr);
        volumes.push_back(volume);
    }
    // Guards against a jitter drawn once and then kept, which would pass the range checks above.
    EXPECT_NE(volumes.front(), volumes.back());
    EXPECT_EQ(AudioData::Default.Clip(), nullptr);
}

TEST_F(AudioDataTest, ExtensionsPassClipVolumePitchAndDelayAsTheirTableSays) {
    const SimpleAudioData simple{0.5f, clips[0].get()};
    const DelayedSimpleAudioData delayed{0.5f, 0.4f, clips[1].get()};
    // One take and no jitter leave nothing to chance, so the recorded lines can be compared
    // exactly.
    const AudioData steady(Takes(1), 0.8f, 0.0f);
    const AdvancedAudioData advanced(Takes(1), 0.8f, 0.0f, 1.5f, 0.0f);
    AudioDataExtensions::Play(player, simple);
    // The number is a factor on the description's own volume: 0.5 * 0.5 is recorded as v0.25.
    AudioDataExtensions::Play(player, simple, 0.5f, BodyPoint::Feet);
    AudioDataExtensions::Play(player, steady, BodyPoint::Torso);
    AudioDataExtensions::Play(player, steady, 0.5f);
    AudioDataExtensions::Play(player, advanced);
    AudioDataExtensions::Play(player, advanced, 0.5f, BodyPoint::Head);
    AudioDataExtensions::PlayDelayed(player, delayed);
    // For a single description the number scales volume and not time: 0.5 * 2.0 gives v1.00 while
    // the delay stays 0.40.
    AudioDataExtensions::PlayDelayed(player, delayed, 2.0f, BodyPoint::Legs);
    EXPECT_THAT(player.lines,
                ElementsAre("play A at 8 v0.50 p1.00", "play A at 2 v0.25 p1.00", "play A at 1 v0.80 p1.00",
                            "play A at 8 v0.40 p1.00", "play A at 8 v0.80 p1.50", "play A at 0 v0.40 p1.50",
                            "delayed B at 8 d0.40 v0.50 p1.00", "delayed B at 4 d0.40 v1.00 p1.00"));
}

TEST_F(AudioDataTest, DelayedListsPlayInOrderWithTheirDelaysDividedBySpeed) {
    const std::vector<DelayedSimpleAudioData> simple{{1.0f, 0.0f, clips[0].get()},
                                                     {0.5f, 0.6f, clips[1].get()}};
    // For a list the number is a speed that divides the delays: 0.6 / 2.0 gives d0.30, and the
    // volumes stay as they are.
    AudioDataExtensions::PlayDelayed(player, simple, 2.0f);
    // With null clips there is no take to pick, yet the request still reaches the player, with
    // "none" as its clip.
    nlohmann::json json = {{"_volume", 0.9}, {"_volumeJitter", 0}, {"_delay", 0.3}, {"_clips", nullptr}};
    ReadContext context;
    DelayedAudioData take;
    take.ReadFields(json, context);
    // Half speed doubles the delay, 0.3 / 0.5 = 0.6, for both entries alike: delays count from the
    // call and do not add up along the list.
    AudioDataExtensions::PlayDelayed(player, std::vector<DelayedAudioData>{take, take}, 0.5f,
                                     BodyPoint::Torso);
    // Without a list, 0.5 is a volume factor again: 0.9 * 0.5 = 0.45, with the delay still 0.30.
    AudioDataExtensions::PlayDelayed(player, take, 0.5f);
    EXPECT_THAT(player.lines,
                ElementsAre("delayed A at 8 d0.00 v1.00 p1.00", "delayed B at 8 d0.30 v0.50 p1.00",
                            "delayed none at 1 d0.60 v0.90 p1.00", "delayed none at 1 d0.60 v0.90 p1.00",
                            "delayed none at 8 d0.30 v0.45 p1.00"));
    // NaN has its own case because it compares false with everything, so a plain `speed <= 0`
    // check would let it through.
    for (const float speed : {0.0f, -1.0f, NAN})
        EXPECT_THROW(AudioDataExtensions::PlayDelayed(player, simple, speed), std::invalid_argument) << speed;
}

// ---------------------------------------------------------------- the shared asset

class AudioDataSOTest : public ContentFolderTest {
protected:
    // Writes three clips and a description that names them, then loads it. Both jitters are 0, so
    // the volume is exactly 0.7 outside the cooldown. If loading fails, the assertion keeps the
    // test body from running with a null `door`.
    void SetUp() override {
        for (const char* name : {"One", "Two", "Three"})
            content.Resource(std::string("Clips/") + name, R"({"$type": "AudioClip", "_length": 0.5})");
        content.Resource("Door",
                         R"({"$type": "AudioDataSO", "_volume": 0.7, "_volumeJitter": 0, "_pitchJitter": 0,
                                     "_clips": ["Clips/One", "Clips/Two", "Clips/Three"]})");
        door = Resources::Load<AudioDataSO>("Door");
        ASSERT_NE(door, nullptr);
    }

    AudioDataSO* door = nullptr;
    RecordingPlayer player;
};

TEST_F(AudioDataSOTest, PlaySafeTwiceWithinTheCooldownPlaysOnce) {
    AudioDataExtensions::PlaySafe(player, door, BodyPoint::Torso);
    // Five steps make 0.1 s, still within the cooldown. The three further steps below bring it to
    // 0.16 s, which is past it.
    Step(5, 0.02f);
    AudioDataExtensions::PlaySafe(player, door);
    EXPECT_EQ(player.lines.size(), 1u);
    EXPECT_FALSE(door->IsPlayable());
    EXPECT_FLOAT_EQ(door->Volume(), 0.0f) << "a read during the cooldown is silent";
    Step(3, 0.02f);
    AudioDataExtensions::PlaySafe(player, door);
    ASSERT_EQ(player.lines.size(), 2u);
    // Only the end of the line is compared, because any of the three clips may have been picked.
    EXPECT_THAT(player.lines[1], testing::EndsWith("at 8 v0.70 p1.00"));
    // A null asset is skipped without a request.
    AudioDataExtensions::PlaySafe(player, nullptr);
    EXPECT_EQ(player.lines.size(), 2u);
}

TEST_F(AudioDataSOTest, ItNeverPicksTheSameTakeTwiceInARow) {
    // The first pick has nothing to differ from, so it only sets the start. Free picks among three
    // takes would repeat about one time in three, so 100 rounds would show it.
    AudioClip* last = door->Clip();
    for (int i = 0; i < 100; ++i) {
        AudioClip* next = door->Clip();
        ASSERT_NE(next, last);
        last = next;
    }
}
