#include "engine/Core/ServiceRegistry.h"

#include <atomic>

namespace engine {

size_t detail::NextServiceTypeId() {
    // Type ids are handed out from static initialisers and any thread's first use alike.
    static std::atomic<size_t> next{0};
    return next++;
}

void ServiceRegistry::Store(size_t id, void* service, void (*destroy)(void*)) {
    if (id >= _slots.size()) _slots.resize(id + 1, nullptr);
    _slots[id] = service;
    _order.push_back({id, service, destroy});
}

void ServiceRegistry::RemoveId(size_t id) {
    if (id >= _slots.size() || !_slots[id]) return;
    for (size_t i = _order.size(); i-- > 0;)
        if (_order[i].id == id) {
            const Owned owned = _order[i];
            _order.erase(_order.begin() + static_cast<std::ptrdiff_t>(i));
            // The slot empties first, so a destructor that asks for its own type gets a new one
            // rather than itself half destroyed.
            _slots[id] = nullptr;
            owned.destroy(owned.service);
            return;
        }
}

void ServiceRegistry::Clear() {
    while (!_order.empty()) {
        const Owned owned = _order.back();
        _order.pop_back();
        _slots[owned.id] = nullptr;
        owned.destroy(owned.service);
    }
}

}  // namespace engine
