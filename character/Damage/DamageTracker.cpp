/*
 * Routes each reported hit to the listeners of the source that dealt it. A source must be
 * registered before listeners can be added or its damage reported; calls for an unknown source are
 * logged and dropped. The table is a service of the runtime, and each entry holds an event that is
 * made when the first listener arrives.
 */
#include "character/Damage/DamageTracker.h"

#include <unordered_map>

#include <fmt/format.h>

#include "engine/Core/Log.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Runtime.h"

namespace {

using Handlers = std::unordered_map<engine::Ref<IDamageSource>, std::shared_ptr<DamageTracker::DamageDealtEvent>>;

struct DamageTrackerState {
    Handlers handlers;
};

Handlers& Registered() { return engine::Service<DamageTrackerState>().handlers; }

// Accepts null, so the log messages can name a missing source as an empty string.
std::string Describe(const IDamageSource* source) { return source ? source->SourceName() : std::string(); }

// The entry of a live source; a source that is no engine object has none.
Handlers::iterator Find(const IDamageSource* source) {
    Handlers& handlers = Registered();
    // The Ref is only a lookup key; the cast lets it be built from a const pointer, and the source
    // isn't changed.
    engine::Ref<IDamageSource> key(const_cast<IDamageSource*>(source));
    // A null source makes an empty key and ends up here as end(), which callers treat as not
    // registered.
    return key ? handlers.find(key) : handlers.end();
}

}  // namespace

bool DamageTracker::IsRegistered(const IDamageSource* source) { return Find(source) != Registered().end(); }

void DamageTracker::RegisterSource(IDamageSource* source) {
    if (!source) return;
    engine::Ref<IDamageSource> key(source);
    if (!key) {
        engine::Log::Error(fmt::format("Source is not an engine object, {}.", Describe(source)));
        return;
    }
    Handlers& handlers = Registered();
    // A second registration leaves the first entry as it is, with its listeners.
    if (handlers.count(key) > 0) {
        engine::Log::Error(fmt::format("Source is already registered, {}.", Describe(source)));
        return;
    }
    // Sources destroyed without unregistering leave entries nothing can reach; they go here.
    std::erase_if(handlers, [](const auto& entry) { return !entry.first; });
    // The null event marks a source nobody listens to yet.
    handlers.emplace(std::move(key), nullptr);
}

void DamageTracker::UnregisterSource(IDamageSource* source) {
    auto it = Find(source);
    if (it == Registered().end()) {
        engine::Log::Error(fmt::format("Source is not registered, {}.", Describe(source)));
        return;
    }
    Registered().erase(it);
}

engine::EventToken DamageTracker::AddListener(IDamageSource* source, DamageDealtDelegate listener) {
    auto it = Find(source);
    if (it == Registered().end()) {
        engine::Log::Warning(fmt::format("The damage source is not registered, {}.", Describe(source)));
        // Stands for no subscription, as nothing was added.
        return 0;
    }
    if (!it->second) it->second = std::make_shared<DamageDealtEvent>();
    return it->second->Add(std::move(listener));
}

void DamageTracker::RemoveListener(IDamageSource* source, engine::EventToken listener) {
    auto it = Find(source);
    if (it == Registered().end()) {
        engine::Log::Warning(fmt::format("The damage source is not registered {}.", Describe(source)));
        return;
    }
    // The event is null if no listener was ever added, and then there is nothing to remove.
    if (it->second) it->second->Remove(listener);
}

void DamageTracker::RegisterDamage(IDamageReceiver& receiver, DamageResult result, float damage,
                                   const DamageArgs& args) {
    // Null for a hit without a source or with a destroyed one; such a hit ends in the warning
    // below and reaches no listener.
    IDamageSource* source = args.Source.Get();
    auto it = Find(source);
    if (it == Registered().end()) {
        engine::Log::Warning(fmt::format("The damage source is not registered, {}.", Describe(source)));
        return;
    }
    // Held while it runs: a listener may unregister the source.
    if (std::shared_ptr<DamageDealtEvent> handlers = it->second) handlers->Raise(receiver, result, damage, args);
}
