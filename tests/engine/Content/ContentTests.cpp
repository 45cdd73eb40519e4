/*
 * Tests how JSON files become assets, object trees and keyed loads. A test writes files into a
 * temporary content folder, loads them through Resources, Template or AssetCatalog, and compares
 * both the objects and the log. One rule runs through it: a fault is logged with the name of its
 * file and costs no more than the part it is in, so a bad field keeps its default while its
 * neighbours load. Files prepared as broken are run through each reader, and a valid one follows
 * to show that not everything is refused. Other tests cover copying templates and live objects,
 * writing them back, and designer events.
 */
#include <gmock/gmock.h>

#include "engine/Content/AssetCatalog.h"
#include "engine/Content/DataAsset.h"
#include "engine/Content/DesignerEvent.h"
#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/Template.h"
#include "engine/Content/TreeBuilder.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Runtime.h"
#include "tests/support/BadFiles.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::BadFile;
using testing_support::BadReaderFiles;
using testing_support::EngineTest;
using testing_support::NestedJson;
using testing_support::RefusedNaming;
using testing_support::ValidFixture;

// ---- types the content below names ----

struct SoundClip : DataAsset {
    // The names listed are the JSON keys of the fields. This needs a matching
    // CAMPER_DEFINE_FIELDS, which stands at the end of the file.
    CAMPER_FIELDS(SoundClip, DataAsset, length, volumes)
public:
    float length = 1.0f;
    std::vector<float> volumes;
};
// Makes the type known by name, so that "$type": "SoundClip" in a file can create one.
CAMPER_REGISTER_TYPE(SoundClip)

struct Loot : DataAsset {
    CAMPER_FIELDS(Loot, DataAsset, label, count, colour, pivot, sound, sounds, partner)
public:
    std::string label = "none";
    int count = 3;
    Color colour = Color::White;
    glm::vec3 pivot{0, 1, 0};
    // In a file this is the path of the other asset, such as "Audio/Step"; the loaded object
    // refers to that asset and does not copy it.
    Ref<SoundClip> sound;
    std::vector<Ref<SoundClip>> sounds;
    // Refers to its own type, which lets the tests build an asset that names itself and a ring of
    // thousands.
    Ref<Loot> partner;
};
CAMPER_REGISTER_TYPE(Loot)

struct Glow : Behaviour {
    CAMPER_FIELDS(Glow, Behaviour, intensity)
public:
    // Differs from the 2.5 in the lamp template, so a bulb whose fields were not yet read can be
    // told from a finished one.
    float intensity = 1.0f;
};
CAMPER_REGISTER_TYPE(Glow)

// Checks in OnCreate that the whole copy, references included, already exists.
struct Lamp : Behaviour {
    CAMPER_FIELDS(Lamp, Behaviour, bulb, bulbObject, loot, spare)
public:
    Ref<Glow> bulb;
    Ref<SceneObject> bulbObject;
    Ref<Loot> loot;
    // Points outside the copied tree in the tests, where bulb points inside it.
    Ref<Glow> spare;
    // Not in the field list: it records what OnCreate saw on this very object and is not something
    // a file sets.
    bool sawBulbOnCreate = false;

protected:
    // True only if the reference was already resolved and the bulb's own fields were already
    // filled in.
    void OnCreate() override { sawBulbOnCreate = bulb && bulb->intensity == 2.5f; }
};
CAMPER_REGISTER_TYPE(Lamp)

struct Unregistered : Behaviour {};

// One field of each kind of value a file gives numbers for.
struct Gauge : DataAsset {
    CAMPER_FIELDS(Gauge, DataAsset, level, precise, count, big, on, offset, cell, turn, tint, curve)
public:
    float level = 0.5f;
    double precise = 0.25;
    int count = 3;
    int64_t big = 4;
    bool on = true;
    glm::vec3 offset{1, 2, 3};
    glm::ivec2 cell{1, 1};
    glm::quat turn{1, 0, 0, 0};
    Color tint = Color::White;
    // One key by default, so a refused curve shows as a length of 1.
    AnimationCurve curve{Keyframe(0, 1)};
};
CAMPER_REGISTER_TYPE(Gauge)

class Content : public EngineTest {
protected:
    // The file name a bad file is written under, from its fixture name ("random.bin": "Bad/random").
    static std::string PathFor(const BadFile& bad) {
        // The extension goes because Resource adds ".json" itself, and the tests then look for
        // path + ".json" in the log.
        return "Bad/" + std::filesystem::path(bad.name).stem().string();
    }

    ContentFolder content;
};

