#include "character/Damage/DamageTracker.h"

#include <fmt/format.h>

#include "engine/Core/Log.h"

std::unordered_map<const IDamageSource*, std::shared_ptr<DamageTracker::DamageDealtEvent>>
    DamageTracker::s_DamageDealtHandlers;

namespace {
std::string Describe(const IDamageSource* source) { return source ? source->SourceName() : std::string(); }
}  // namespace

bool DamageTracker::IsRegistered(const IDamageSource* source) {
    return source && s_DamageDealtHandlers.count(source) > 0;
}

void DamageTracker::RegisterSource(IDamageSource* source) {
    if (!source) return;
    if (IsRegistered(source)) {
        engine::Log::Error(fmt::format("Source is already registered, {}.", Describe(source)));
        return;
    }
    s_DamageDealtHandlers.emplace(source, nullptr);
}

void DamageTracker::UnregisterSource(IDamageSource* source) {
    auto it = source ? s_DamageDealtHandlers.find(source) : s_DamageDealtHandlers.end();
    if (it == s_DamageDealtHandlers.end()) {
        engine::Log::Error(fmt::format("Source is not registered, {}.", Describe(source)));
        return;
    }
    s_DamageDealtHandlers.erase(it);
}

engine::EventToken DamageTracker::AddListener(IDamageSource* source, DamageDealtDelegate listener) {
    auto it = source ? s_DamageDealtHandlers.find(source) : s_DamageDealtHandlers.end();
    if (it == s_DamageDealtHandlers.end()) {
        engine::Log::Warning(fmt::format("The damage source is not registered, {}.", Describe(source)));
        return 0;
    }
    if (!it->second) it->second = std::make_shared<DamageDealtEvent>();
    return it->second->Add(std::move(listener));
}

void DamageTracker::RemoveListener(IDamageSource* source, engine::EventToken listener) {
    auto it = source ? s_DamageDealtHandlers.find(source) : s_DamageDealtHandlers.end();
    if (it == s_DamageDealtHandlers.end()) {
        engine::Log::Warning(fmt::format("The damage source is not registered {}.", Describe(source)));
        return;
    }
    if (it->second) it->second->Remove(listener);
}

void DamageTracker::RegisterDamage(IDamageReceiver& receiver, DamageResult result, float damage,
                                   const DamageArgs& args) {
    auto it = args.Source ? s_DamageDealtHandlers.find(args.Source) : s_DamageDealtHandlers.end();
    if (it == s_DamageDealtHandlers.end()) {
        engine::Log::Warning(fmt::format("The damage source is not registered, {}.", Describe(args.Source)));
        return;
    }
    // Held while it runs: a listener may unregister the source.
    if (std::shared_ptr<DamageDealtEvent> handlers = it->second) handlers->Raise(receiver, result, damage, args);
}
