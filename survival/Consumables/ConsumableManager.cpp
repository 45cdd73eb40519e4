/*
 * Feeds characters from the interactables below this object and hides each used one until a later
 * game hour. An Interacted event leads to Consume, which feeds the character, hides the object and
 * records its return hour in _respawnData. The clock is listened to while that list has entries,
 * and OnHourChanged shows the ones that are due. Saving turns return hours into remaining hours
 * and loading turns them back, so a record does not depend on the clock's absolute reading.
 */
#include "survival/Consumables/ConsumableManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "character/Character/ICharacter.h"
#include "engine/Content/Localization.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "foundation/Audio/AudioDataSO.h"
#include "foundation/Audio/AudioManager.h"
#include "foundation/Utilities/MathExtensions.h"
#include "survival/Interaction/IHoverableInteractable.h"
#include "survival/Vessik/World/World.h"
#include "survival/Vitals/IHungerManagerCC.h"
#include "survival/Vitals/IThirstManagerCC.h"

CAMPER_REGISTER_TYPE(ConsumableManager)
CAMPER_REGISTER_TYPE_AS(ConsumableManager::SaveData, "ConsumableManager.SaveData")

namespace {

// Clamps each end on its own, so a range wholly outside the limits collapses to one value: 1200 to
// 1500 within 1000 becomes 1000 to 1000.
engine::Vector2Int Bounded(const engine::Vector2Int& range, int low, int high) {
    return {std::clamp(range.x, low, high), std::clamp(range.y, low, high)};
}

// A draw from `range`, both ends included.
int Draw(const engine::Vector2Int& range, int low, int high) {
    return MathExtensions::GetRandomFromRange(Bounded(range, low, high));
}

std::string Replaced(std::string text, std::string_view slot, const std::string& value) {
    // The search resumes behind the inserted value, so a value that contains the slot text cannot
    // make the loop run forever.
    for (size_t at = text.find(slot); at != std::string::npos; at = text.find(slot, at + value.size()))
        text.replace(at, slot.size(), value);
    return text;
}

// What one use gives, as the player reads it: "15-20", or "15" for a fixed amount.
std::string RangeText(const engine::Vector2Int& range) {
    return range.x == range.y ? fmt::format("{}", range.x) : fmt::format("{}-{}", range.x, range.y);
}

}  // namespace

ConsumableManager::~ConsumableManager() = default;

void ConsumableManager::OnCreate() { InitializeConsumables(); }

void ConsumableManager::InitializeConsumables() {
    // Hidden ones too, so the index of each stays the same whichever were hidden when the scene was made.
    for (IHoverableInteractable* consumable : GetSceneObject().GetComponentsInChildren<IHoverableInteractable>(true))
        _consumables.emplace_back(consumable);

    // With the default name the term is "BlueberryKey"; without a translation the plain name
    // serves as the title.
    _title = engine::Localization::TranslateOrEmpty(_consumableName + "Key");
    if (_title.empty()) _title = _consumableName;
    _description = engine::Localization::TranslateOrEmpty(DESCRIPTION_TERM);
    if (!_description.empty()) {
        // The same limits as the draws in TryConsume, so the text never promises an amount that
        // cannot be drawn.
        const engine::Vector2Int hunger = Bounded(_hungerRestore, -MAX_RESTORE, MAX_RESTORE);
        const engine::Vector2Int thirst = Bounded(_thirstRestore, -MAX_RESTORE, MAX_RESTORE);
        // With the default ranges {0} becomes "15-20" for hunger and {1} becomes "5-10" for
        // thirst.
        _description = Replaced(Replaced(_description, "{0}", RangeText(hunger)), "{1}", RangeText(thirst));
    }

    for (const auto& ref : _consumables) {
        IHoverableInteractable* consumable = ref.Get();
        // One token is stored per consumable in the same order as _consumables; OnDestroy pairs
        // the two lists by index.
        _interactedTokens.push_back(consumable->Interacted.Add(
            [this](IInteractable& used, ICharacter& character) { Consume(used, character); }));
        // The description set below is already translated and has its numbers filled in, so it
        // must not be treated as a term.
        consumable->SetTranslateDescription(false);
        consumable->SetTitle(_title);
        if (!_description.empty()) consumable->SetDescription(_description);
    }
}

void ConsumableManager::OnDestroy() {
    // A consumable may be gone before its manager, so the reference is checked before its handler
    // is removed.
    for (size_t i = 0; i < _consumables.size(); ++i)
        if (IHoverableInteractable* consumable = _consumables[i].Get()) consumable->Interacted.Remove(_interactedTokens[i]);
    _interactedTokens.clear();
    _hours.Unsubscribe();
}

bool ConsumableManager::TryConsume(ICharacter& character) {
    IHungerManagerCC* hunger = nullptr;
    IThirstManagerCC* thirst = nullptr;
    const bool hasHunger = character.TryGetCC(hunger);
    const bool hasThirst = character.TryGetCC(thirst);
    // One of the two is enough: a character with only hunger gets only the hunger draw. The
    // refusal comes before any change or sound, and Consume relies on it to leave the consumable
    // visible.
    if (!hasHunger && !hasThirst) return false;
    if (hasHunger) hunger->SetHunger(hunger->Hunger() + static_cast<float>(Draw(_hungerRestore, -MAX_RESTORE, MAX_RESTORE)));
    if (hasThirst) thirst->SetThirst(thirst->Thirst() + static_cast<float>(Draw(_thirstRestore, -MAX_RESTORE, MAX_RESTORE)));
    if (AudioDataSO* audio = _consumeAudio.Get())
        if (AudioManager* manager = AudioManager::Instance()) manager->PlayClip2D(audio->Clip(), audio->Volume(), audio->Pitch());
    return true;
}