TEST_F(Content, AssetsLoadTypedWithDefaultsAndAreCached) {
    content.Resource("Audio/Step", R"({"$type": "SoundClip", "length": 0.25, "volumes": [0.5, 1]})");
    content.Resource("Loot/Crate", R"({"$type": "Loot", "label": "crate", "colour": [1, 0, 0],
                                       "sound": "Audio/Step", "sounds": ["Audio/Step", null],
                                       "partner": "Loot/Crate"})");
    Loot* crate = Resources::Load<Loot>("Loot/Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->label, "crate");
    // Left out of the file on purpose, as is pivot below.
    EXPECT_EQ(crate->count, 3);  // not in the file: the code's default
    // Three numbers are enough for a colour; alpha then becomes 1.
    EXPECT_EQ(crate->colour, Color(1, 0, 0, 1));
    EXPECT_EQ(crate->pivot, glm::vec3(0, 1, 0));
    ASSERT_TRUE(crate->sound);
    EXPECT_FLOAT_EQ(crate->sound->length, 0.25f);
    EXPECT_EQ(crate->sound->volumes, (std::vector<float>{0.5f, 1.0f}));
    // A null in a list keeps its place as an empty reference, so the positions of the others do
    // not shift.
    ASSERT_EQ(crate->sounds.size(), 2u);
    EXPECT_FALSE(crate->sounds[1]);
    EXPECT_EQ(crate->partner.Get(), crate);  // an asset may name itself
    EXPECT_EQ(crate->Name(), "Crate");
    EXPECT_EQ(crate->ResourcePath(), "Loot/Crate");

    // A leading slash and the extension are trimmed before the lookup, so this finds the cached
    // object and does not load a second one.
    EXPECT_EQ(Resources::Load<Loot>("/Loot/Crate.json"), crate);
    // The asset exists but has another type: the caller gets null, and the log says why.
    EXPECT_EQ(Resources::Load<SoundClip>("Loot/Crate"), nullptr);
    EXPECT_TRUE(log.Contains("Loot/Crate: is not a SoundClip", LogLevel::Error));
    EXPECT_EQ(Resources::Load<Loot>("../outside"), nullptr);
    // The one error is the wrong type. A path that leads outside the folder gives null without
    // adding another.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(ResourcePaths, DesignersSpellingsMeetInOnePathAndNothingLeavesTheFolder) {
    // Backslashes turn into slashes, outer spaces and empty or "." parts vanish, and a final
    // ".json" is dropped unless it is the whole name. A ".." gives the empty path even where it
    // would stay inside, as in "Loot/../x".
    struct Case {
        const char* path;
        const char* normal;
    };
    for (const Case& c :
         {Case{"Loot/Crate", "Loot/Crate"}, Case{"Loot\\Crate.json", "Loot/Crate"},
          Case{" /Loot//./Crate/ ", "Loot/Crate"}, Case{"\\Loot\\Crate", "Loot/Crate"},
          Case{".json", ".json"}, Case{"", ""}, Case{"./", ""}, Case{"Loot/../x", ""}, Case{"..\\x", ""}})
        EXPECT_EQ(Resources::NormalizePath(c.path), c.normal) << c.path;
}

TEST_F(Content, LoadAllIsSortedTypedAndIncludesManualResources) {
    content.Resource("Loot/b", R"({"$type": "Loot", "label": "b"})");
    content.Resource("Loot/a", R"({"$type": "Loot", "label": "a"})");
    content.Resource("Loot/Sub/c", R"({"$type": "Loot", "label": "c"})");
    content.Resource("Loot/clip", R"({"$type": "SoundClip"})");
    auto manual = DataAsset::CreateInstance<Loot>();
    manual->label = "m";
    // Resources takes ownership, and from here the object is found by path like one from a file,
    // although no file exists.
    Resources::AddManual("Loot/m", std::move(manual));

    std::vector<std::string> labels;
    for (Loot* l : Resources::LoadAll<Loot>("Loot")) labels.push_back(l->label);
    EXPECT_EQ(labels, (std::vector<std::string>{"c", "a", "b", "m"}));  // by path: Sub/c sorts first
    // The clip lies in the same folder as the loot; the type asked for decides which of them a
    // call returns.
    EXPECT_EQ(Resources::LoadAll<SoundClip>("Loot").size(), 1u);
    EXPECT_TRUE(Resources::LoadAll<Loot>("Nothing").empty());
    EXPECT_TRUE(Resources::LoadAll<Loot>("..").empty());  // outside the resources: nothing, not everything
    // The empty path means the whole resources folder: a, b, Sub/c and the manual m.
    EXPECT_EQ(Resources::LoadAll<Loot>("").size(), 4u);
}

TEST_F(Content, BadContentIsReportedWithItsFileAndNeverStopsTheLoad) {
    content.Resource("Bad/Malformed", R"({"$type": "Loot", "label": )");
    content.Resource("Bad/UnknownType", R"({"$type": "Spaceship"})");
    content.Resource("Bad/NoType", R"({"label": "x"})");
    // Too large for an int. Like the fraction in the next file, it must be refused and not cut
    // down to something that fits.
    content.Resource("Bad/Huge", R"({"$type": "Loot", "count": 1e20})");
    content.Resource("Bad/Fraction", R"({"$type": "Loot", "count": 2.5})");
    content.Resource("Bad/Fields", R"({"$type": "Loot", "label": 12, "count": 7, "colour": "red",
                                       "sound": "Audio/Missing", "partner": {"object": "x"}})");
    EXPECT_EQ(Resources::Load<Loot>("Bad/Malformed"), nullptr);
    EXPECT_TRUE(log.Contains("Bad/Malformed.json' cannot be used: it is not valid JSON"));
    EXPECT_EQ(Resources::Load<Loot>("Bad/UnknownType"), nullptr);
    EXPECT_TRUE(log.Contains("Bad/UnknownType.json: unknown asset type 'Spaceship'"));
    EXPECT_EQ(Resources::Load<Loot>("Bad/NoType"), nullptr);
    EXPECT_TRUE(log.Contains("Bad/NoType.json: has no \"$type\""));

    Loot* loot = Resources::Load<Loot>("Bad/Fields");
    // An asset with bad fields is still usable: count is 7 as the file says, while its refused
    // neighbours keep their defaults.
    ASSERT_NE(loot, nullptr);
    EXPECT_EQ(loot->label, "none");
    EXPECT_EQ(loot->count, 7);
    EXPECT_EQ(loot->colour, Color::White);
    EXPECT_FALSE(loot->sound);
    EXPECT_FALSE(loot->partner);
    EXPECT_TRUE(log.Contains("Bad/Fields.json: field 'label' keeps its default"));
    EXPECT_TRUE(log.Contains("Bad/Fields.json: refers to the missing asset 'Audio/Missing'"));
    // An object reference is a path within a template's tree, and a plain asset has no such tree.
    EXPECT_TRUE(log.Contains("Bad/Fields.json: the object reference 'x' has no tree to look in"));
    // Three files that gave no asset, and four faults within Fields: label, colour, the missing
    // sound and the object reference. Huge and Fraction are loaded afterwards and so are not
    // counted here.
    EXPECT_EQ(log.Count(LogLevel::Error), 3 + 4);  // one line per problem
    EXPECT_EQ(Resources::Load<Loot>("Bad/Huge")->count, 3);
    EXPECT_EQ(Resources::Load<Loot>("Bad/Fraction")->count, 3);
    EXPECT_TRUE(log.Contains("Bad/Huge.json: field 'count' keeps its default: expected a whole number"));
}

