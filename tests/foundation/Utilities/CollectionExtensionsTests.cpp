/*
 * Pins down how the list helpers choose, search, sort and clean up, with most of the weight on
 * edge cases such as empty lists, bad indices and duplicates. The selection helpers take the last
 * index by reference, read it to decide and write the new one back, so a caller keeps one int
 * between calls. Random tests seed the shared generator first, which makes each run repeatable.
 * The clean-up helpers change the list in place and are tried on plain pointers and on engine
 * references.
 */
#include "foundation/Utilities/CollectionExtensions.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Math/Random.h"
#include "tests/support/EngineTest.h"

using engine::Random;

// The index moves on by one before the element is read, so a last index of 2 in a list of three
// gives element 0.
TEST(CollectionExtensions, SequenceWrapsRoundFromAnyIndex) {
    const std::vector<std::string> list{"a", "b", "c"};
    int last = 2;
    EXPECT_EQ(CollectionExtensions::SelectSequence(list, last), "a");
    EXPECT_EQ(last, 0);
    EXPECT_EQ(CollectionExtensions::SelectSequence(list, last), "b");
    EXPECT_EQ(last, 1);

    // The next index is wrapped into 0 to 2 for negative starts as well: -5 moves to -4, which
    // wraps to 2. For INT_MAX the step must not overflow an int: INT_MAX leaves remainder 1 by 3,
    // and one further is 2.
    const struct {
        int start;
        int expected;
    } cases[] = {{-1, 0}, {-2, 2}, {-5, 2}, {7, 2}, {INT_MAX, 2}};
    for (const auto& c : cases) {
        int index = c.start;
        EXPECT_EQ(CollectionExtensions::SelectSequence(list, index), list[c.expected]) << c.start;
        EXPECT_EQ(index, c.expected) << c.start;
    }

    // An empty list gives a default value, 0 for int, and leaves the caller's index alone.
    int untouched = 4;
    EXPECT_EQ(CollectionExtensions::SelectSequence(std::vector<int>{}, untouched), 0);
    EXPECT_EQ(untouched, 4);
}

TEST(CollectionExtensions, RandomExcludeLastAlternatesBetweenTwo) {
    Random::Seed(11);
    const std::vector<int> list{10, 20};
    int last = 0;
    for (int i = 0; i < 20; ++i) {
        // With two elements the only allowed pick is the other one, so the result is known in
        // advance despite the random choice.
        const int expected = list[1 - last];
        EXPECT_EQ(CollectionExtensions::SelectRandomExcludeLast(list, last), expected);
        EXPECT_EQ(list[last], expected);
    }
}

TEST(CollectionExtensions, RandomExcludeLastNeverRepeatsAndCoversTheRest) {
    Random::Seed(12);
    const std::vector<int> list{1, 2, 3, 4};
    int last = 0;
    // Starting from the value at index 0 makes the first pick count as well: it may not be 1.
    int previous = list[last];
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int picked = CollectionExtensions::SelectRandomExcludeLast(list, last);
        ASSERT_NE(picked, previous);
        // The index written back must point at the value returned, or the next call would exclude
        // the wrong element.
        ASSERT_EQ(list[last], picked);
        seen.insert(picked);
        previous = picked;
    }
    // All four values appear, including 1, which was barred only from the first pick.
    EXPECT_EQ(seen.size(), 4u);
}

