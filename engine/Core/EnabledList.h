#pragma once

#include <algorithm>
#include <vector>

#include "engine/Core/Runtime.h"

namespace engine {

// The enabled components of one kind (cameras, lights...) of the current runtime, in the order they
// were enabled. A list of the runtime's, so a new runtime starts with none.
template <class T>
class EnabledList {
public:
    static const std::vector<T*>& All() {
        static const std::vector<T*> none;
        const std::vector<T*>* list = Find();
        return list ? *list : none;
    }
    static void Add(T& item) { Service<EnabledList>()._items.push_back(&item); }
    // Safe after the runtime went, from a destructor that runs later.
    static void Remove(T& item) {
        if (std::vector<T*>* list = Find()) std::erase(*list, &item);
    }

private:
    static std::vector<T*>* Find() {
        EnabledList* found = FindService<EnabledList>();
        return found ? &found->_items : nullptr;
    }
    std::vector<T*> _items;
};

}  // namespace engine