// Each case spoils one field and then checks the whole asset, so damage to a neighbouring field
// would show as well.
TEST_F(Content, FieldsRefuseValuesTheirTypeCannotHoldAndKeepTheirDefault) {
    struct Case {
        const char* fields;
        const char* field;
    };
    // The numbers sit just past an edge: 1e39 is above the largest float, -2147483649 is one below
    // the smallest int, and 9223372036854775808 is one above the largest int64_t. 4294967299 is
    // 2^32 + 3 and would wrap to 3, which is also count's default, so there the log line is what
    // proves the refusal. A rotation of four zeros has no direction to normalize.
    const Case refused[] = {
        {R"("level": 1e39)", "level"},        {R"("level": -1e39)", "level"},
        {R"("level": "high")", "level"},      {R"("level": true)", "level"},
        {R"("precise": [0.5])", "precise"},   {R"("count": 2e19)", "count"},
        {R"("count": 4294967299)", "count"},  {R"("count": -2147483649)", "count"},
        {R"("count": 1.5)", "count"},         {R"("big": 9223372036854775808)", "big"},
        {R"("on": 1)", "on"},                 {R"("offset": [0, 1e39, 0])", "offset"},
        {R"("offset": [0, "up", 0])", "offset"}, {R"("offset": [0, 1])", "offset"},
        {R"("cell": [1, 2e19])", "cell"},     {R"("turn": [0, 0, 0, 0])", "turn"},
        {R"("turn": [1e39, 0, 0])", "turn"},  {R"("turn": [0, 0, 0, -1e39])", "turn"},
        {R"("tint": [1, 1e39, 1])", "tint"},  {R"("tint": [1, 1, "red"])", "tint"},
        {R"("curve": [[0, 1], [1e39, 2]])", "curve"}, {R"("curve": [[0, 1, 0, "flat"]])", "curve"},
    };
    int n = 0;
    for (const Case& c : refused) {
        SCOPED_TRACE(c.fields);
        // A new path for each case, because a path loaded once is answered from the cache.
        const std::string path = "Gauges/" + std::to_string(n++);
        content.Resource(path, std::string(R"({"$type": "Gauge", )") + c.fields + "}");
        // Cleared after writing and before loading, so the count of one error belongs to this case
        // alone.
        log.Clear();
        Gauge* gauge = Resources::Load<Gauge>(path);
        ASSERT_NE(gauge, nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(fmt::format("Resources/{}.json: field '{}' keeps its default", path, c.field)));
        // Built by the type's own initializers, so the comparison follows if a default is changed.
        const Gauge defaults;
        EXPECT_EQ(gauge->level, defaults.level);
        EXPECT_EQ(gauge->precise, defaults.precise);
        EXPECT_EQ(gauge->count, defaults.count);
        EXPECT_EQ(gauge->big, defaults.big);
        EXPECT_EQ(gauge->on, defaults.on);
        EXPECT_EQ(gauge->offset, defaults.offset);
        EXPECT_EQ(gauge->cell, defaults.cell);
        EXPECT_EQ(gauge->turn, defaults.turn);
        EXPECT_EQ(gauge->tint, defaults.tint);
        EXPECT_EQ(gauge->curve.Length(), 1);
    }

    // The edges of what fits are taken: the largest float, a whole number as a real, a rotation
    // of any length, keys in any order.
    content.Resource("Gauges/Edges", R"({"$type": "Gauge", "level": -3.4028234e38, "precise": 1e300, "count": -2147483648,
        "big": -9223372036854775808, "offset": [0, 7, 1e-40], "turn": [0, 0, 0, 1e38],
        "curve": [[2, 20], [1, 10], [0, 0], [1, 11]]})");
    log.Clear();
    Gauge* edges = Resources::Load<Gauge>("Gauges/Edges");
    EXPECT_TRUE(log.Entries().empty());
    // The decimal number in the file rounds to the lowest float, so the limit itself is accepted.
    EXPECT_EQ(edges->level, -std::numeric_limits<float>::max());
    EXPECT_EQ(edges->precise, 1e300);
    EXPECT_EQ(edges->count, std::numeric_limits<int>::min());
    EXPECT_EQ(edges->big, std::numeric_limits<int64_t>::min());
    // Shows that the offset was taken as a whole, although its third number, 1e-40, is smaller
    // than a normal float can hold.
    EXPECT_EQ(edges->offset.y, 7.0f);
    // The file gives x, y, z, w, while glm's constructor takes w first. The length of 1e38 must be
    // scaled to 1 with care, since its square is beyond a float.
    EXPECT_EQ(edges->turn, glm::quat(1, 0, 0, 0));
    ASSERT_EQ(edges->curve.Length(), 3);  // the second key at time 1 is dropped, as AddKey drops it
    // The keys stand in the file from late to early. They are sorted by time, and of the two at
    // time 1 the first one listed stays.
    EXPECT_EQ(edges->curve.Evaluate(1), 10.0f);

    // Values made in code may hold what no file can.
    log.Clear();
    Gauge inMemory;
    // JSON text has no way to write NaN or infinity, but a value built in memory can hold them,
    // and they are refused like numbers out of range. The second argument takes the place of the
    // file name in the messages.
    inMemory.LoadFromJson({{"level", std::numeric_limits<double>::quiet_NaN()},
                           {"precise", std::numeric_limits<double>::infinity()}}, "(made in code)");
    EXPECT_EQ(inMemory.level, 0.5f);
    EXPECT_EQ(inMemory.precise, 0.25);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("(made in code): field 'level' keeps its default"));
}

