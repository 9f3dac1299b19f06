/*
 * Checks how the list helpers split, sample and shuffle sequences, using short runs of letters
 * whose order makes a result easy to judge. Batches are flattened to bracketed text and compared
 * whole, while the random helpers are run many times and tested for properties that hold whatever
 * is drawn. The random tests seed the engine's shared generator before drawing, so a failure
 * repeats with the same draws. The input letters are distinct and ascending, and the checks for
 * repeats and for lost elements rest on that.
 */
#include "Sdk/Scripts/Extensions/ListExtensions.h"

#include "Engine/Math/Random.h"
#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Brisel::Sdk::ListExtensions;

std::vector<char> Letters(int count) {
    std::vector<char> out;
    for (int i = 0; i < count; ++i) out.push_back(static_cast<char>('a' + i));
    return out;
}

// Brackets make the batch borders visible: one empty batch reads "[]", while no batches at all
// would read "". The empty-input cases depend on that difference.
std::string Join(const std::vector<std::vector<char>>& batches) {
    std::string out;
    for (const auto& batch : batches) out += "[" + std::string(batch.begin(), batch.end()) + "]";
    return out;
}

struct BatchCase {
    std::string name;
    int length;
    // The size of each batch, not how many there are: 5 letters with 2 here give three batches,
    // [ab][cd][e].
    int batchCount;
    std::string expected;
};

class ListExtensionsBatchTest : public ::testing::TestWithParam<BatchCase> {};

TEST_P(ListExtensionsBatchTest, SplitsInOrder) {
    const BatchCase& c = GetParam();
    EXPECT_EQ(Join(ListExtensions::Batch(Letters(c.length), c.batchCount)), c.expected);
}

// A size of zero or less acts as 1, and a size beyond the length gives one batch with everything.
// Empty input still yields a single empty batch, so callers can count on at least one in these
// cases.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ListExtensionsBatchTest,
    ::testing::Values(BatchCase{"five by two", 5, 2, "[ab][cd][e]"}, BatchCase{"six by two", 6, 2, "[ab][cd][ef]"},
                      BatchCase{"five by five", 5, 5, "[abcde]"}, BatchCase{"five by nine", 5, 9, "[abcde]"},
                      BatchCase{"five by one", 5, 1, "[a][b][c][d][e]"},
                      BatchCase{"three by zero", 3, 0, "[a][b][c]"}, BatchCase{"three by minus two", 3, -2, "[a][b][c]"},
                      BatchCase{"empty by three", 0, 3, "[]"}, BatchCase{"empty by zero", 0, 0, "[]"}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

struct RandomsCase {
    std::string name;
    int length;
    int count;
    size_t expectedSize;
    // Set where all ten letters are due: the result must then equal the source, order included,
    // not just hold the same letters.
    bool wholeListInOrder;
};

class ListExtensionsRandomsTest : public ::testing::TestWithParam<RandomsCase> {
protected:
    // Runs before each case, so its draws don't depend on which tests ran earlier.
    void SetUp() override { engine::GlobalRandom().Seed(7); }
};

TEST_P(ListExtensionsRandomsTest, PicksDistinctElements) {
    const RandomsCase& c = GetParam();
    const auto source = Letters(c.length);
    for (int round = 0; round < 50; ++round) {
        const auto picked = ListExtensions::Randoms(source, c.count);
        ASSERT_EQ(picked.size(), c.expectedSize);
        // The set drops duplicates, so the sizes agree only when no letter was picked twice.
        EXPECT_EQ(std::set<char>(picked.begin(), picked.end()).size(), picked.size()) << "a repeat";
        for (char p : picked) EXPECT_NE(std::find(source.begin(), source.end(), p), source.end());
        if (c.wholeListInOrder) {
            EXPECT_EQ(picked, source);
        }
    }
}

// The count is held between 0 and the length: 12 of 10 gives 10, and -1 gives 0.
INSTANTIATE_TEST_SUITE_P(
    Counts, ListExtensionsRandomsTest,
    ::testing::Values(RandomsCase{"three of ten", 10, 3, 3, false}, RandomsCase{"nine of ten", 10, 9, 9, false},
                      RandomsCase{"ten of ten", 10, 10, 10, true}, RandomsCase{"twelve of ten", 10, 12, 10, true},
                      RandomsCase{"zero of ten", 10, 0, 0, false}, RandomsCase{"minus one of ten", 10, -1, 0, false},
                      RandomsCase{"two of none", 0, 2, 0, false}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

TEST(ListExtensionsTest, RandomsOfThreeReachesEveryElementOverManyDraws) {
    engine::GlobalRandom().Seed(11);
    const auto source = Letters(10);
    std::set<char> seen;
    // With even draws a given letter is missed in one round with chance 0.7, so in all 200 with
    // about 1e-31. A missing letter means it can't be reached.
    for (int round = 0; round < 200; ++round)
        for (char p : ListExtensions::Randoms(source, 3)) seen.insert(p);
    EXPECT_EQ(seen.size(), source.size());
}

TEST(ListExtensionsTest, RandomOrDefaultDrawsEveryElementAndDefaultsWhenEmpty) {
    engine::GlobalRandom().Seed(3);
    const std::list<std::string> names{"a", "b", "c"};  // any sequence, not only vectors
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) seen.insert(ListExtensions::RandomOrDefault(names));
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));

    // An empty sequence gives the element type's value-initialised default: empty text, a null
    // pointer or zero.
    EXPECT_EQ(ListExtensions::RandomOrDefault(std::vector<std::string>{}), "");
    EXPECT_EQ(ListExtensions::RandomOrDefault(std::vector<std::shared_ptr<int>>{}), nullptr);
    EXPECT_EQ(ListExtensions::RandomOrDefault(std::vector<int>{}), 0);
}

