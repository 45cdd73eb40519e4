/*
 * Checks what an item kind promises and what an item made from it does: counts, weight, typed
 * properties, actions, rarity and random generation. One fixture walks the shipped content and
 * asserts structure, never particular numbers; the other builds small kinds in code or from
 * written JSON, so exact results can be traced. Items read their name, weight and stack limit
 * through their definition, and generators refer to properties and kinds by id. A test therefore
 * sets up definitions, types and generators first and makes items last.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <stdexcept>

#include "engine/Content/ContentRoot.h"
#include "engine/Content/Serialization.h"
#include "survival/Inventory/DummyItem.h"
#include "survival/Inventory/Item.h"
#include "survival/Inventory/ItemGenerator.h"
#include "survival/Inventory/ItemProperty.h"
#include "survival/Inventory/ItemRarityLevel.h"
#include "survival/Inventory/CraftingData.h"
#include "survival/Inventory/VitalsData.h"
#include "tests/survival/ItemFixture.h"

using engine::Resources;

namespace {
// Two action kinds, one deriving from the other, to tell exact-type questions from "is a" ones.
// Never performed here, so every answer is the plainest.
class IdleAction : public ItemAction {
public:
    float GetDuration(ItemSlot&, ICharacter&) override { return 0.0f; }
    float GetDuration(const std::shared_ptr<IItem>&, ICharacter&) override { return 0.0f; }
    bool IsPerformable(ItemSlot&, ICharacter&) override { return false; }
    bool IsPerformable(const std::shared_ptr<IItem>&, ICharacter&) override { return false; }

protected:
    engine::Routine C_PerformAction(ICharacter&, ItemSlot&, float) override { co_return; }
    engine::Routine C_PerformAction(ICharacter&, std::shared_ptr<IItem>, float) override { co_return; }
};
// A QuickUseAction is also a UseAction, while OtherAction shares nothing with it but IdleAction. A
// search for UseAction therefore tells the two kinds of question apart.
class UseAction : public IdleAction {};
class QuickUseAction final : public UseAction {};
class OtherAction final : public IdleAction {};
}  // namespace

class ShippedItems : public testing_support::EngineTest {};

// What holds for any shipped content, whatever a designer makes of the numbers and texts.
TEST_F(ShippedItems, EveryKindLoadsFromItsContentFolderAndItsReferencesResolve) {
    const auto& kinds = ItemDefinition::Definitions();
    // This stops the test at once, because with no kinds loaded the loop below would pass without
    // checking anything.
    ASSERT_FALSE(kinds.empty());
    // The tag has to resolve by name here because the loop reaches a tag only through an item that
    // carries it.
    ASSERT_NE(ItemTagDefinition::GetWithName("Wieldable"), nullptr);
    for (const ItemDefinition* kind : kinds) {
        SCOPED_TRACE(kind->Name());
        // Comparing pointers also catches duplicates: if two kinds shared an id or a name, the
        // lookup could return just one of them and the other would fail here.
        EXPECT_EQ(ItemDefinition::GetWithId(kind->Id()), kind);
        EXPECT_EQ(ItemDefinition::GetWithName(kind->Name()), kind);
        EXPECT_GE(kind->StackSize(), 1);
        EXPECT_GE(kind->Weight(), 0);
        ASSERT_NE(kind->Rarity(), nullptr);
        // A kind may have no category. If it has one, the link must hold in both directions, so
        // the category has to list the kind as well.
        if (const ItemCategoryDefinition* category = kind->ParentGroup()) {
            const auto& members = category->Members();
            EXPECT_NE(std::find(members.begin(), members.end(), kind), members.end());
        }
        // Tag id 0 means untagged and is allowed. Any other id must lead to a tag, and that tag's
        // item list must lead back to this kind.
        if (kind->Tag().Id() != 0) {
            const ItemTagDefinition* tag = kind->Tag().Def();
            ASSERT_NE(tag, nullptr);
            const auto tagged = ItemDefinition::GetAllItemsWithTag(tag);
            ASSERT_TRUE(tagged);
            EXPECT_NE(std::find(tagged->begin(), tagged->end(), kind), tagged->end());
        }
    }
    // A null tag gives no list at all; it does not mean "the items without a tag".
    EXPECT_FALSE(ItemDefinition::GetAllItemsWithTag(nullptr));
}

class ItemTest : public ItemFixture {};

TEST_F(ItemTest, NewItemsClampTheirCountToTheStackAndGetTheirPropertiesInOrder) {
    auto* durability = Add<ItemPropertyDefinition>("ItemProperties/Durability", 1, "Durability");
    durability->SetType(ItemPropertyType::Float);
    auto* charges = Add<ItemPropertyDefinition>("ItemProperties/Charges", 2, "Charges");
    charges->SetType(ItemPropertyType::Integer);
    ItemDefinition* single = Kind(1, "Lamp", 1, 1);
    // The generator fields are property id, random or not, and range. Charges is fixed at 3 and
    // Durability is drawn from 50 to 60. Id 2 is listed before id 1 on purpose, so the checks
    // below show that properties follow the generator order and not the ids.
    single->SetPropertyGenerators({{2, false, {3, 0}}, {1, true, {50, 60}}});
    ItemDefinition* stack = Kind(2, "Nail", 0.1f, 5);

    // A new item holds at least 1, so 0 and -4 are raised to 1, and 9 is cut to the stack size of
    // 1. SetStackCount is different: it can bring an existing item down to 0.
    for (int count : {0, -4, 1, 9}) EXPECT_EQ(::Item(single, count).StackCount(), 1) << count;
    EXPECT_EQ(::Item(stack, 3).StackCount(), 3);
    EXPECT_EQ(::Item(stack, 7).StackCount(), 5);

    ::Item lamp(single, 1);
    ASSERT_EQ(lamp.Properties().size(), 2u);
    EXPECT_EQ(lamp.Properties()[0]->Name(), "Charges");
    EXPECT_EQ(lamp.Properties()[0]->Integer(), 3);
    // Durability is random, so its bounds are all that can be asserted.
    EXPECT_GE(lamp.Properties()[1]->Float(), 50);
    EXPECT_LE(lamp.Properties()[1]->Float(), 60);
    EXPECT_EQ(lamp.ToString(), "Item Name: Lamp | Stack Size: 1");

    // Written as try and catch because the message is checked too, not just the exception type.
    try {
        ::Item none(nullptr, 1);
        FAIL() << "made an item without a definition";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Cannot create an item from a null item definition.");
    }
}

TEST_F(ItemTest, AnItemWhoseDefinitionWasUnloadedReadsAsOneWithout) {
    // The kind comes from a content file rather than from code, so that Resources can unload it by
    // path later in the test.
    Write("Items/Stone.json", R"({"$type": "ItemDefinition", "_id": 7, "_itemName": "Stone", "_weight": 2,
                                  "_stackSize": 4})");
    auto* stone = Resources::Load<ItemDefinition>("Items/Stone");
    ASSERT_NE(stone, nullptr);
    Item item(stone, 3);
    EXPECT_FLOAT_EQ(item.TotalWeight(), 6);

    // The item outlives its definition here. Its reference then reads as null instead of pointing
    // at a destroyed asset, and everything derived from it falls back: the name to empty, the
    // weight from 3 x 2 = 6 to 0.
    Resources::Unload("Items/Stone");
    EXPECT_EQ(item.Definition(), nullptr);
    EXPECT_EQ(item.Name(), "");
    EXPECT_FLOAT_EQ(item.TotalWeight(), 0);
    // The upper limit of the clamp is now 0, so asking for 2 leaves 0.
    item.SetStackCount(2);  // no stack size without a definition
    EXPECT_EQ(item.StackCount(), 0);
}

TEST_F(ItemTest, StackCountIsClampedAndReportedOnlyWhenItChanges) {
    ::Item nails(Kind(1, "Nail", 0.1f, 5), 2);
    int raised = 0;
    nails.StackCountChanged.Add([&] { ++raised; });
    // From 2, the request for 7 is clamped to 5 and raises the event once. Asking for 5 again
    // changes nothing and stays quiet. Then -3 is clamped to 0, which is the second change.
    nails.SetStackCount(7);
    EXPECT_EQ(nails.StackCount(), 5);
    nails.SetStackCount(5);
    EXPECT_EQ(raised, 1);
    nails.SetStackCount(-3);
    EXPECT_EQ(nails.StackCount(), 0);
    EXPECT_EQ(raised, 2);
}

TEST_F(ItemTest, TypedSettersActOnlyOnTheirOwnTypeAndSmallChangesStayQuiet) {
    ItemProperty property(1, ItemPropertyType::Float, 10);
    int changed = 0;
    property.Changed.Add([&](ItemProperty&) { ++changed; });
    // The property is a Float, so these four calls are ignored, even SetDouble. The value stays 10
    // and no event is raised.
    property.SetInteger(3);
    property.SetBoolean(true);
    property.SetItemId(4);
    property.SetDouble(2);
    EXPECT_FLOAT_EQ(property.Float(), 10);
    // A step of 0.0005 is stored but not announced, as the Double() check shows. The next step,
    // from 10.0005 to 10.0025, is 0.002 and does raise Changed. Listeners can therefore lag
    // slightly behind the stored value.
    property.SetFloat(10.0005f);
    EXPECT_EQ(changed, 0);
    EXPECT_NEAR(property.Double(), 10.0005, 1e-6);
    property.SetFloat(10.0025f);
    EXPECT_EQ(changed, 1);

    struct Case {
        ItemPropertyType type;
        double value;
        bool boolean;
        int integer;
    };
    for (const Case& c : {Case{ItemPropertyType::Boolean, 0.5, true, 0}, Case{ItemPropertyType::Integer, -2.7, true, -2},
                          Case{ItemPropertyType::Item, 0, false, 0}}) {
        ItemProperty p(1, c.type, c.value);
        EXPECT_EQ(p.Boolean(), c.value > 0);
        // Integer() cuts towards zero: 0.5 reads as 0 and -2.7 as -2, not -3.
        EXPECT_EQ(p.Integer(), c.integer);
    }
    ItemProperty flag(1, ItemPropertyType::Boolean, 0);
    flag.SetBoolean(true);
    // A boolean lives in the same number as the other types, with true stored as 1.
    EXPECT_EQ(flag.Double(), 1);

    // The clone takes the id, type and value but not the listener added above, so changing the
    // clone never reaches those who watch the original.
    auto copy = property.Clone();
    EXPECT_EQ(copy->Id(), 1);
    EXPECT_EQ(copy->Type(), ItemPropertyType::Float);
    EXPECT_EQ(copy->Double(), property.Double());
    EXPECT_TRUE(copy->Changed.Empty());
}

TEST_F(ItemTest, GeneratedValuesFollowThePropertyType) {
    struct Case {
        ItemPropertyType type;
        bool random;
        engine::Vector2 range;
        double low, high;
    };
    // Boolean and Item kinds take the start of the range even when marked random: {1, 5} gives 1
    // and {7, 9} gives 7. A fixed Integer keeps its fraction, 2.9. A random Integer behaves as if
    // both ends were cut to whole numbers and the upper one left out: {2.9, 5.5} gives 2 to 4.
    // When both ends cut to the same number, as with {3.2, 3.8}, that number is the result.
    const Case cases[] = {
        {ItemPropertyType::Boolean, true, {1, 5}, 1, 1},  {ItemPropertyType::Item, true, {7, 9}, 7, 7},
        {ItemPropertyType::Integer, false, {2.9f, 8}, 2.9, 2.9}, {ItemPropertyType::Integer, true, {2.9f, 5.5f}, 2, 4},
        {ItemPropertyType::Integer, true, {3.2f, 3.8f}, 3, 3},   {ItemPropertyType::Float, true, {1, 2}, 1, 2},
        {ItemPropertyType::Double, false, {4, 9}, 4, 4},
    };
    auto* property = Add<ItemPropertyDefinition>("ItemProperties/Value", 1, "Value");
    for (const Case& c : cases) {
        // The generator is given just the property id, so it learns the type from this shared
        // definition. The type has to be set before drawing.
        property->SetType(c.type);
        const ItemPropertyGenerator generator(1, c.random, c.range);
        for (int draw = 0; draw < 40; ++draw) {
            const double value = generator.GetValue();
            // The margin absorbs the float range: 2.9f widened to double is about 2.9000001,
            // slightly above the literal 2.9.
            EXPECT_GE(value, c.low - 1e-6) << static_cast<int>(c.type);
            EXPECT_LE(value, c.high + 1e-6) << static_cast<int>(c.type);
            if (c.type == ItemPropertyType::Integer && c.random) {
                EXPECT_EQ(value, std::trunc(value));
            }
        }
    }
    // No property has id 99, so there is nothing to make and the result is null.
    EXPECT_EQ(ItemPropertyGenerator(99, false, {1, 1}).GenerateItemProperty(), nullptr);
}

TEST_F(ItemTest, AttachmentsAddTheirOwnWeightToTheWholeStack) {
    auto* slot = Add<ItemPropertyDefinition>("ItemProperties/Scope", 1, "Scope");
    slot->SetType(ItemPropertyType::Item);
    ItemDefinition* rifle = Kind(1, "Rifle", 2, 3);
    // The slot starts with the fixed value 2, which is the id of the Scope kind made on the next
    // line. Each rifle then weighs 2 + 0.5, and three of them 7.5.
    rifle->SetPropertyGenerators({{1, false, {2, 0}}});
    Kind(2, "Scope", 0.5f, 1);
    ::Item stack(rifle, 3);
    EXPECT_FLOAT_EQ(stack.TotalWeight(), 7.5f);
    // No kind has id 77, so the attachment adds nothing and 3 x 2 = 6 remains.
    stack.Properties()[0]->SetItemId(77);
    EXPECT_FLOAT_EQ(stack.TotalWeight(), 6.0f);

    DummyItem dummy;
    EXPECT_EQ(dummy.TotalWeight(), 0);
    EXPECT_EQ(dummy.Id(), 0);
    // A dummy weighs 0 until it has a definition. After that it is kind weight times count, 2 x 2
    // = 4, without the scope, because a dummy carries no properties even for a kind that has
    // generators.
    dummy.SetDefinition(rifle);
    dummy.SetStackCount(2);
    EXPECT_FLOAT_EQ(dummy.TotalWeight(), 4);
    EXPECT_TRUE(dummy.Properties().empty());
}

TEST_F(ItemTest, CopiesCloneThePropertiesAndFollowTheirOwn) {
    auto* durability = Add<ItemPropertyDefinition>("ItemProperties/Durability", 1, "Durability");
    durability->SetType(ItemPropertyType::Float);
    ItemDefinition* rope = Kind(1, "Rope", 1, 5);
    rope->SetPropertyGenerators({{1, false, {80, 0}}});
    ::Item original(rope, 4);
    ::Item copy(original, 9);
    // Copying takes the given count as it is. Rope stacks to 5, yet the copy holds 9, whereas a
    // newly made item would have been cut to 5.
    EXPECT_EQ(copy.StackCount(), 9);
    int copyChanged = 0, originalChanged = 0;
    copy.PropertyChanged.Add([&] { ++copyChanged; });
    original.PropertyChanged.Add([&] { ++originalChanged; });
    // The item passes its properties' changes on through PropertyChanged. Had the copy shared the
    // property object, the original would have been notified and would read 20 instead of 80.
    copy.Properties()[0]->SetFloat(20);
    EXPECT_EQ(copyChanged, 1);
    EXPECT_EQ(originalChanged, 0);
    EXPECT_FLOAT_EQ(original.Properties()[0]->Float(), 80);
}

TEST_F(ItemTest, ActionsAreSearchedByExactTypeOrByKindAsEachQuestionSays) {
    auto* category = Add<ItemCategoryDefinition>("ItemCategories/Tools", 1, "Tools");
    ItemDefinition* knife = Kind(1, "Knife", 1, 1, 0, category);
    ItemDefinition* loose = Kind(2, "Loose", 1, 1);
    // These locals own the actions and must outlive the checks, since the kinds receive references
    // to them.
    auto own = engine::DataAsset::CreateInstance<QuickUseAction>();
    auto base = engine::DataAsset::CreateInstance<OtherAction>();
    knife->SetActions({engine::Ref<ItemAction>(own.get())});

    // Without base actions the own array comes back, and the other way round.
    EXPECT_EQ(knife->GetAllActions().size(), 1u);
    category->SetBaseActions({engine::Ref<ItemAction>(base.get())});
    ASSERT_EQ(knife->GetAllActions().size(), 2u);
    // The kind's own actions come first and the category's base actions follow.
    EXPECT_EQ(knife->GetAllActions()[1].Get(), base.get());

    // This question compares exact types over own and base actions together. It denies UseAction
    // although the knife has a class derived from it.
    EXPECT_TRUE(knife->HasActionOfType(typeid(QuickUseAction)));
    EXPECT_TRUE(knife->HasActionOfType(typeid(OtherAction)));
    EXPECT_FALSE(knife->HasActionOfType(typeid(UseAction)));
    // GetActionOfType asks "is a" instead, so the quick action answers for UseAction. It searches
    // the base actions too.
    EXPECT_EQ(knife->GetActionOfType<UseAction>(), own.get());
    EXPECT_EQ(knife->GetActionOfType<OtherAction>(), base.get());
    OtherAction* found = nullptr;
    // TryGetItemAction looks at the kind's own actions alone, so the category's OtherAction is not
    // found.
    EXPECT_FALSE(knife->TryGetItemAction(found));
    QuickUseAction* quick = nullptr;
    EXPECT_TRUE(knife->TryGetItemAction(quick));
    EXPECT_FALSE(loose->HasActionOfType(typeid(OtherAction)));

    std::vector<ItemDefinition*> definitions;
    std::vector<QuickUseAction*> actions;
    // Both lists are filled together, the kind in one and its matching action in the other. The
    // loose kind has no actions and adds to neither.
    EXPECT_TRUE(ItemDefinition::GetAllItemsWithAction(definitions, actions));
    EXPECT_EQ(definitions, (std::vector<ItemDefinition*>{knife}));
    EXPECT_EQ(actions, (std::vector<QuickUseAction*>{own.get()}));
}

TEST_F(ItemTest, WithoutRarityAssetsTheCommonRarityIsMadeWithItsDefaults) {
    ItemRarityLevel* common = ItemRarityLevel::CommonRarity();
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->Name(), "Common");
    EXPECT_FLOAT_EQ(common->Chance(), 0.5f);
    EXPECT_EQ(common->Color(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    // The second call returns the same object, so the default is made once and comparing rarities
    // by pointer works.
    EXPECT_EQ(ItemRarityLevel::CommonRarity(), common);
}

TEST_F(ItemTest, TheCommonRarityIsFoundByNameInItsFolderIgnoringCase) {
    auto rare = engine::DataAsset::CreateInstance<ItemRarityLevel>();
    rare->SetName("Rare");
    auto common = engine::DataAsset::CreateInstance<ItemRarityLevel>();
    // The name need not be equal: it is enough that it contains "common" in any case, as
    // "UNCOMMON-ish" does. "Rare" does not, though its path comes first.
    common->SetName("UNCOMMON-ish");
    Resources::AddManual("RarityLevels/A", std::move(rare));
    // Ownership moves into Resources, which leaves the local pointer empty, so the address to
    // compare with has to come from the return value.
    ItemRarityLevel* expected = static_cast<ItemRarityLevel*>(Resources::AddManual("RarityLevels/B", std::move(common)));
    EXPECT_EQ(ItemRarityLevel::CommonRarity(), expected);
}

TEST_F(ItemTest, GeneratorsPickTheirKindAndCount) {
    auto* food = Add<ItemCategoryDefinition>("ItemCategories/Food", 1, "Food");
    ItemDefinition* apple = Kind(1, "Apple", 0.2f, 10, 0, food);
    ItemGenerator generator;
    engine::ReadContext context;
    // Read from JSON with a range of 0 to 0, the generator still yields one apple. Further down, a
    // generator built in code with the same range gives null from CreateItem.
    generator.ReadFields(nlohmann::json{{"_method", 0}, {"_item", 1}, {"_minCount", 0}, {"_maxCount", 0}}, context);
    auto made = generator.GenerateItem();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Definition(), apple);
    EXPECT_EQ(made->StackCount(), 1);

    // The arguments are method, item id, category id, smallest and largest count. The item id of 0
    // plays no part for this method, and the category holds just the apple, so the kind is certain
    // and the count alone varies.
    const ItemGenerator ranged(ItemGenerationMethod::RandomFromCategory, 0, 1, 2, 4);
    for (int draw = 0; draw < 30; ++draw) {
        auto item = ranged.GenerateItem();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Definition(), apple);
        EXPECT_GE(item->StackCount(), 2);
        EXPECT_LE(item->StackCount(), 4);
    }
    EXPECT_EQ(ItemGenerator(ItemGenerationMethod::Random, 0, 0, 1, 1).GetItemDefinition(), apple);
    // An unknown id gives null, while a method outside the enumeration throws, as the last check
    // shows.
    EXPECT_EQ(ItemGenerator(ItemGenerationMethod::Specific, 42, 0, 1, 1).GenerateItem(), nullptr);
    EXPECT_EQ(ItemGenerator(ItemGenerationMethod::Specific, 1, 0, 0, 0).CreateItem(apple), nullptr);
    EXPECT_THROW(ItemGenerator(static_cast<ItemGenerationMethod>(7), 1, 0, 1, 1).GetItemDefinition(), std::out_of_range);
}
