#pragma once

#include "Engine/Math/Random.h"

#include <cstddef>
#include <ranges>
#include <utility>
#include <vector>

namespace Brisel::Sdk {

// Generic list helpers over any sequence: batching, random picks and random order. Draws use the
// engine's generator, so a seeded run repeats them.
class ListExtensions {
public:
    template <std::ranges::input_range R>
    using Element = std::ranges::range_value_t<R>;

    // Consecutive batches of `batchCount` elements, the last one shorter; a count of 0 or less makes
    // batches of one. A count at least the length gives one batch of everything (an empty sequence
    // gives one empty batch).
    template <std::ranges::input_range R>
    static std::vector<std::vector<Element<R>>> Batch(const R& enumerable, int batchCount) {
        std::vector<Element<R>> list = ToList(enumerable);
        std::vector<std::vector<Element<R>>> batches;
        if (static_cast<long long>(batchCount) >= static_cast<long long>(list.size())) {
            batches.push_back(std::move(list));
            return batches;
        }
        const std::size_t size = batchCount > 0 ? static_cast<std::size_t>(batchCount) : 1;
        std::vector<Element<R>> current;
        for (auto& element : list) {
            current.push_back(std::move(element));
            if (current.size() >= size) batches.push_back(std::exchange(current, {}));
        }
        if (!current.empty()) batches.push_back(std::move(current));
        return batches;
    }

    // One element drawn uniformly, or a default-made element (none for pointers) when empty.
    template <std::ranges::input_range R>
    static Element<R> RandomOrDefault(const R& collection) {
        std::vector<Element<R>> list = ToList(collection);
        if (list.empty()) return Element<R>{};
        return std::move(list[Draw(list.size())]);
    }

    // `count` distinct elements in the order drawn; everything in its own order when `count` is at
    // least the length; none for a count of 0 or less.
    template <std::ranges::input_range R>
    static std::vector<Element<R>> Randoms(const R& collection, int count) {
        std::vector<Element<R>> list = ToList(collection);
        if (list.empty() || count <= 0) return {};
        if (static_cast<std::size_t>(count) >= list.size()) return list;
        std::vector<bool> taken(list.size(), false);
        std::vector<Element<R>> picked;
        picked.reserve(static_cast<std::size_t>(count));
        // Refusing repeats ends: fewer than all are asked for, so a free index is always left.
        while (picked.size() < static_cast<std::size_t>(count)) {
            const std::size_t index = Draw(list.size());
            if (taken[index]) continue;
            taken[index] = true;
            picked.push_back(list[index]);
        }
        return picked;
    }

    // The elements in a random order, position by position each taking an unused index. With
    // `hardRandom` no element keeps its place.
    template <std::ranges::input_range R>
    static std::vector<Element<R>> Shuffle(const R& enumerable, bool hardRandom = false) {
        std::vector<Element<R>> list = ToList(enumerable);
        if (list.size() < 2) return list;
        const std::size_t n = list.size();
        std::vector<std::size_t> unused(n);
        for (std::size_t i = 0; i < n; ++i) unused[i] = i;
        std::vector<std::size_t> order(n);
        for (std::size_t position = 0; position < n; ++position) {
            std::vector<std::size_t> candidates;
            candidates.reserve(unused.size());
            for (std::size_t index : unused)
                if (!hardRandom || index != position) candidates.push_back(index);
            if (candidates.empty()) {
                // Only the last position can be left with nothing but its own index. Trading with a
                // random earlier position keeps both out of place: that one held another index, and
                // the last index was still unused. So the draw always ends.
                const std::size_t other = Draw(n - 1);
                order[position] = order[other];
                order[other] = position;
                break;
            }
            const std::size_t chosen = candidates[Draw(candidates.size())];
            order[position] = chosen;
            std::erase(unused, chosen);
        }
        std::vector<Element<R>> shuffled;
        shuffled.reserve(n);
        for (std::size_t index : order) shuffled.push_back(list[index]);
        return shuffled;
    }

private:
    template <std::ranges::input_range R>
    static std::vector<Element<R>> ToList(const R& sequence) {
        std::vector<Element<R>> list;
        for (const auto& element : sequence) list.push_back(element);
        return list;
    }
    // An index in [0, size), as the engine's random range draws it.
    static std::size_t Draw(std::size_t size) {
        return static_cast<std::size_t>(engine::GlobalRandom().Range(0, static_cast<int>(size)));
    }
};

}  // namespace Brisel::Sdk