// The log must stay readable whatever a file holds, so a message quotes deep or long values in
// shortened form.
TEST_F(Content, ARefusedFieldShowsOnlyTheStartOfItsValue) {
    content.Resource("Gauges/Deep", R"({"$type": "Gauge", "level": )" + NestedJson(250) + "}");
    content.Resource("Gauges/Long", R"({"$type": "Gauge", "level": ")" + std::string(100000, 'x') + R"("})");
    EXPECT_NE(Resources::Load<Gauge>("Gauges/Deep"), nullptr);
    EXPECT_NE(Resources::Load<Gauge>("Gauges/Long"), nullptr);
    // 250 nested arrays appear as four brackets and an ellipsis.
    EXPECT_TRUE(log.Contains("field 'level' keeps its default: expected a number (the file gives [[[[...]]]])"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    // The long value has 100000 characters, so a limit of 300 proves that it was cut.
    for (const LogEntry& entry : log.Entries()) EXPECT_LT(entry.message.size(), 300u) << entry.message;
}

TEST_F(Content, EveryBadResourceFileIsRefusedByNameAndTheRestLoads) {
    std::vector<BadFile> files = BadReaderFiles("resource");
    // Added here because it is quicker to generate than to store. Code that went one call deeper
    // for each bracket could run out of stack on it.
    files.push_back({"label-nested-100000-deep", R"({"$type": "Loot", "label": )" + NestedJson(100000) + "}"});
    for (const BadFile& bad : files) {
        SCOPED_TRACE(bad.name);
        const std::string path = PathFor(bad);
        content.Resource(path, bad.bytes);
        log.Clear();
        // The result is not looked at: some of these files give no asset, others give one with a
        // refused field. What they share is the log line that names the file.
        Resources::Load<Loot>(path);
        EXPECT_TRUE(RefusedNaming(log, path + ".json"));
    }
    log.Clear();
    // Proves that the reader is not simply refusing everything, and that a good file leaves the
    // log empty.
    content.Resource("Loot/Valid", ValidFixture("resource"));
    Loot* valid = Resources::Load<Loot>("Loot/Valid");
    ASSERT_NE(valid, nullptr);
    EXPECT_EQ(valid->count, 2);
    EXPECT_TRUE(log.Entries().empty());
    // A field refused costs that field only.
    const Loot* pivot = Resources::Load<Loot>("Bad/pivot-beyond-float");
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(pivot->pivot, glm::vec3(0, 1, 0));
    // Loaded by the loop above under this path; the number does not fit an int, so the default of
    // 3 remains.
    EXPECT_EQ(Resources::Load<Loot>("Bad/count-2e19")->count, 3);
}

TEST_F(Content, EveryBadTemplateFileIsRefusedByNameAndNeverBreaksAnInstance) {
    std::vector<BadFile> files = BadReaderFiles("template");
    files.push_back({"name-nested-100000-deep",
                     R"({"$type": "Template", "root": {"name": )" + NestedJson(100000) + "}}"});
    for (const BadFile& bad : files) {
        SCOPED_TRACE(bad.name);
        const std::string path = PathFor(bad);
        content.Resource(path, bad.bytes);
        log.Clear();
        // Some bad files still yield a tree. It must then be fit for use: the layer at its default
        // of 0, and an instance that can be made from it.
        if (const Template* t = Resources::Load<Template>(path); t && t->Root()) {
            EXPECT_EQ(t->Root()->Layer(), 0);
            EXPECT_NE(Instantiate(*t), nullptr);
        }
        EXPECT_TRUE(RefusedNaming(log, path + ".json"));
    }
    log.Clear();
    content.Resource("Props/Valid", ValidFixture("template"));
    const Template* valid = Resources::Load<Template>("Props/Valid");
    ASSERT_TRUE(valid && valid->Root());
    // The bad files above had to show layer 0, so a 9 here shows that a layer is read when it is
    // good.
    EXPECT_EQ(valid->Root()->Layer(), 9);
    EXPECT_TRUE(log.Entries().empty());
}

// A template's tree nested as deep as a file may hold it.
std::string TemplateOfDepth(int levels, const std::string& deepest = "{}") {
    // Wraps the deepest object in levels - 1 named ones. With 3 levels the tree is L1, then L2,
    // then the deepest.
    std::string root;
    for (int i = 1; i < levels; ++i) root += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
    root += deepest;
    // Closes the children list and the object of each wrapper, as often as the first loop opened
    // them.
    for (int i = 1; i < levels; ++i) root += "]}";
    return R"({"$type": "Template", "root": )" + root + "}";
}

TEST_F(Content, TemplatesInsideTemplatesNeverStackATreeDeeperThanAFileHolds) {
    // A tree exactly at the limit must load and copy without a message.
    content.Resource("Deep/Full", TemplateOfDepth(TreeBuilder::MAX_DEPTH));
    content.Resource("Deep/Half", TemplateOfDepth(TreeBuilder::MAX_DEPTH / 2));
    // Half placed at the bottom of half fits exactly; half at the bottom of the full one would not.
    content.Resource("Deep/HalfAndHalf",
                     TemplateOfDepth(TreeBuilder::MAX_DEPTH / 2 + 1, R"({"template": "Deep/Half"})"));
    // MAX_DEPTH - 1 wrappers leave a single level, and the half tree would need MAX_DEPTH / 2 of
    // them. In the file above, the placed root takes the place of the deepest object, so half plus
    // half comes to exactly MAX_DEPTH.
    content.Resource("Deep/TooDeep", TemplateOfDepth(TreeBuilder::MAX_DEPTH, R"({"template": "Deep/Half"})"));

    const Template* full = Resources::Load<Template>("Deep/Full");
    ASSERT_TRUE(full && full->Root());
    EXPECT_NE(Instantiate(*full), nullptr);
    const Template* both = Resources::Load<Template>("Deep/HalfAndHalf");
    ASSERT_TRUE(both && both->Root());
    EXPECT_TRUE(log.Entries().empty());

    const Template* tooDeep = Resources::Load<Template>("Deep/TooDeep");
    // The rest of the tree survives: just the object that should have held the template becomes a
    // plain one.
    ASSERT_TRUE(tooDeep && tooDeep->Root());
    // The object is called 'Object' here because the JSON that places the template gives it no
    // name.
    EXPECT_TRUE(log.Contains(fmt::format("Resources/Deep/TooDeep.json: 'Object': the template 'Deep/Half' would "
                                         "nest objects deeper than {} levels here; a plain object stands in",
                                         TreeBuilder::MAX_DEPTH)));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(Content, AChainOfFilesAnyLengthLoadsWholeAndTemplatesPlacedPastTheNestingLimitStandIn) {
    // Each asset names the next: fields past a few files deep are read once the first load is done.
    constexpr int links = 6000;  // enough to run a debug build out of stack, were each read inside the last
    // The remainder closes the ring: the last asset names number 0 again.
    for (int i = 0; i < links; ++i)
        content.Resource("Chain/" + std::to_string(i),
                         fmt::format(R"({{"$type": "Loot", "label": "link {}", "partner": "Chain/{}"}})", i,
                                     (i + 1) % links));
    // One call loads all 6000 files, and the walk below then finds each reference in place.
    const Loot* link = Resources::Load<Loot>("Chain/0");
    for (int i = 0; i < links; ++i) {
        ASSERT_NE(link, nullptr) << i;
        ASSERT_EQ(link->label, "link " + std::to_string(i));
        link = link->partner.Get();
    }
    // After 6000 steps the ring is back at the start, at the same cached object and not a second
    // copy.
    EXPECT_EQ(link, Resources::Load<Loot>("Chain/0"));
    EXPECT_TRUE(log.Entries().empty());

    // Templates that place each other: the ones beyond the limit are read later, so the one that
    // places the first of them finds no tree yet.
    for (int i = 0; i < 12; ++i)
        content.Resource("Nest/" + std::to_string(i),
                         fmt::format(R"({{"$type": "Template", "root": {{"name": "N{}", "children": [{{"template": "Nest/{}"}}]}}}})",
                                     i, i + 1));
    // The innermost template places nothing, which ends the chain of thirteen.
    content.Resource("Nest/12", R"({"$type": "Template", "root": {"name": "N12"}})");
    const Template* outer = Resources::Load<Template>("Nest/0");
    ASSERT_TRUE(outer && outer->Root());
    // One error, from Nest/7: the template it places, Nest/8, had been put off and had no tree at
    // that moment.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("there is no template 'Nest/8' with objects"));
    // By now the delayed files have been read, so Nest/8 has its whole tree. The path is relative
    // to its root, N8, and so starts with N9.
    const Template* later = Resources::Load<Template>("Nest/8");
    ASSERT_TRUE(later && later->Root());
    EXPECT_NE(later->Root()->GetTransform().Find("N9/N10/N11/N12"), nullptr);
}

TEST_F(Content, AssetsCopyAndWriteBack) {
    content.Resource("Audio/Step", R"({"$type": "SoundClip", "length": 0.25})");
    content.Resource("Loot/Crate", R"({"$type": "Loot", "label": "crate", "sound": "Audio/Step"})");
    Loot* crate = Resources::Load<Loot>("Loot/Crate");
    std::unique_ptr<Loot> copy = crate->CloneAs<Loot>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->label, "crate");
    // A copy refers to the same sound as the original; referenced assets are shared and not
    // cloned.
    EXPECT_EQ(copy->sound.Get(), crate->sound.Get());
    // The path belongs to the cached original. A copy is an object of its own that Resources does
    // not hand out.
    EXPECT_TRUE(copy->ResourcePath().empty());

    nlohmann::json saved = crate->SaveToJson();
    EXPECT_EQ(saved["$type"], "Loot");
    // A reference is written as the asset's path, and that lets the reading below find the same
    // sound again.
    EXPECT_EQ(saved["sound"], "Audio/Step");
    auto reread = DataAsset::CreateInstance<Loot>();
    reread->LoadFromJson(saved);
    EXPECT_EQ(reread->label, "crate");
    EXPECT_EQ(reread->sound.Get(), crate->sound.Get());
}

// A lamp whose references lead two levels down to its bulb, by a path that starts below the root.
// The 2.5 is the value Lamp looks for in OnCreate, and the Glow is disabled so that a copy has to
// carry that over too.
static const char* LAMP_TEMPLATE = R"({"$type": "Template", "root": {
    "name": "Lamp", "layer": 9, "tag": "Prop",
    "components": [{"$type": "Lamp", "bulb": {"object": "Shade/Bulb"}, "bulbObject": {"object": "Shade/Bulb"},
                    "loot": "Loot/Crate"}],
    "children": [{"name": "Shade", "transform": {"position": [0, 1, 0], "rotation": [0, 90, 0]},
                  "children": [{"name": "Bulb", "active": true,
                                "components": [{"$type": "Glow", "intensity": 2.5, "enabled": false}]}]}]
}})";