struct ShuffleCase {
    std::string name;
    int length;
    // Demands that no element stays at its own index.
    bool hardRandom;
};

class ListExtensionsShuffleTest : public ::testing::TestWithParam<ShuffleCase> {};

// Many seeds, so every way the draw can go is met: with hardRandom the last position is often
// left with only its own index, which must neither hang nor keep that element in place.
TEST_P(ListExtensionsShuffleTest, KeepsEveryElementAndEnds) {
    const ShuffleCase& c = GetParam();
    const auto source = Letters(c.length);
    bool someMoved = false;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        engine::GlobalRandom().Seed(seed);
        const auto shuffled = ListExtensions::Shuffle(source, c.hardRandom);
        // The source is ascending, so sorting a true rearrangement restores it exactly; a lost or
        // doubled letter would show.
        auto sorted = shuffled;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, source) << "seed " << seed;
        // Collected over all seeds, because a soft shuffle may rightly return the source order for
        // some of them.
        if (shuffled != source) someMoved = true;
        if (!c.hardRandom) continue;
        for (size_t i = 0; i < shuffled.size(); ++i)
            ASSERT_NE(shuffled[i], source[i]) << "element " << i << " kept its place, seed " << seed;
    }
    EXPECT_TRUE(someMoved);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, ListExtensionsShuffleTest,
    ::testing::Values(ShuffleCase{"two hard", 2, true}, ShuffleCase{"three hard", 3, true},
                      ShuffleCase{"seven hard", 7, true}, ShuffleCase{"seven soft", 7, false},
                      ShuffleCase{"two soft", 2, false}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

// Two elements have just one arrangement with neither in place, the swap, so the seed can't
// matter. A single element has none, and must come back as it is even with the flag set.
TEST(ListExtensionsTest, ShuffleOfTwoHardAlwaysSwapsAndOfOneOrNoneCopies) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        engine::GlobalRandom().Seed(seed);
        EXPECT_EQ(ListExtensions::Shuffle(std::vector<int>{1, 2}, true), (std::vector<int>{2, 1}));
    }
    EXPECT_EQ(ListExtensions::Shuffle(std::vector<int>{5}, true), std::vector<int>{5});
    EXPECT_TRUE(ListExtensions::Shuffle(std::vector<int>{}, true).empty());
}

TEST(ListExtensionsTest, ShuffleWithoutHardRandomSometimesKeepsAPlace) {
    int kept = 0;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        engine::GlobalRandom().Seed(seed);
        const auto shuffled = ListExtensions::Shuffle(Letters(4));
        // Adds 1 for each letter found at its own index. An even shuffle leaves one in place on
        // average, so about 200 are expected here.
        for (size_t i = 0; i < shuffled.size(); ++i) kept += shuffled[i] == static_cast<char>('a' + i);
    }
    EXPECT_GT(kept, 0);
}

}  // namespace
