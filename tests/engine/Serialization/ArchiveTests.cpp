/*
 * Checks the binary archive that records are saved in, and with it GUIDs, date-times and captured
 * pictures. ArchiveWriter appends values to a byte string, and ArchiveReader has to take them back
 * in the same order and with the same types. A record is stored as its type name followed by a
 * block of CBOR holding its fields. Most of the archive tests feed the reader damaged or unfitting
 * bytes and expect an ArchiveError in place of a half-read value.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/DateTime.h"
#include "engine/Core/Guid.h"
#include "engine/Core/Log.h"
#include "engine/Files/JsonText.h"
#include "engine/Media/Jpeg.h"
#include "engine/Rendering/RenderBackend.h"
#include "engine/Rendering/ScreenCapture.h"
#include "engine/Serialization/Archive.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {
// The field names given to CAMPER_FIELDS are the keys in the stored payload. NestedItems and
// Weight spell "items" and "weight" out byte by byte, so renaming a field means changing them too.
struct Bag : SaveRecord {
    CAMPER_FIELDS(Bag, SaveRecord, items, weight)
public:
    std::vector<int> items;
    float weight = 0;
};
// Derives from SaveRecord but is not registered, which is what the writer has to refuse.
struct Stray : SaveRecord {};
}  // namespace
// Registration is what lets the reader make a Bag from nothing but the name found in the data.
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
    // A null record is a value of its own: it takes its place in the sequence and is read back as
    // null.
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
    // Writing an unregistered type is a mistake in the calling code, so it is reported as
    // invalid_argument and not as the ArchiveError used for bad data.
    EXPECT_THROW(w.WriteRecord(&stray), std::invalid_argument);
}

TEST(Archive, TruncatedCorruptOrForeignDataIsRefused) {
    ArchiveWriter w;
    w.WriteString("a text that is long enough");
    Bag bag;
    w.WriteRecord(&bag);
    const std::string bytes = w.Bytes();
    // Tries each proper prefix, the empty one included. Short cuts fail in ReadString and longer
    // ones in ReadRecord; the full length is left out because it reads correctly.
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
    // Announces 2^60 bytes with none behind it. The size has to be checked against what is left
    // and refused as an ArchiveError, before memory for it is asked for.
    huge.WriteSize(uint64_t(1) << 60);
    EXPECT_THROW(ArchiveReader(huge.Bytes()).ReadBytes(), ArchiveError);

    ArchiveWriter notABool;
    // A bool is stored as one byte, and 2 is neither false nor true.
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

namespace {
// A record of type Bag whose payload is the given CBOR bytes.
std::string BagWithPayload(std::vector<uint8_t> cbor) {
    // ReadRecord expects a name and then a block of bytes, so writing the two by hand gives it
    // payloads that WriteRecord would not produce.
    ArchiveWriter w;
    w.WriteString("Bag");
    w.WriteBytes(cbor);
    return w.Bytes();
}
// {"items": [[...[0]...]]}: the object and `lists` lists inside it.
std::vector<uint8_t> NestedItems(size_t lists) {
    std::vector<uint8_t> cbor = {0xa1, 0x65, 'i', 't', 'e', 'm', 's'};
    // In CBOR, 0x81 opens a list of one element and needs no closing byte, so repeating it nests
    // the lists: with lists = 2 the tail 81 81 00 is [[0]].
    cbor.insert(cbor.end(), lists, 0x81);
    cbor.push_back(0x00);
    return cbor;
}
// {"weight": <the CBOR number given>}
std::vector<uint8_t> Weight(std::vector<uint8_t> number) {
    std::vector<uint8_t> cbor = {0xa1, 0x66, 'w', 'e', 'i', 'g', 'h', 't'};
    cbor.insert(cbor.end(), number.begin(), number.end());
    return cbor;
}
}  // namespace

TEST(Archive, FilesStartWithTheirKindAndFormatVersion) {
    constexpr FileFormat format{"TEST", 2};
    ArchiveWriter w(format);
    w.Write<int32_t>(5);
    const std::string bytes = w.Bytes();
    // The header is the four letters of the kind and then the version in four bytes, lowest first.
    // The length is given explicitly because a string built from the literal alone would stop at
    // the first zero byte.
    EXPECT_EQ(bytes.substr(0, 8), std::string("TEST\x02\x00\x00\x00", 8));
    ArchiveReader r(bytes, format, "test.bin");
    EXPECT_EQ(r.Version(), 2u);
    EXPECT_EQ(r.Read<int32_t>(), 5);
    EXPECT_TRUE(r.AtEnd());

    // Bytes from before the header read as the first version.
    ArchiveWriter old;
    // Without the kind at the front nothing is skipped, so the first read starts at byte 0 and
    // finds the 6.
    old.Write<int32_t>(6);
    ArchiveReader legacy(old.Bytes(), format, "old.bin");
    EXPECT_EQ(legacy.Version(), kHeaderlessFormatVersion);
    EXPECT_EQ(legacy.Read<int32_t>(), 6);

    try {
        // A newer file gets an exception type of its own that carries the version, so a caller can
        // tell it from a corrupt one.
        ArchiveReader(bytes, FileFormat{"TEST", 1}, "test.bin");
        FAIL();
    } catch (const NewerFormatError& e) {
        EXPECT_EQ(e.version, 2u);
        EXPECT_STREQ(e.what(), "it is of format version 2, and this game reads versions up to 1");
    }
    // All three start with the right kind, but the version is cut off after one byte, or is 0, or
    // is 1. They must not fall back to being read as headerless data.
    for (const std::string& bad : {std::string("TEST\x02", 5), std::string("TEST\x00\x00\x00\x00\x01", 9),
                                   std::string("TEST\x01\x00\x00\x00", 8)})
        EXPECT_THROW(ArchiveReader(bad, format, "bad.bin"), ArchiveError) << bad.size();
    EXPECT_THROW(ArchiveWriter(FileFormat{"TOOLONG", 1}), std::invalid_argument);
}

TEST(Archive, WhatFollowsTheEndAndNumbersThatAreNoNumberAreRefused) {
    ArchiveWriter w;
    w.Write(1.0f);
    w.Write(std::numeric_limits<float>::quiet_NaN());
    w.Write(std::numeric_limits<double>::infinity());
    w.Write(-std::numeric_limits<float>::infinity());
    ArchiveReader r(w.Bytes());
    // A failed ExpectEnd does not move the reader, so the 1.0f is still next. The writer accepts
    // NaN and infinity and it is the reader that refuses them. A refused number is still consumed,
    // which is how the last ExpectEnd can succeed.
    EXPECT_THROW(r.ExpectEnd(), ArchiveError);
    EXPECT_EQ(r.Read<float>(), 1.0f);
    EXPECT_THROW(r.Read<float>(), ArchiveError);
    EXPECT_THROW(r.Read<double>(), ArchiveError);
    EXPECT_THROW(r.Read<float>(), ArchiveError);
    EXPECT_NO_THROW(r.ExpectEnd());
}

TEST(Archive, RecordFieldsAreRefusedPastTheDepthLimitOrWithNumbersNoFloatHolds) {
    LogCapture log;
    // The record's own object is the first level.
    EXPECT_NE(ArchiveReader(BagWithPayload(NestedItems(kPlayerFileDepth - 1))).ReadRecord(), nullptr);
    // The limit is 64 levels, so 63 lists inside the record's object still pass and 64 lists,
    // which make 65 levels, are the first to fail. The very deep inputs are there because a parser
    // that recursed once per level could run out of stack before it reported anything.
    for (size_t lists : {size_t(kPlayerFileDepth), size_t(5000), size_t(1000000)}) {
        try {
            ArchiveReader(BagWithPayload(NestedItems(lists))).ReadRecord();
            ADD_FAILURE() << lists;
        } catch (const ArchiveError& e) {
            EXPECT_STREQ(e.what(), "the Bag record is corrupt: its fields nest deeper than 64 levels");
        }
    }
    // 1e300 is an ordinary double but lies far above the largest float, about 3.4e38, so it cannot
    // be stored in weight and is refused like the others.
    const std::vector<std::vector<uint8_t>> numbers = {
        {0xf9, 0x7e, 0x00},                                      // NaN
        {0xf9, 0x7c, 0x00},                                      // infinity
        {0xfa, 0xff, 0x80, 0x00, 0x00},                          // minus infinity
        {0xfb, 0x7e, 0x37, 0xe4, 0x3c, 0x88, 0x00, 0x75, 0x9c},  // 1e300
    };
    for (const auto& number : numbers)
        EXPECT_THROW(ArchiveReader(BagWithPayload(Weight(number))).ReadRecord(), ArchiveError) << int(number[1]);
    // Uses the same CBOR number type as the minus infinity above, so what decides is the value and
    // not the encoding.
    auto fine = ArchiveReader(BagWithPayload(Weight({0xfa, 0x3f, 0xc0, 0x00, 0x00}))).ReadRecord();
    ASSERT_NE(dynamic_cast<Bag*>(fine.get()), nullptr);
    EXPECT_EQ(static_cast<Bag*>(fine.get())->weight, 1.5f);
    // Bytes after the record's fields are not fields.
    std::vector<uint8_t> trailing = Weight({0x01});
    trailing.push_back(0x00);
    EXPECT_THROW(ArchiveReader(BagWithPayload(trailing)).ReadRecord(), ArchiveError);
}

TEST(Identity, GuidsAreRandomNonEmptyAndPrintable) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        Guid g = Guid::NewGuid();
        EXPECT_FALSE(g.IsEmpty());
        EXPECT_EQ(g.ToString().size(), 36u);
        // After eight digits, a hyphen, four digits and a hyphen, index 14 is the version digit,
        // and 4 marks a random GUID.
        EXPECT_EQ(g.ToString()[14], '4');
        seen.insert(g.ToString());
    }
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_TRUE(Guid::Empty().IsEmpty());
}

TEST(Identity, DateTimesUseTicksFromYearOneWithTheKindOnTop) {
    DateTime epoch = DateTime::FromParts(1970, 1, 1, 0, 0, 0, DateTime::Kind::Utc);
    // A tick is 100 ns, counted from the start of year 1, which puts the Unix epoch at this value.
    EXPECT_EQ(epoch.Ticks(), 621355968000000000LL);
    // The kind sits in the top two bits of the raw value, above the ticks, and Utc is 1 there.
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
    // Without a back end there is nothing to capture from, so this has to come before one is
    // attached.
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
    // Compares the first channel of the middle pixel: row 90, column 160, three bytes per pixel,
    // so index (28800 + 160) * 3 = 86880. JPEG is lossy, hence the tolerance of 8.
    EXPECT_NEAR(back->pixels[(90 * 320 + 160) * 3], frame.pixels[(90 * 320 + 160) * 3], 8);

    std::vector<uint8_t> broken(jpeg.begin(), jpeg.begin() + 20);
    EXPECT_FALSE(Jpeg::Decode(broken));
    EXPECT_TRUE(Jpeg::Encode(Image{}).empty());
    // The cut-off picture and the empty one each give an empty result, and at least two errors are
    // logged for them.
    EXPECT_GE(log.Count(LogLevel::Error), 2);
    runtime->SetRenderBackend(nullptr);
}

CAMPER_DEFINE_FIELDS(Bag)
