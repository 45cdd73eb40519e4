#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
size_t NextServiceTypeId();
// A small dense number per service type, so a lookup is one index into a vector.
template <class T>
size_t ServiceTypeId() {
    static const size_t id = NextServiceTypeId();
    return id;
}
}  // namespace detail

// The services of one owner (the runtime, or one scene): each type at most once, made on first use
// with its default constructor, destroyed with the owner, newest first, so a service made while
// another was being made goes before the one that needed it. Main thread only.
class ServiceRegistry {
public:
    ServiceRegistry() = default;
    ~ServiceRegistry() { Clear(); }
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;

    // The service, made now when there is none.
    template <class T>
    T& Get() {
        const size_t id = detail::ServiceTypeId<T>();
        if (id < _slots.size() && _slots[id]) [[likely]]
            return *static_cast<T*>(_slots[id]);
        return Make<T>(id);
    }

    // The service, or null when none has been made.
    template <class T>
    T* Find() const {
        const size_t id = detail::ServiceTypeId<T>();
        return id < _slots.size() ? static_cast<T*>(_slots[id]) : nullptr;
    }

    // Puts a service made by the caller in place of any there is (which is destroyed first).
    template <class T, class... A>
    T& Emplace(A&&... args) {
        Remove<T>();
        auto made = std::make_unique<T>(std::forward<A>(args)...);
        T& service = *made;
        Store(detail::ServiceTypeId<T>(), made.release(), &Delete<T>);
        return service;
    }

    // Destroys the service now, if there is one; the next Get makes a fresh one.
    template <class T>
    void Remove() {
        RemoveId(detail::ServiceTypeId<T>());
    }

    // Destroys every service, newest first; services made meanwhile go too.
    void Clear();
    size_t Count() const { return _order.size(); }

private:
    // Out of line, so the lookup above stays small enough to inline wherever a service is asked for.
    template <class T>
    [[gnu::noinline]] T& Make(size_t id) {
        auto made = std::make_unique<T>();
        T& service = *made;
        Store(id, made.release(), &Delete<T>);
        return service;
    }
    template <class T>
    static void Delete(void* service) {
        delete static_cast<T*>(service);
    }
    void Store(size_t id, void* service, void (*destroy)(void*));
    void RemoveId(size_t id);

    struct Owned {
        size_t id;
        void* service;
        void (*destroy)(void*);
    };
    std::vector<void*> _slots;   // by type id; null where none
    std::vector<Owned> _order;   // oldest first
};

}  // namespace engine