TEST(CollectionExtensions, RandomExcludeLastWithNothingElseToPickReturnsTheLastOne) {
    Random::Seed(13);
    // Exclusion goes by value and not by index. With equal values no candidate is left, so any
    // valid index may come back and only its range is checked.
    const std::vector<int> allEqual{5, 5, 5};
    int last = 1;
    EXPECT_EQ(CollectionExtensions::SelectRandomExcludeLast(allEqual, last), 5);
    EXPECT_GE(last, 0);
    EXPECT_LT(last, 3);

    // A single element is returned whatever the index says, and the index is not corrected: 9
    // stays 9.
    int single = 9;
    EXPECT_EQ(CollectionExtensions::SelectRandomExcludeLast(std::vector<int>{7}, single), 7);
    EXPECT_EQ(single, 9);
    EXPECT_EQ(CollectionExtensions::SelectRandomExcludeLast(std::vector<int>{}, single), 0);

    // Repeats of the remembered value are skipped, only the different one can come out.
    const std::vector<int> mostlyEqual{5, 5, 8, 5};
    // Index 3 remembers the value 5, which rules out indices 0, 1 and 3 and leaves only the 8 at
    // index 2.
    int index = 3;
    EXPECT_EQ(CollectionExtensions::SelectRandomExcludeLast(mostlyEqual, index), 8);
    EXPECT_EQ(index, 2);
}

TEST(CollectionExtensions, RandomExcludeLastTreatsABadIndexAsZero) {
    Random::Seed(14);
    const std::vector<int> list{10, 20};
    // Each bad index is read as 0, so 10 counts as the last value and 20 at index 1 is the only
    // choice. The index is valid again afterwards.
    for (const int bad : {-1, 2, 99, INT_MIN}) {
        int last = bad;
        EXPECT_EQ(CollectionExtensions::SelectRandomExcludeLast(list, last), 20) << bad;
        EXPECT_EQ(last, 1) << bad;
    }
}

TEST(CollectionExtensions, SelectDispatchesOnTheSelectionType) {
    Random::Seed(15);
    const std::vector<int> list{1, 2, 3};
    int last = 0;
    EXPECT_EQ(CollectionExtensions::Select(list, last, SelectionType::Sequence), 2);
    EXPECT_EQ(last, 1);
    // The sequence step left the index at 1, so the value to avoid is 2.
    EXPECT_NE(CollectionExtensions::Select(list, last, SelectionType::RandomExcludeLast), 2);

    // Plain Random may repeat itself, so the test only asks that 100 draws reach every element.
    std::set<int> seen;
    for (int i = 0; i < 100; ++i)
        seen.insert(CollectionExtensions::Select(list, last, SelectionType::Random));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(CollectionExtensions::SelectRandom(std::vector<int>{}), 0);

    // An unknown selection type gives the default value. 0 is not in the list, so it cannot be
    // mistaken for a pick.
    EXPECT_EQ(CollectionExtensions::Select(list, last, static_cast<SelectionType>(7)), 0);
}

TEST(CollectionExtensions, SearchingAndOrdering) {
    const std::vector<int> a{4, 2, 9, 2};
    // 2 occurs at 1 and 3, and the first position is returned.
    EXPECT_EQ(CollectionExtensions::IndexOf(a, 2), 1);
    EXPECT_EQ(CollectionExtensions::IndexOf(a, 5), -1);
    EXPECT_TRUE(CollectionExtensions::ContainsAny(a, std::vector<int>{7, 9}));
    EXPECT_FALSE(CollectionExtensions::ContainsAny(a, std::vector<int>{7, 8}));
    // An empty list of candidates matches nothing.
    EXPECT_FALSE(CollectionExtensions::ContainsAny(a, std::vector<int>{}));

    // Lists with fewer than two elements count as ordered, and equal neighbours do not break the
    // order.
    EXPECT_TRUE(CollectionExtensions::IsOrdered(std::vector<int>{}));
    EXPECT_TRUE(CollectionExtensions::IsOrdered(std::vector<int>{3}));
    EXPECT_TRUE(CollectionExtensions::IsOrdered(std::vector<int>{1, 2, 2, 5}));
    EXPECT_FALSE(CollectionExtensions::IsOrdered(std::vector<int>{1, 3, 2}));
}

namespace {

// Orders by key only, so equal keys show whether the sort kept their original order.
struct Tagged {
    int key;
    char tag;
    bool operator<(const Tagged& other) const { return key < other.key; }
    // Equality compares the tag too, although the ordering ignores it. Without that, a sort that
    // swapped equal keys would still pass.
    bool operator==(const Tagged&) const = default;
};

}  // namespace

