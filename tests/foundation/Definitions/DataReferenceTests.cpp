/*
 * Checks that a reference stored as an id, a name or an enumeration value converts, compares,
 * hashes and serializes as that plain value. A reference keeps its key, and the definition behind
 * it is looked up in the content of the SampleContentTest fixture, where 1 is Apple, 3 is Rope and
 * 4 is Stone. The tests go from building references, through lookups that succeed or fail, to
 * comparisons, and end with a recipe asset that is loaded from JSON and saved again.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "foundation/Definitions/DataIdReference.h"
#include "foundation/Definitions/DataNameReference.h"
#include "foundation/Definitions/EquatableEnum.h"
#include "tests/foundation/SampleContent.h"

using sample::SampleItemDefinition;

namespace sample {
// The values are written out because content stores the integer: 2 in JSON loads as Fast. Off is
// 0, which is also what a default-constructed EquatableEnum holds.
enum class SampleMode { Off = 0, Slow = 1, Fast = 2 };

// How content and saved data carry references: as plain ids, names and integers.
class SampleRecipe final : public engine::DataAsset {
    // Loading and saving go through the fields named here, and the JSON keys are these same names
    // with the leading underscore.
    CAMPER_FIELDS(SampleRecipe, engine::DataAsset, _output, _inputs, _byName, _mode)

public:
    DataIdReference<SampleItemDefinition> _output;
    std::vector<DataIdReference<SampleItemDefinition>> _inputs;
    DataNameReference<SampleItemDefinition> _byName;
    EquatableEnum<SampleMode> _mode;
};
}  // namespace sample

CAMPER_REGISTER_TYPE(sample::SampleRecipe)

namespace {
using IdRef = DataIdReference<SampleItemDefinition>;
using NameRef = DataNameReference<SampleItemDefinition>;
using Items = DataDefinition<SampleItemDefinition>;
}  // namespace

class DataReferenceTest : public SampleContentTest {};

TEST_F(DataReferenceTest, IdReferencesAreBuiltFromIdsDefinitionsNamesAndNameReferences) {
    struct Case {
        IdRef ref;
        int32_t id;
    };
    const SampleItemDefinition* bread = Items::GetWithId(2);
    // The pointer type makes this case choose the constructor that takes a definition, where null
    // gives id 0.
    const SampleItemDefinition* none = nullptr;
    // Names come out as ids: "Rope" gives 3, while "Nothing" matches no definition and gives 0,
    // the same as an empty name or a null source.
    for (const Case& c :
         {Case{IdRef(7), 7}, Case{IdRef(bread), 2}, Case{IdRef(none), 0}, Case{IdRef("Rope"), 3},
          Case{IdRef("Nothing"), 0}, Case{IdRef(""), 0}, Case{IdRef(NameRef("Stone")), 4},
          Case{IdRef(NameRef::NullRef), 0}, Case{IdRef::NullRef, 0}}) {
        EXPECT_EQ(c.ref.Id(), c.id);
        // Null means id 0 and nothing else, so IsNull() does not tell whether a definition exists.
        EXPECT_EQ(c.ref.IsNull(), c.id == 0);
    }
}

TEST_F(DataReferenceTest, PresentDefinitionsAnswerThroughTheReference) {
    // This form needs an implicit conversion from int, and the assignment to asInt below needs one
    // in the other direction.
    const IdRef apple = 1;
    EXPECT_EQ(apple.Def(), Items::GetWithId(1));
    EXPECT_EQ(apple.Name(), "Apple");
    EXPECT_EQ(apple.ToString(), "Apple");
    EXPECT_EQ(apple.Description(), "A red apple.");
    EXPECT_EQ(apple.Icon(), Items::GetWithId(1)->Icon());
    EXPECT_NE(apple.Icon(), nullptr);
    const int32_t asInt = apple;
    EXPECT_EQ(asInt, 1);
}

TEST_F(DataReferenceTest, AnIdNoDefinitionHasAnswersAsANullReference) {
    // An unresolved id is not a null one: 99 stays in the reference, so IsNull() is false while
    // Def() is null. A caller that needs the definition has to test Def().
    const IdRef ghost = 99;
    EXPECT_FALSE(ghost.IsNull());
    EXPECT_EQ(ghost.Def(), nullptr);
    for (const IdRef& ref : {ghost, IdRef::NullRef}) {
        EXPECT_EQ(ref.Name(), "");
        EXPECT_EQ(ref.ToString(), "");
        EXPECT_EQ(ref.Description(), "");
        EXPECT_EQ(ref.Icon(), nullptr);
        EXPECT_TRUE(ref == "");
        EXPECT_FALSE(ref == "Apple");
        // The conversion goes through the definition's name. Id 99 has none to give, so the id is
        // lost and the result is null.
        EXPECT_TRUE(NameRef(ref).IsNull());
    }
    // A name is kept even when nothing carries it. Its id comes out as 0, so it compares equal to
    // 0 although it is not null.
    const NameRef missing = "Ghost";
    EXPECT_FALSE(missing.IsNull());
    EXPECT_EQ(missing.Def(), nullptr);
    EXPECT_EQ(missing.Id(), 0);
    EXPECT_EQ(missing.Icon(), nullptr);
    EXPECT_EQ(missing.Description(), "");
    EXPECT_TRUE(missing == 0);
}

TEST_F(DataReferenceTest, IdReferencesCompareByIdWithEverythingElse) {
    const IdRef apple = 1;
    const SampleItemDefinition* appleDef = Items::GetWithId(1);
    const SampleItemDefinition* breadDef = Items::GetWithId(2);
    const SampleItemDefinition* none = nullptr;
    EXPECT_TRUE(apple == IdRef(appleDef));
    EXPECT_TRUE(apple != IdRef(2));
    EXPECT_TRUE(apple == 1);
    EXPECT_TRUE(1 == apple);
    EXPECT_TRUE(apple != 2);
    EXPECT_TRUE(apple == NameRef("Apple"));
    EXPECT_TRUE(apple != NameRef("Bread"));
    EXPECT_TRUE(apple == appleDef);
    EXPECT_TRUE(apple != breadDef);
    // A null definition pointer equals no reference here, not even the null one, although building
    // from such a pointer gives id 0. Use IsNull() to test for null.
    EXPECT_TRUE(IdRef::NullRef != none);
    EXPECT_TRUE(apple == "Apple");
    EXPECT_TRUE(apple == std::string("Apple"));
    EXPECT_TRUE(apple != "Bread");
    EXPECT_TRUE(apple.Equals(IdRef(1)));
    // Equal references must hash alike for the set below. Hashing the bare id ensures it, and the
    // two references to 1 collapse into one of the two elements.
    EXPECT_EQ(std::hash<IdRef>()(apple), std::hash<int32_t>()(1));
    std::unordered_set<IdRef> set{apple, IdRef(1), IdRef(2)};
    EXPECT_EQ(set.size(), 2u);
}

TEST_F(DataReferenceTest, NameReferencesMirrorIdReferencesByName) {
    const SampleItemDefinition* rope = Items::GetWithId(3);
    const SampleItemDefinition* none = nullptr;
    struct Case {
        NameRef ref;
        std::string name;
    };
    // An id has to resolve before it can become a name: 3 gives "Rope", 99 gives an empty name.
    // The null character pointer must be caught before it reaches std::string, which does not
    // accept null.
    for (const Case& c :
         {Case{NameRef("Rope"), "Rope"}, Case{NameRef(rope), "Rope"}, Case{NameRef(none), ""},
          Case{NameRef(3), "Rope"}, Case{NameRef(99), ""}, Case{NameRef(IdRef(3)), "Rope"},
          Case{NameRef(IdRef(99)), ""}, Case{NameRef(static_cast<const char*>(nullptr)), ""}}) {
        EXPECT_EQ(c.ref.Name(), c.name);
        EXPECT_EQ(c.ref.IsNull(), c.name.empty());
    }
    const NameRef ropeRef = "Rope";
    EXPECT_EQ(ropeRef.Def(), rope);
    EXPECT_EQ(ropeRef.Id(), 3);
    EXPECT_TRUE(ropeRef == "Rope");
    EXPECT_TRUE(ropeRef == 3);
    EXPECT_TRUE(ropeRef == IdRef(3));
    EXPECT_TRUE(ropeRef == rope);
    EXPECT_TRUE(ropeRef != Items::GetWithId(1));
    // "Ghost" has no definition, so Def() is null, yet the reference still differs from a null
    // definition pointer.
    EXPECT_TRUE(NameRef("Ghost") != none);
    EXPECT_EQ(std::hash<NameRef>()(ropeRef), std::hash<std::string>()("Rope"));
    EXPECT_EQ(NameRef::NullRef.Id(), 0);
}

TEST_F(DataReferenceTest, ContentStoresReferencesAsPlainValues) {
    const nlohmann::json json = {
        {"$type", "SampleRecipe"}, {"_output", 2}, {"_inputs", {1, 4}}, {"_byName", "Rope"}, {"_mode", 2}};
    sample::SampleRecipe recipe;
    recipe.LoadFromJson(json);
    EXPECT_EQ(recipe._output, 2);
    ASSERT_EQ(recipe._inputs.size(), 2u);
    EXPECT_EQ(recipe._inputs[1].Name(), "Stone");
    EXPECT_EQ(recipe._byName.Id(), 3);
    EXPECT_EQ(recipe._mode, sample::SampleMode::Fast);
    // Saving gives back the same JSON, "$type" included, so references are written as numbers and
    // strings and not as nested definitions.
    EXPECT_EQ(recipe.SaveToJson(), json);

    sample::SampleRecipe wrong;
    // Each value has the wrong JSON kind for its field. A name is not looked up for an id field, 3
    // is not turned into a name, and "Fast" is not parsed. Each field keeps its default and logs
    // one error, three in total, and the second argument says in the message which asset was being
    // read.
    wrong.LoadFromJson({{"_output", "Bread"}, {"_byName", 3}, {"_mode", "Fast"}}, "Recipes/Wrong");
    EXPECT_TRUE(wrong._output.IsNull());
    EXPECT_TRUE(wrong._byName.IsNull());
    EXPECT_EQ(wrong._mode, sample::SampleMode::Off);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("Recipes/Wrong: field '_output' keeps its default"));
}

TEST(EquatableEnumTest, ComparesAndHashesAsItsEnumeration) {
    using Mode = EquatableEnum<sample::SampleMode>;
    const Mode slow = sample::SampleMode::Slow;
    const sample::SampleMode back = slow;
    EXPECT_EQ(back, sample::SampleMode::Slow);
    EXPECT_EQ(slow.Value(), sample::SampleMode::Slow);
    EXPECT_TRUE(slow == Mode(sample::SampleMode::Slow));
    EXPECT_TRUE(slow != Mode(sample::SampleMode::Fast));
    EXPECT_TRUE(slow == sample::SampleMode::Slow);
    EXPECT_TRUE(slow.Equals(sample::SampleMode::Slow));
    EXPECT_EQ(Mode().Value(), sample::SampleMode::Off);
    // The hash is that of the underlying integer, 1 for Slow.
    EXPECT_EQ(std::hash<Mode>()(slow), std::hash<int>()(1));
}

CAMPER_DEFINE_FIELDS(sample::SampleRecipe)