void ConsumableManager::Consume(IInteractable& consumable, ICharacter& character) {
    // A hidden one cannot be used again before it is back.
    if (!consumable.GetSceneObject().ActiveInHierarchy()) return;
    if (!TryConsume(character)) return;
    // Stored as an absolute hour: used at total hour 100 with a draw of 20, it returns at 120.
    Hide(consumable, _hours.Clock().TotalHours() + Draw(_respawnHours, 0, MAX_RESPAWN_HOURS));
}

void ConsumableManager::Hide(IInteractable& consumable, int32_t respawnHour) {
    consumable.GetSceneObject().SetActive(false);
    // The entry goes in before listening starts, since OnHourChanged drops the subscription when
    // it finds the list empty.
    _respawnData.push_back({engine::Ref<IInteractable>(&consumable), respawnHour});
    ListenToHours();
}

void ConsumableManager::ListenToHours() {
    _hours.Subscribe([this](int32_t total, int32_t passed) { OnHourChanged(total, passed); });
}

void ConsumableManager::OnHourChanged(int32_t totalHours, int32_t passedHours) {
    // A clock that moved backwards brings nothing back; the entries keep their hours.
    if (passedHours < 0) return;
    // From the end, so removing an entry skips none.
    for (size_t i = _respawnData.size(); i-- > 0;) {
        // Due means at or before the current hour, so a jump over several hours misses nothing: an
        // entry for 120 also returns when the clock goes from 118 straight to 125.
        if (_respawnData[i].RespawnHour > totalHours) continue;
        if (IInteractable* consumable = _respawnData[i].Consumable.Get()) consumable->GetSceneObject().SetActive(true);
        _respawnData.erase(_respawnData.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (_respawnData.empty()) _hours.Unsubscribe();
}

int ConsumableManager::IndexOf(const IInteractable* consumable) const {
    // Compared as IInteractable pointers, the type under which hidden entries are stored.
    for (size_t i = 0; i < _consumables.size(); ++i)
        if (static_cast<const IInteractable*>(_consumables[i].Get()) == consumable) return static_cast<int>(i);
    return -1;
}

std::unique_ptr<engine::SaveRecord> ConsumableManager::SaveMembers() {
    if (_respawnData.empty()) return nullptr;
    auto data = std::make_unique<SaveData>();
    const int32_t now = _hours.Clock().TotalHours();
    for (const RespawnData& entry : _respawnData) {
        const int index = IndexOf(entry.Consumable.Get());
        // Saved relative to now: an entry for hour 120 saved at hour 105 is written as 15.
        if (index >= 0) data->Respawns.push_back({index, entry.RespawnHour - now});
    }
    return data;
}

// Leaves the clock subscription as it is; LoadMembers settles that once the record's entries are
// in.
void ConsumableManager::ShowAll() {
    for (const RespawnData& entry : _respawnData)
        if (IInteractable* consumable = entry.Consumable.Get()) consumable->GetSceneObject().SetActive(true);
    _respawnData.clear();
}

void ConsumableManager::LoadMembers(const engine::SaveRecord& record) {
    const auto* data = dynamic_cast<const SaveData*>(&record);
    // A record of another type changes nothing, which is why this check precedes ShowAll.
    if (!data) return;
    // What was hidden before the load is the live scene's, not the record's: it comes back first.
    ShowAll();
    // Read from the clock being listened to, or from the world's time when there is no
    // subscription yet. It is held in 64 bits so that the addition below cannot overflow.
    const int64_t now = _hours.IsSubscribed() ? _hours.Clock().TotalHours() : World::Time().TotalHours();
    for (const RespawnSaveData& saved : data->Respawns) {
        // The scene may hold fewer consumables than when the record was made; such an entry is
        // skipped and the others still load.
        if (saved.ConsumableIndex < 0 || saved.ConsumableIndex >= static_cast<int32_t>(_consumables.size())) {
            engine::Log::Warning(fmt::format("{}: saved consumable {} is not among its {}, skipped", Name(),
                                             saved.ConsumableIndex, _consumables.size()));
            continue;
        }
        IInteractable* consumable = _consumables[static_cast<size_t>(saved.ConsumableIndex)].Get();
        if (!consumable || !consumable->GetSceneObject().ActiveSelf()) continue;  // gone, or listed twice
        // A zero or negative remainder gives an hour that has already come, so the consumable
        // returns at the next hour change.
        const int64_t hour = now + std::clamp<int64_t>(saved.RemainingHours, -MAX_RESPAWN_HOURS, MAX_RESPAWN_HOURS);
        Hide(*consumable, static_cast<int32_t>(hour));
    }
    // ShowAll may have emptied the list with the old subscription still running; if the record hid
    // nothing new, it ends here.
    if (_respawnData.empty()) _hours.Unsubscribe();
    SetEnabled(!data->Respawns.empty());
}

CAMPER_DEFINE_FIELDS(ConsumableManager)