TEST_F(Content, TemplatesInstantiateWithInternalReferencesResolvedBeforeAnyHookRuns) {
    content.Resource("Loot/Crate", R"({"$type": "Loot"})");
    content.Resource("Props/Lamp", LAMP_TEMPLATE);
    Template* lamp = Resources::Load<Template>("Props/Lamp");
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(lamp->Root(), nullptr);
    // A template's tree is built but kept out of the live scene, so none of its components is
    // woken.
    EXPECT_FALSE(lamp->Root()->IsInLiveScene());
    EXPECT_FALSE(lamp->Root()->GetComponent<Lamp>()->sawBulbOnCreate);  // templates never wake

    SceneObject* a = Instantiate(*lamp, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    SceneObject* b = Instantiate(*lamp);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name(), "Lamp(Clone)");
    EXPECT_EQ(a->TemplateId(), "Props/Lamp");
    EXPECT_TRUE(a->IsInLiveScene());
    EXPECT_EQ(a->Layer(), 9);
    EXPECT_EQ(a->Tag(), "Prop");
    Lamp* lampA = a->GetComponent<Lamp>();
    Glow* bulbA = a->GetComponentInChildren<Glow>();
    ASSERT_NE(bulbA, nullptr);
    // The copy is complete before its first hook runs; were OnCreate called while the tree was
    // still being built, this would be false.
    EXPECT_TRUE(lampA->sawBulbOnCreate);
    EXPECT_EQ(lampA->bulb.Get(), bulbA);  // the copy's own bulb, not the template's
    EXPECT_EQ(lampA->bulbObject.Get(), &bulbA->GetSceneObject());
    EXPECT_EQ(lampA->loot.Get(), Resources::Load<Loot>("Loot/Crate"));  // assets are shared
    EXPECT_FALSE(bulbA->Enabled());
    // Each instance has a bulb of its own.
    EXPECT_NE(b->GetComponentInChildren<Glow>(), bulbA);
    // The root is placed at (5, 0, 0) and Shade sits at (0, 1, 0) within it, which gives (5, 1, 0)
    // in the world.
    glm::vec3 shade = a->GetTransform().Find("Shade")->Position();
    EXPECT_NEAR(shade.x, 5, 1e-5);
    EXPECT_NEAR(shade.y, 1, 1e-5);
}

