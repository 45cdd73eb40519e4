#include <gtest/gtest.h>

#include <set>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/DateTime.h"
#include "engine/Core/Guid.h"
#include "engine/Media/Jpeg.h"
#include "engine/Rendering/RenderBackend.h"
#include "engine/Rendering/ScreenCapture.h"
#include "engine/Serialization/Archive.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {
struct Bag : SaveRecord {
    CAMPER_FIELDS(Bag, SaveRecord, items, weight)
public:
    std::vector<int> items;
    float weight = 0;
};
struct Stray : SaveRecord {};
}  // namespace
CAMPER_REGISTER_TYPE(Bag)

TEST(Archive, RoundTripsValuesAndRegisteredRecords) {
    ArchiveWriter w;
    w.Write<int32_t>(-7);
    w.Write(2.5f);
    w.Write<uint8_t>(200);
    w.WriteString("Save3");
    w.WriteBytes(std::vector<uint8_t>{1, 2, 3});
    Bag bag;
    bag.items = {4, 5};
    bag.weight = 1.5f;
    w.WriteRecord(&bag);
    w.WriteRecord(nullptr);
    ArchiveReader r(w.Bytes());
    EXPECT_EQ(r.Read<int32_t>(), -7);
    EXPECT_EQ(r.Read<float>(), 2.5f);
    EXPECT_EQ(r.Read<uint8_t>(), 200);
    EXPECT_EQ(r.ReadString(), "Save3");
    EXPECT_EQ(r.ReadBytes(), (std::vector<uint8_t>{1, 2, 3}));
    std::unique_ptr<SaveRecord> read = r.ReadRecord();
    auto* again = dynamic_cast<Bag*>(read.get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->items, (std::vector<int>{4, 5}));
    EXPECT_EQ(again->weight, 1.5f);
    EXPECT_EQ(r.ReadRecord(), nullptr);
    EXPECT_TRUE(r.AtEnd());

    Stray stray;
    EXPECT_THROW(w.WriteRecord(&stray), std::invalid_argument);
}

TEST(Archive, TruncatedCorruptOrForeignDataIsRefused) {
    ArchiveWriter w;
    w.WriteString("a text that is long enough");
    Bag bag;
    w.WriteRecord(&bag);
    const std::string bytes = w.Bytes();
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        EXPECT_THROW(
            {
                ArchiveReader r(bytes.substr(0, cut));
                r.ReadString();
                r.ReadRecord();
            },
            ArchiveError)
            << cut;
    }
    ArchiveWriter huge;
    huge.WriteSize(uint64_t(1) << 60);
    EXPECT_THROW(ArchiveReader(huge.Bytes()).ReadBytes(), ArchiveError);

    ArchiveWriter notABool;
    notABool.Write<uint8_t>(2);
    EXPECT_THROW(ArchiveReader(notABool.Bytes()).Read<bool>(), ArchiveError);

    ArchiveWriter foreign;
    foreign.WriteString("Launcher");
    foreign.WriteBytes(std::vector<uint8_t>{0xa0});
    try {
        ArchiveReader(foreign.Bytes()).ReadRecord();
        FAIL();
    } catch (const ArchiveError& e) {
        EXPECT_STREQ(e.what(), "the data names the record type 'Launcher', which is not a saved record type");
    }
}

TEST(Identity, GuidsAreRandomNonEmptyAndPrintable) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        Guid g = Guid::NewGuid();
        EXPECT_FALSE(g.IsEmpty());
        EXPECT_EQ(g.ToString().size(), 36u);
        EXPECT_EQ(g.ToString()[14], '4');
        seen.insert(g.ToString());
    }
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_TRUE(Guid::Empty().IsEmpty());
}

TEST(Identity, DateTimesUseTicksFromYearOneWithTheKindOnTop) {
    DateTime epoch = DateTime::FromParts(1970, 1, 1, 0, 0, 0, DateTime::Kind::Utc);
    EXPECT_EQ(epoch.Ticks(), 621355968000000000LL);
    EXPECT_EQ(epoch.Raw() >> 62, 1u);
    DateTime t = DateTime::FromParts(2026, 12, 27, 13, 5, 9, DateTime::Kind::Local);
    EXPECT_EQ(t.ToString(), "2026-12-27 13:05:09");
    EXPECT_EQ(DateTime::FromRaw(t.Raw()), t);
    EXPECT_EQ(DateTime::FromParts(2024, 2, 29, 0, 0, 0, DateTime::Kind::Local).Day(), 29);
    EXPECT_EQ(DateTime::Now().GetKind(), DateTime::Kind::Local);
    EXPECT_GE(DateTime::Now().Year(), 2024);
}

class Pictures : public testing_support::EngineTest {};

TEST_F(Pictures, TheNullRendererCapturesAFrameThatJpegRoundTrips) {
    EXPECT_TRUE(ScreenCapture::CaptureFrame().Empty());
    NullRenderBackend renderer;
    runtime->SetRenderBackend(&renderer);
    Image frame = ScreenCapture::CaptureFrame();
    EXPECT_EQ(frame.width, 320);
    EXPECT_EQ(frame.height, 180);
    ASSERT_TRUE(frame.Valid());
    std::vector<uint8_t> jpeg = Jpeg::Encode(frame);
    ASSERT_FALSE(jpeg.empty());
    std::optional<Image> back = Jpeg::Decode(jpeg);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 320);
    EXPECT_EQ(back->height, 180);
    EXPECT_NEAR(back->pixels[(90 * 320 + 160) * 3], frame.pixels[(90 * 320 + 160) * 3], 8);

    std::vector<uint8_t> broken(jpeg.begin(), jpeg.begin() + 20);
    EXPECT_FALSE(Jpeg::Decode(broken));
    EXPECT_TRUE(Jpeg::Encode(Image{}).empty());
    EXPECT_GE(log.Count(LogLevel::Error), 2);
    runtime->SetRenderBackend(nullptr);
}

CAMPER_DEFINE_FIELDS(Bag)
