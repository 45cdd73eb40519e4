#pragma once

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Math/Random.h"
#include "foundation/Utilities/SelectionType.h"

// Presence<T> says whether an element counts as a real object or as an empty slot ("null"), for
// RemoveAllNull and DistinctPreserveNull: raw pointers when not null, engine handles while their
// object lives. Another type opts in with its own specialisation. There is deliberately no general
// fallback: a type without one fails to compile rather than guessing what empty means.
template <typename T>
struct Presence;

template <typename T>
struct Presence<T*> {
    static bool IsPresent(T* const& pointer) { return pointer != nullptr; }
};

template <typename T>
struct Presence<engine::Ref<T>> {
    static bool IsPresent(const engine::Ref<T>& ref) { return static_cast<bool>(ref); }
};

template <typename T>
bool IsPresent(const T& value) {
    return Presence<T>::IsPresent(value);
}

// Helpers over std::vector<T> for any copyable T. Where a result can be "none" it is T{}.
class CollectionExtensions {
public:
    template <typename T>
    static T Select(const std::vector<T>& list, int& lastIndex, SelectionType type) {
        switch (type) {
            case SelectionType::Random:
                return SelectRandom(list);
            case SelectionType::RandomExcludeLast:
                return SelectRandomExcludeLast(list, lastIndex);
            case SelectionType::Sequence:
                return SelectSequence(list, lastIndex);
        }
        return T{};
    }

    template <typename T>
    static T SelectRandom(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[engine::Random::Range(0, Count(list))];
    }

    // A random element different (by ==) from the one at lastIndex, which is updated to the pick.
    // An invalid lastIndex counts as 0. If every element equals that one there is nothing else to
    // pick, so it is returned as is.
    template <typename T>
    static T SelectRandomExcludeLast(const std::vector<T>& list, int& lastIndex) {
        if (list.empty()) return T{};
        if (list.size() == 1) return list.front();
        const int count = Count(list);
        if (lastIndex < 0 || lastIndex >= count) lastIndex = 0;
        const T& last = list[lastIndex];
        if (std::all_of(list.begin(), list.end(), [&](const T& element) { return element == last; }))
            return last;
        while (true) {
            const int index = engine::Random::Range(0, count);
            lastIndex = index;
            if (!(list[index] == last)) return list[index];
        }
    }

    // The element after lastIndex, wrapping round; lastIndex is updated to it.
    template <typename T>
    static T SelectSequence(const std::vector<T>& list, int& lastIndex) {
        if (list.empty()) return T{};
        const double count = static_cast<double>(list.size());
        double next = std::fmod(static_cast<double>(lastIndex) + 1.0, count);
        if (next < 0.0) next += count;
        lastIndex = static_cast<int>(next);
        return list[lastIndex];
    }

    template <typename T>
    static bool ContainsAny(const std::vector<T>& a, const std::vector<T>& b) {
        return std::any_of(b.begin(), b.end(), [&](const T& element) { return IndexOf(a, element) >= 0; });
    }

    // -1 when absent.
    template <typename T>
    static int IndexOf(const std::vector<T>& a, const T& element) {
        for (int i = 0; i < Count(a); ++i) {
            if (a[i] == element) return i;
        }
        return -1;
    }

    // Non-decreasing by operator<.
    template <typename T>
    static bool IsOrdered(const std::vector<T>& a) {
        for (std::size_t i = 1; i < a.size(); ++i) {
            if (a[i] < a[i - 1]) return false;
        }
        return true;
    }

    // Stable ascending sort in place, needing only operator<. Quadratic: meant for short lists.
    template <typename T>
    static void OrderArray(std::vector<T>& a) {
        for (std::size_t i = 1; i < a.size(); ++i) {
            for (std::size_t j = i; j > 0 && a[j] < a[j - 1]; --j) std::swap(a[j], a[j - 1]);
        }
    }

    // Throws std::out_of_range for a bad index.
    template <typename T>
    static void RemoveAtIndex(std::vector<T>& a, int index) {
        if (index < 0 || index >= Count(a)) throw std::out_of_range("CollectionExtensions::RemoveAtIndex");
        a.erase(a.begin() + index);
    }

    // Drops every entry that is not present (see Presence).
    template <typename T>
    static void RemoveAllNull(std::vector<T>& a) {
        std::erase_if(a, [](const T& element) { return !IsPresent(element); });
    }

    // Thins out duplicates while keeping slots in place: a present entry that occurs exactly twice
    // has its later copy emptied (set to T{}); with more than two copies, or two empty ones, the
    // later copy is removed and the same position looked at again.
    template <typename T>
    static void DistinctPreserveNull(std::vector<T>& a) {
        std::size_t i = 0;
        while (i < a.size()) {
            const T entry = a[i];
            std::size_t count = 0;
            std::size_t last = i;
            for (std::size_t j = 0; j < a.size(); ++j) {
                if (a[j] == entry) {
                    ++count;
                    last = j;
                }
            }
            if (count == 2 && IsPresent(entry)) {
                a[last] = T{};
                ++i;
            } else if (count >= 2) {
                a.erase(a.begin() + static_cast<std::ptrdiff_t>(last));
            } else {
                ++i;
            }
        }
    }

private:
    template <typename T>
    static int Count(const std::vector<T>& list) {
        return static_cast<int>(list.size());
    }
};