TEST_F(Content, LiveObjectsCopyTheirFieldsAndKeepReferencesLeavingTheTree) {
    SceneObject* outside = SceneObject::Create("outside");
    Glow* outsideLight = outside->AddComponent<Glow>();
    SceneObject* original = SceneObject::Create("original");
    Lamp* lamp = original->AddComponent<Lamp>();
    // A type without registration cannot be created by name, so the copy goes without it and the
    // log reports it.
    original->AddComponent<Unregistered>();
    SceneObject* child = SceneObject::Create("child", &original->GetTransform());
    Glow* light = child->AddComponent<Glow>();
    light->intensity = 7;
    // This reference stays inside the copied tree and must be turned to the copy's own child;
    // spare leaves the tree and must stay as it is.
    lamp->bulb = light;
    lamp->spare = outsideLight;

    SceneObject* copy = Instantiate(*original, &outside->GetTransform());
    Lamp* copied = copy->GetComponent<Lamp>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copy->GetTransform().Parent(), &outside->GetTransform());
    // Another Glow than the original's, but with its intensity of 7.
    EXPECT_NE(copied->bulb.Get(), light);
    EXPECT_FLOAT_EQ(copied->bulb->intensity, 7);
    EXPECT_EQ(copied->spare.Get(), outsideLight);
    EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
    EXPECT_TRUE(log.Contains("unregistered type", LogLevel::Error));

    // Copies the object that the component sits on and returns the matching component of the copy.
    Glow* viaComponent = InstantiateComponent(*light, {0, 3, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(viaComponent, nullptr);
    EXPECT_NE(viaComponent, light);
    EXPECT_FLOAT_EQ(viaComponent->GetTransform().Position().y, 3);
}

// Faults of several kinds in one tree: each costs its own part, and the objects around it are
// still built.
TEST_F(Content, BrokenTemplatesBuildWhatTheyCan) {
    content.Resource("Props/Broken", R"({"$type": "Template", "root": {
        "name": "Broken", "layer": 40, "active": "yes",
        "components": [{"$type": "Warp"}, {"no": "type"}, {"$type": "Lamp", "bulb": {"object": "Nowhere"}}],
        "children": [3, {"name": "Ok", "transform": {"position": "up"}}]}})");
    content.Resource("Props/NoRoot", R"({"$type": "Template"})");
    Template* broken = Resources::Load<Template>("Props/Broken");
    ASSERT_NE(broken, nullptr);
    SceneObject* root = broken->Root();
    ASSERT_NE(root, nullptr);
    // Layer 40 is refused, and the default 0 stands in.
    EXPECT_EQ(root->Layer(), 0);
    // "yes" is text and not a boolean, so the object keeps its default and is active.
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_NE(root->GetComponent<Lamp>(), nullptr);
    // The number 3 among the children is dropped. "Ok" stays, with its position at the default.
    EXPECT_EQ(root->ChildCount(), 1u);
    for (const char* expected :
         {"layer is not a whole number", "\"active\" is not true or false", "unknown component type 'Warp'",
          "a component has no \"$type\"", "refers to the missing object 'Nowhere'",
          "a child is not an object", "field 'position' keeps its default"})
        EXPECT_TRUE(log.Contains(expected)) << expected;

    Template* noRoot = Resources::Load<Template>("Props/NoRoot");
    ASSERT_NE(noRoot, nullptr);
    // The asset itself loads, as the check above shows, but without a tree there is nothing to
    // copy, so the result is null.
    EXPECT_EQ(Instantiate(*noRoot), nullptr);
    EXPECT_TRUE(log.Contains("a template needs a \"root\" object"));
}

TEST_F(Content, TreesWriteBackToTheSameShape) {
    content.Resource("Loot/Crate", R"({"$type": "Loot"})");
    content.Resource("Props/Lamp", LAMP_TEMPLATE);
    Template* lamp = Resources::Load<Template>("Props/Lamp");
    nlohmann::json written = lamp->SaveToJson();
    // The written form names the component as well, where the template's file gave the object
    // alone. The path is the same one.
    EXPECT_EQ(written["root"]["components"][0]["bulb"],
              (nlohmann::json{{"object", "Shade/Bulb"}, {"component", "Glow"}}));
    EXPECT_EQ(written["root"]["components"][0]["loot"], "Loot/Crate");
    // Registered first and filled afterwards, so that Again reads the tree just written without
    // going through a file.
    Resources::AddManual("Props/Again", std::make_unique<Template>())->LoadFromJson(written);
    SceneObject* again = Instantiate(*Resources::Load<Template>("Props/Again"));
    // Holds only if the bulb reference and the intensity of 2.5 both survived being written and
    // read.
    EXPECT_TRUE(again->GetComponent<Lamp>()->sawBulbOnCreate);
}

