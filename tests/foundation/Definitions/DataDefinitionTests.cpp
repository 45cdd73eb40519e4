/*
 * Checks the registry that turns a folder of content into definitions found by index, id or name,
 * and the links between groups and their members. Definitions enter the Resources cache from files
 * or through AddManual; a kind's list is read from there on demand, and the lookups work on that
 * list. The cache is shared state, so a test that swaps content resets it first. The last test
 * puts damaged files next to a good one and checks that the good one still loads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "foundation/Definitions/DataDefinition.h"
#include "tests/foundation/SampleContent.h"
#include "tests/support/BadFiles.h"
#include "tests/support/ContentFolder.h"

using engine::Resources;
using sample::SampleCategoryDefinition;
using sample::SampleItemDefinition;

namespace sample {
// Never in content: it only shows where a kind named like the game's categories looks.
class ItemCategoryDefinition final : public GroupDefinition<ItemCategoryDefinition, SampleItemDefinition> {};
}  // namespace sample
CAMPER_DEFINE_FIELDS(GroupDefinition<sample::ItemCategoryDefinition, sample::SampleItemDefinition>)

namespace {
using Items = DataDefinition<SampleItemDefinition>;
using Categories = DataDefinition<SampleCategoryDefinition>;

std::vector<std::string> NamesOf(const std::vector<SampleItemDefinition*>& definitions) {
    std::vector<std::string> names;
    for (const auto* d : definitions) names.push_back(d->Name());
    return names;
}

// A missing definition reads as "-", so a table can expect a name or nothing in one string.
std::string NameOr(const SampleItemDefinition* definition) {
    return definition ? definition->Name() : "-";
}

template <class T>
std::unique_ptr<T> Made(int32_t id, std::string name) {
    // Handed back as an owning pointer, ready to pass on to Resources::AddManual.
    auto made = engine::DataAsset::CreateInstance<T>();
    made->SetId(id);
    made->SetName(std::move(name));
    return made;
}
}  // namespace

class DataDefinitionTest : public SampleContentTest {};

TEST_F(DataDefinitionTest, KindsLoadFromTheirFolderInPathOrder) {
    EXPECT_EQ(NamesOf(Items::Definitions()), (std::vector<std::string>{"Apple", "Bread", "Rope", "Stone"}));
    // "SampleCategorys" holds nothing, so the categories come from "SampleCategories".
    ASSERT_EQ(Categories::Definitions().size(), 2u);
    EXPECT_EQ(Categories::Definitions()[0]->Name(), "Food");
    // The base name is the class name without "Definition", and the folder name is built from it.
    EXPECT_EQ(Items::BaseName(), "SampleItem");
    EXPECT_EQ(DataDefinition<sample::ItemCategoryDefinition>::BaseName(), "ItemCategory");
}

TEST_F(DataDefinitionTest, AnEmptyKindRetriesUntilItsFolderFillsAndUsesTheIesFolder) {
    using Kind = DataDefinition<sample::ItemCategoryDefinition>;
    // An empty result is not kept: the list and the id lookup both find the definition once it is
    // added, with no reset in between.
    EXPECT_TRUE(Kind::Definitions().empty());
    EXPECT_EQ(Kind::GetWithId(5), nullptr);
    Resources::AddManual("ItemCategories/Tools", Made<sample::ItemCategoryDefinition>(5, "Tools"));
    ASSERT_EQ(Kind::Definitions().size(), 1u);
    ASSERT_NE(Kind::GetWithId(5), nullptr);
    EXPECT_EQ(Kind::GetWithId(5)->Name(), "Tools");
}

TEST_F(DataDefinitionTest, LookupsByIndexIdAndName) {
    struct Case {
        int key;
        std::string expected;
    };
    // Four items make 0 to 3 valid; one past the end and a negative index give null.
    for (const Case& c : {Case{0, "Apple"}, Case{3, "Stone"}, Case{4, "-"}, Case{-1, "-"}})
        EXPECT_EQ(NameOr(Items::GetWithIndex(c.key)), c.expected) << "index " << c.key;
    // Ids are not indexes: they begin at 1 here, so 0 finds nothing although index 0 exists. Both
    // forms of the lookup have to agree on found and missing keys.
    for (const Case& c : {Case{1, "Apple"}, Case{4, "Stone"}, Case{0, "-"}, Case{99, "-"}}) {
        SampleItemDefinition* found = nullptr;
        EXPECT_EQ(Items::TryGetWithId(c.key, found), c.expected != "-") << "id " << c.key;
        EXPECT_EQ(NameOr(found), c.expected) << "id " << c.key;
        EXPECT_EQ(found, Items::GetWithId(c.key));
    }
    // Names match exactly, case included, so "bread" does not find "Bread".
    for (const std::string name : {"Bread", "", "bread", "Nope"}) {
        SampleItemDefinition* found = nullptr;
        EXPECT_EQ(Items::TryGetWithName(name, found), name == "Bread") << name;
        EXPECT_EQ(found, Items::GetWithName(name));
    }
    EXPECT_EQ(Items::GetWithName("Bread")->Id(), 2);
}

TEST_F(DataDefinitionTest, DuplicateIdsLogOnceAndTheFirstLoadedWins) {
    Resources::AddManual("SampleItems/Apple Copy", Made<SampleItemDefinition>(1, "Apple Copy"));
    // The list keeps both definitions; only the id lookup has to choose, and "Apple" sorts before
    // "Apple Copy".
    EXPECT_EQ(Items::Definitions().size(), 5u);
    EXPECT_EQ(Items::GetWithId(1)->Name(), "Apple");
    EXPECT_EQ(Items::GetWithId(1), Items::GetWithId(1));
    // Three lookups but one message: the clash is not reported again on each call.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(
        log.Contains("Multiple 'T' of the same id are found. Restarting Dravon should fix this problem.",
                     engine::LogLevel::Error));
}

TEST_F(DataDefinitionTest, TheRegistryIsForgottenWithTheResourceCache) {
    ASSERT_EQ(Items::Definitions().size(), 4u);
    ASSERT_NE(Items::GetWithId(1), nullptr);
    // Nothing is called on the registry itself. It has to drop its list along with the cache, or
    // it would go on handing out definitions from the old content.
    Resources::Reset();
    // This root has no sample items, so anything found now would be left over from before.
    engine::ContentRoot::Set(DataDir());
    EXPECT_TRUE(Items::Definitions().empty());
    EXPECT_EQ(Items::GetWithId(1), nullptr);
    EXPECT_EQ(Items::GetWithName("Apple"), nullptr);
}

TEST_F(DataDefinitionTest, LookupByNameFollowsRenamesAndNeverTrustsAHashAlone) {
    SampleItemDefinition* apple = Items::GetWithName("Apple");
    ASSERT_NE(apple, nullptr);
    // A rename has to reach the name lookup at once, without a reload.
    apple->SetName("Pear");
    EXPECT_EQ(Items::GetWithName("Pear"), apple);
    EXPECT_EQ(Items::GetWithName("Apple"), nullptr);

    // Re-read content changes the name without telling the registry: the stored hash still says
    // "Pear", the definition no longer is.
    apple->LoadFromJson({{"_itemName", "Quince"}});
    EXPECT_EQ(Items::GetWithName("Pear"), nullptr);
}

TEST_F(DataDefinitionTest, GroupsListTheirMembersAndMembersKnowTheirGroup) {
    SampleCategoryDefinition* food = Categories::GetWithName("Food");
    ASSERT_NE(food, nullptr);
    ASSERT_TRUE(food->HasMembers());
    ASSERT_EQ(food->Members().size(), 2u);
    // Compared by pointer: a member is the very object the registry returns, not a copy.
    EXPECT_EQ(food->Members()[0].Get(), Items::GetWithId(1));
    EXPECT_EQ(food->Members()[1].Get(), Items::GetWithId(2));

    struct Case {
        int32_t id;
        const char* group;
        const char* fullName;
    };
    for (Case c : {Case{1, "Food", "( Food ) / Apple"}, Case{3, "Tools", "( Tools ) / Rope"},
                   Case{4, nullptr, "( No Group ) / Stone"}}) {
        SampleItemDefinition* item = Items::GetWithId(c.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->HasParentGroup(), c.group != nullptr);
        // Stone has no group, and comparing a string with a null char pointer is undefined, so the
        // name is checked only where a group is expected.
        if (c.group) {
            EXPECT_EQ(item->ParentGroup()->Name(), c.group);
        }
        EXPECT_EQ(item->FullName(), c.fullName);
    }
    // A group's own full name is its name; a definition without a colour is opaque white.
    EXPECT_EQ(food->FullName(), "Food");
    EXPECT_EQ(food->Color(), engine::Color::White);

    SampleCategoryDefinition fresh;
    EXPECT_FALSE(fresh.HasMembers());
    EXPECT_EQ(fresh.Id(), -1);
}

TEST_F(DataDefinitionTest, IconsAreSharedImagesDecodedOnlyWhenAsked) {
    SampleItemDefinition* apple = Items::GetWithId(1);
    engine::ImageAsset* icon = apple->Icon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon, Categories::GetWithName("Food")->Icon());
    // Asked before the size is read, so the check does not depend on whether reading the size
    // decodes the image.
    EXPECT_FALSE(icon->IsDecoded());
    EXPECT_EQ(icon->Width(), 2);
    EXPECT_EQ(icon->Height(), 1);
    EXPECT_EQ(Items::GetWithId(2)->Icon(), nullptr);
}

TEST_F(DataDefinitionTest, AMemberListWithAnythingButMembersInItIsRefusedWhole) {
    SampleCategoryDefinition group;
    // One category among the items refuses the list as a whole, Apple included, while the name
    // from the same content is still taken.
    group.LoadFromJson(
        {{"_groupName", "Mixed"}, {"_members", {"SampleItems/Apple", "SampleCategories/Tools"}}},
        "SampleCategories/Mixed");
    EXPECT_EQ(group.Name(), "Mixed");
    EXPECT_FALSE(group.HasMembers());
    EXPECT_TRUE(log.Contains("SampleCategories/Mixed: '_members' is not a list of SampleItemDefinition",
                             engine::LogLevel::Error));

    // A refused list does not spoil the group: a later correct one fills it.
    group.LoadFromJson({{"_members", {"SampleItems/Rope"}}});
    ASSERT_EQ(group.Members().size(), 1u);
    EXPECT_EQ(group.Members()[0]->Name(), "Rope");
}

class DefinitionFilesTest : public ContentFolderTest {};

TEST_F(DefinitionFilesTest, EveryBadDefinitionFileIsRefusedByNameAndTheKindStillLoads) {
    // The good file holds id 7 and the name "Pear". "Valid" sorts after "Bad", so it is last in
    // the list whether or not the bad file yields a definition.
    Write("SampleItems/Valid.json", testing_support::ValidFixture("definitions"));
    std::vector<testing_support::BadFile> files = testing_support::BadReaderFiles("definitions");
    // A reader that calls itself for each level could run out of stack at this depth before it
    // refuses the file.
    files.push_back({"description-nested-100000-deep", R"({"$type": "SampleItemDefinition", "_description": )" +
                                                           testing_support::NestedJson(100000) + "}"});
    for (const testing_support::BadFile& bad : files) {
        SCOPED_TRACE(bad.name);
        Write("SampleItems/Bad.json", bad.bytes);
        // Cached definitions would hide the new file, and a message left in the log could pass for
        // its refusal.
        Resources::Reset();
        log.Clear();
        const std::vector<SampleItemDefinition*>& all = Items::Definitions();
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all.back()->ResourcePath(), "SampleItems/Valid");
        EXPECT_EQ(all.back()->Id(), 7);
        EXPECT_EQ(all.back()->Name(), "Pear");
        // A refused id is no id at all, never one cut down to fit (4294967303 is 7 once cut to 32 bits).
        if (bad.name.starts_with("id-") && all.front()->ResourcePath() == "SampleItems/Bad") {
            // Reached only when the bad file still yields a definition and lost just its id; a
            // file refused whole leaves Valid at the front.
            EXPECT_EQ(all.front()->Id(), -1);
        }
        EXPECT_TRUE(testing_support::RefusedNaming(log, "SampleItems/Bad.json"));
    }
}