TEST(CollectionExtensions, OrderArrayIsStable) {
    // Key 1 must come out as b, e and key 3 as a, c, f, each in the order of the input.
    std::vector<Tagged> a{{3, 'a'}, {1, 'b'}, {3, 'c'}, {2, 'd'}, {1, 'e'}, {3, 'f'}};
    CollectionExtensions::OrderArray(a);
    EXPECT_EQ(a, (std::vector<Tagged>{{1, 'b'}, {1, 'e'}, {2, 'd'}, {3, 'a'}, {3, 'c'}, {3, 'f'}}));
    EXPECT_TRUE(CollectionExtensions::IsOrdered(a));
}

TEST(CollectionExtensions, RemoveAtIndexChecksTheIndex) {
    std::vector<int> a{1, 2, 3};
    CollectionExtensions::RemoveAtIndex(a, 1);
    EXPECT_EQ(a, (std::vector<int>{1, 3}));
    // After the first removal two elements remain, so index 2 equals the size and is already out
    // of range. A rejected call leaves the list unchanged.
    EXPECT_THROW(CollectionExtensions::RemoveAtIndex(a, 2), std::out_of_range);
    EXPECT_THROW(CollectionExtensions::RemoveAtIndex(a, -1), std::out_of_range);
    EXPECT_EQ(a.size(), 2u);
}

TEST(CollectionExtensions, RemoveAllNullDropsEmptySlots) {
    int x = 0, y = 0;
    // Empty slots at both ends and in between are removed, and the rest keep their order.
    std::vector<int*> a{nullptr, &x, nullptr, &y, nullptr};
    CollectionExtensions::RemoveAllNull(a);
    EXPECT_EQ(a, (std::vector<int*>{&x, &y}));
}

TEST(CollectionExtensions, DistinctPreserveNull) {
    int px = 0, qx = 0;
    int* const p = &px;
    int* const q = &qx;
    int* const n = nullptr;
    // Of the repeats of a value, one slot is emptied and any further copies are removed. The list
    // then keeps at most one empty slot, the earliest. In {p, n, p, q, q} the second p and second
    // q become empty and merge into the slot at index 1, leaving {p, n, q}.
    const struct {
        std::vector<int*> input;
        std::vector<int*> expected;
    } cases[] = {
        {{}, {}},
        {{p, q}, {p, q}},
        {{p, p}, {p, n}},  // a present pair leaves an empty slot
        {{p, q, p}, {p, q, n}},
        {{p, p, p}, {p, n}},  // extra copies go, then the pair rule applies
        {{n, n}, {n}},        // two empty slots collapse
        {{n, p, n, n}, {n, p}},
        {{p, n, p, q, q}, {p, n, q}},  // slots emptied along the way collapse with earlier ones
        {{q, p, n}, {q, p, n}},
    };
    for (const auto& c : cases) {
        std::vector<int*> a = c.input;
        CollectionExtensions::DistinctPreserveNull(a);
        EXPECT_EQ(a, c.expected) << "case of size " << c.input.size();
    }
}

namespace {
class RefsOfObjects : public testing_support::EngineTest {};
}  // namespace

TEST_F(RefsOfObjects, RemoveAllNullAndDistinctTreatDestroyedObjectsAsEmpty) {
    using engine::Ref;
    using engine::SceneObject;
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
    SceneObject* gone = SceneObject::Create("gone");
    // One reference is to an object about to be destroyed and one is null from the start. Both
    // must be treated alike.
    std::vector<Ref<SceneObject>> list{a, gone, nullptr, b, a};
    // Destroying at once makes the reference read as empty on the next line, without a frame in
    // between.
    engine::Object::DestroyImmediate(gone);
    CollectionExtensions::RemoveAllNull(list);
    EXPECT_EQ(list, (std::vector<Ref<SceneObject>>{a, b, a}));
    // The second a is a repeat, so {a, b, a} becomes {a, b, empty}.
    CollectionExtensions::DistinctPreserveNull(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], a);
    EXPECT_EQ(list[1], b);
    EXPECT_FALSE(list[2]);
}