// ---- designer events ----

struct Switch : Behaviour {
    // The event is a field like the others, so its calls are read from the file and written back
    // along with the component.
    CAMPER_FIELDS(Switch, Behaviour, onPress)
public:
    DesignerEvent onPress;
};
// The actions that follow give designers names for what a Glow can do. The type of the lambda's
// second parameter decides which argument a call may carry; TurnOff has none and takes no
// argument.
CAMPER_REGISTER_TYPE(Switch)
CAMPER_DESIGNER_ACTION(Glow, "TurnOff", [](Glow& l) { l.intensity = 0; })
CAMPER_DESIGNER_ACTION(Glow, "SetIntensity", [](Glow& l, float v) { l.intensity = v; })
CAMPER_DESIGNER_ACTION(Glow, "Rename", [](Glow& l, std::string name) { l.SetName(name); })

TEST_F(Content, DesignerEventsCallActionsOnTheCopyInOrderAndSkipWhatIsGone) {
    // Seven calls: the first three are good, and the other four each have one fault, namely an
    // unknown action, a number where text belongs, a number too large for a float, and a target
    // that does not exist.
    content.Resource("Props/Switch", R"({"$type": "Template", "root": {"name": "Switch",
        "components": [{"$type": "Switch", "onPress": [
            {"target": "Bulb", "component": "Glow", "action": "SetIntensity", "argument": 4},
            {"target": "Bulb", "component": "Glow", "action": "Rename", "argument": "lit"},
            {"target": "Spare", "component": "Glow", "action": "SetIntensity"},
            {"target": "Bulb", "component": "Glow", "action": "Explode"},
            {"target": "Bulb", "component": "Glow", "action": "Rename", "argument": 3},
            {"target": "Bulb", "component": "Glow", "action": "SetIntensity", "argument": 1e39},
            {"target": "Nowhere", "component": "Glow", "action": "TurnOff"}]}],
        "children": [{"name": "Bulb", "components": [{"$type": "Glow"}]},
                     {"name": "Spare", "components": [{"$type": "Glow"}]}]}})");
    Template* t = Resources::Load<Template>("Props/Switch");
    ASSERT_NE(t, nullptr);
    // The faults are reported when the template loads, before anything raises the event.
    EXPECT_TRUE(log.Contains("unknown action 'Explode' of Glow"));
    EXPECT_TRUE(log.Contains("the action 'Rename' of Glow does not take that argument"));
    EXPECT_TRUE(log.Contains("targets the missing object 'Nowhere'"));
    EXPECT_TRUE(log.Contains("an event argument is out of range: 1e+39"));

    SceneObject* copy = Instantiate(*t);
    Switch* sw = copy->GetComponent<Switch>();
    // Only the calls without a fault were kept.
    ASSERT_EQ(sw->onPress.Count(), 3u);
    // The 9 reaches just the call on Spare, the one kept call that has no argument of its own.
    sw->onPress.Invoke(9.0f);
    // Looked up by position, because the event has just renamed Bulb to "lit".
    Glow* bulb = copy->GetTransform().GetChild(0)->GetSceneObject().GetComponent<Glow>();
    Glow* spare = copy->GetTransform().GetChild(1)->GetSceneObject().GetComponent<Glow>();
    EXPECT_FLOAT_EQ(bulb->intensity, 4);  // its own constant wins over the raised value
    EXPECT_EQ(bulb->Name(), "lit");
    EXPECT_FLOAT_EQ(spare->intensity, 9);
    // The template's own Spare keeps its intensity of 1, so the calls went to the copy.
    EXPECT_FLOAT_EQ(t->Root()->GetTransform().GetChild(1)->GetSceneObject().GetComponent<Glow>()->intensity,
                    1);

    // Destroys a target while the event still has a call for it.
    Object::DestroyImmediate(&spare->GetSceneObject());
    sw->onPress.Invoke();  // the gone target is skipped
    EXPECT_FLOAT_EQ(bulb->intensity, 4);

    nlohmann::json written = TreeBuilder::Write(*copy);
    // Targets are written with the names the objects have now and not those from the file.
    EXPECT_EQ(written["components"][0]["onPress"][0]["target"], "lit");  // renamed by the call above
    EXPECT_EQ(written["components"][0]["onPress"][0]["argument"], 4.0);
    // The call on the destroyed Spare is left out, so two of the three remain.
    EXPECT_EQ(written["components"][0]["onPress"].size(), 2u);
}

TEST_F(Content, ARaisedValueReachesCallsWithoutAnArgumentOfTheirOwnByTheKindTheirActionTakes) {
    SceneObject* bulb = SceneObject::Create("Bulb", runtime->CreateScene("Designer"));
    Glow* glow = bulb->AddComponent<Glow>();
    DesignerEvent event;
    // The empty braces mean that the call has no argument of its own and will use the value the
    // event is raised with.
    ASSERT_TRUE(event.AddCall({bulb, "Glow", "Rename", {}}));
    ASSERT_TRUE(event.AddCall({bulb, "Glow", "SetIntensity", {}}));
    const float before = glow->intensity;
    // One raise, two calls: the text suits Rename and not SetIntensity. The unsuitable call is
    // logged and skipped, and the other still runs.
    event.Invoke(ActionArgument(std::string("Porch")));  // text: the float action is skipped
    // Setting a component's name renames the scene object it sits on.
    EXPECT_EQ(bulb->Name(), "Porch");
    EXPECT_FLOAT_EQ(glow->intensity, before);
    EXPECT_TRUE(log.Contains("The action 'SetIntensity' of Glow takes no value of the kind"));
    // Without this the next check could be met by a message from the raise before.
    log.Clear();
    event.Invoke(ActionArgument(3));  // a whole number reaches the float action as a float
    EXPECT_FLOAT_EQ(glow->intensity, 3);
    EXPECT_EQ(bulb->Name(), "Porch");  // and the text action is left alone
    EXPECT_TRUE(log.Contains("The action 'Rename' of Glow takes no value of the kind"));
    event.Invoke(ActionArgument(true));
    // A boolean also reaches a float action: true arrives as 1.
    EXPECT_FLOAT_EQ(glow->intensity, 1);
}

