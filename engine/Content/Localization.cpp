#include "engine/Content/Localization.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "engine/Core/Log.h"
#include "engine/Core/Ref.h"

namespace engine {

CAMPER_REGISTER_TYPE(LocalizationTable)

const std::string* LocalizationTable::Find(std::string_view term) const {
    auto it = _terms.find(term);
    return it == _terms.end() ? nullptr : &it->second;
}

namespace {

struct State {
    bool loaded = false;
    std::string language{Localization::DEFAULT_LANGUAGE};
    // Languages in order of their first table, each with its tables in resource-path order.
    std::vector<std::pair<std::string, std::vector<const LocalizationTable*>>> tables;
    // Handles on the tables, so that unloading the assets nothing holds (the low-memory answer) never
    // takes one from under the pointers above.
    std::vector<Ref<LocalizationTable>> held;
    Event<const std::string&> languageChanged;
};

// Its tables point into loaded assets, so it goes with them.
State& StateOf() { return Resources::Derived<State>(); }

const std::vector<const LocalizationTable*>* TablesOf(const State& s, std::string_view language) {
    for (const auto& [name, list] : s.tables)
        if (name == language) return &list;
    return nullptr;
}

void LoadTables(State& s) {
    s.tables.clear();
    s.held.clear();
    for (LocalizationTable* table : Resources::LoadAll<LocalizationTable>(Localization::FOLDER)) {
        s.held.emplace_back(table);
        auto it = std::find_if(s.tables.begin(), s.tables.end(),
                               [&](const auto& entry) { return entry.first == table->Language(); });
        if (it == s.tables.end())
            s.tables.push_back({table->Language(), {table}});
        else
            it->second.push_back(table);
    }
    // Tried again on the next use while the folder is empty, so content that shows up later counts.
    s.loaded = !s.tables.empty();
}

State& Loaded() {
    State& s = StateOf();
    if (!s.loaded) {
        LoadTables(s);
        if (s.loaded && !TablesOf(s, s.language)) {
            s.language = TablesOf(s, Localization::DEFAULT_LANGUAGE)
                             ? std::string(Localization::DEFAULT_LANGUAGE)
                             : s.tables.front().first;
        }
    }
    return s;
}

}  // namespace

const std::string& Localization::CurrentLanguage() {
    return Loaded().language;
}

bool Localization::SetCurrentLanguage(std::string_view language) {
    State& s = Loaded();
    if (!TablesOf(s, language)) {
        Log::Error(fmt::format("Localization: there is no table for the language '{}'.", language));
        return false;
    }
    if (s.language == language) return true;
    s.language = std::string(language);
    // A copy, in case a listener switches the language again.
    const std::string now = s.language;
    s.languageChanged.Raise(now);
    return true;
}

std::vector<std::string> Localization::Languages() {
    std::vector<std::string> out;
    for (const auto& entry : Loaded().tables) out.push_back(entry.first);
    return out;
}

bool Localization::TryTranslate(std::string_view term, std::string& text) {
    if (term.empty()) return false;
    const State& s = Loaded();
    if (const auto* tables = TablesOf(s, s.language)) {
        for (const LocalizationTable* table : *tables) {
            if (const std::string* found = table->Find(term)) {
                text = *found;
                return true;
            }
        }
    }
    return false;
}

std::string Localization::Translate(std::string_view term) {
    std::string text;
    return TryTranslate(term, text) ? text : std::string(term);
}

std::string Localization::TranslateOrEmpty(std::string_view term) {
    std::string text;
    TryTranslate(term, text);
    return text;
}

void Localization::Reload() {
    State& s = StateOf();
    const std::string before = s.language;
    s.loaded = false;
    Loaded();
    if (s.language != before) {
        const std::string now = s.language;
        s.languageChanged.Raise(now);
    }
}

Event<const std::string&>& Localization::LanguageChanged() {
    return StateOf().languageChanged;
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::LocalizationTable)