// ---- loading by key ----

TEST_F(Content, KeyedLoadsCompleteLaterAndReleaseUnloadsWhatNothingHolds) {
    // Four entries: two assets, a scene, and one with a key but nothing it leads to. The last is
    // reported, and the others stay usable.
    content.Write("AssetKeys.json", R"({"entries": [{"key": "crate", "path": "Loot/Crate"},
        {"key": "lamp", "path": "Props/Lamp"}, {"key": "level", "scene": "Level"}, {"key": "bad"}]})");
    content.Resource("Loot/Crate", R"({"$type": "Loot", "label": "crate"})");
    content.Resource("Props/Lamp", LAMP_TEMPLATE);
    AsyncHandle first = AssetCatalog::LoadAssetAsync("crate");
    EXPECT_TRUE(log.Contains("an entry needs a \"key\""));
    // A second load of the same key gives a handle of its own, and each handle holds the asset.
    AsyncHandle second = AssetCatalog::LoadAssetAsync("crate");
    int completions = 0;
    // Adds 1 only when the load succeeded, so the later check covers both that the callback ran
    // once and how the load ended.
    first.OnCompleted([&](AsyncHandle& h) { completions += h.Status() == AsyncStatus::Succeeded; });
    // A load does not finish inside the call, so there is still time to attach a callback before
    // the next frame completes it.
    EXPECT_FALSE(first.IsDone());
    Step();
    ASSERT_TRUE(first.IsDone());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(first.ResultAs<Loot>()->label, "crate");
    EXPECT_EQ(AssetCatalog::HoldCount("crate"), 2);
    // Watches the asset without holding it: the reference turns empty once the asset is unloaded.
    Ref<Object> asset(first.Result());
    AssetCatalog::Release(first);
    // Releasing the same handle again has no effect. The holds go from 2 to 1 and stay there, so
    // the asset remains until the second handle is released.
    AssetCatalog::Release(first);
    EXPECT_TRUE(asset);
    AssetCatalog::Release(second);
    EXPECT_FALSE(asset);  // nothing holds it any more
    // Even a handle kept by the caller does not give out the unloaded object.
    EXPECT_EQ(first.Result(), nullptr);

    AsyncHandle instance = AssetCatalog::InstantiateAsync("lamp", {1, 2, 3}, glm::quat(1, 0, 0, 0));
    Step();
    ASSERT_EQ(instance.Status(), AsyncStatus::Succeeded);
    Ref<SceneObject> made(instance.ResultAs<SceneObject>());
    EXPECT_EQ(made->TemplateId(), "Props/Lamp");
    // For an instance, releasing the handle destroys the object that was made; the frame below
    // lets that take effect.
    AssetCatalog::Release(instance);
    Step();
    EXPECT_FALSE(made);

    // An unknown key still gives a handle. The failure appears in its status after a frame, as a
    // success would.
    AsyncHandle missing = AssetCatalog::LoadAssetAsync("nothing");
    Step();
    EXPECT_EQ(missing.Status(), AsyncStatus::Failed);
    EXPECT_TRUE(log.Contains("There is no asset with the key 'nothing'."));
    // The key exists but belongs to an asset, and a scene load refuses it.
    EXPECT_EQ(AssetCatalog::LoadSceneAsync("crate"), nullptr);
}

TEST_F(Content, EveryBadKeysFileIsRefusedByNameAndLeavesNoKeys) {
    for (const BadFile& bad : BadReaderFiles("asset-keys")) {
        SCOPED_TRACE(bad.name);
        content.Write("AssetKeys.json", bad.bytes);
        // Forgets the keys read before, so the next HasKey has to read the file just written. The
        // log is cleared after it to hold that reading alone.
        Resources::Reset();
        log.Clear();
        // This question is what sets off the reading of the file, so it has to come before the
        // look at the log.
        EXPECT_FALSE(AssetCatalog::HasKey("crate"));
        EXPECT_TRUE(RefusedNaming(log, "AssetKeys.json"));
    }
    content.Write("AssetKeys.json", ValidFixture("asset-keys"));
    Resources::Reset();
    log.Clear();
    // The same key that was refused with each bad file is there with a good one.
    EXPECT_TRUE(AssetCatalog::HasKey("crate"));
    EXPECT_TRUE(AssetCatalog::HasKey("level"));
    EXPECT_TRUE(log.Entries().empty());

    // Without the file nothing has a key, and that is no fault.
    std::filesystem::remove(content.Root() / "AssetKeys.json");
    // The keys of the deleted file would otherwise still be remembered.
    Resources::Reset();
    EXPECT_FALSE(AssetCatalog::HasKey("crate"));
    EXPECT_TRUE(log.Entries().empty());
}

// One line for each of the six types above that use CAMPER_FIELDS; a new type with fields needs
// its own line here too.
CAMPER_DEFINE_FIELDS(Gauge)
CAMPER_DEFINE_FIELDS(SoundClip)
CAMPER_DEFINE_FIELDS(Loot)
CAMPER_DEFINE_FIELDS(Glow)
CAMPER_DEFINE_FIELDS(Lamp)
CAMPER_DEFINE_FIELDS(Switch)
