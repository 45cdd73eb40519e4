#include "engine/Services/Preferences.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Files/AtomicFile.h"
#include "engine/Files/JsonText.h"
#include "engine/Files/PersistentData.h"

namespace engine {
namespace {

constexpr std::string_view FILE_NAME = "Preferences.json";

struct Store {
    bool loaded = false;
    std::filesystem::path folder;
    nlohmann::json values = nlohmann::json::object();
    // Keys whose value a getter could not use, told once after each load.
    std::set<std::string, std::less<>> reported;
};

// The runtime's: a new runtime reads the file afresh and sees nothing of an earlier one's unsaved values.
Store& TheStore() { return Service<Store>(); }

nlohmann::json& Values() {
    Store& store = TheStore();
    const std::filesystem::path folder = PersistentData::Folder();
    if (store.loaded && store.folder == folder) return store.values;

    store.loaded = true;
    store.folder = folder;
    store.values = nlohmann::json::object();
    store.reported.clear();
    const std::filesystem::path path = Preferences::FilePath();
    if (std::optional<nlohmann::json> read = AtomicFile::ReadJsonObject(path)) store.values = std::move(*read);
    return store.values;
}

const nlohmann::json* Find(std::string_view key) {
    const nlohmann::json& values = Values();
    const auto it = values.find(std::string(key));
    return it == values.end() ? nullptr : &*it;
}

// The stored value as the getter's type, or the caller's default. A value of another type or beyond the
// type's range (a hand edit, or a key read with the wrong getter) is told once per key after a load; it
// stays in the file as it is.
template <class T, class Read>
T Typed(std::string_view key, T defaultValue, std::string_view kind, Read read) {
    const nlohmann::json* v = Find(key);
    if (!v) return defaultValue;
    if (std::optional<T> value = read(*v)) return *std::move(value);
    if (TheStore().reported.emplace(key).second)
        Log::Warning(fmt::format("'{}': the preference {} holds {}, which is no {}; the default {} is used.",
                                 Preferences::FilePath().string(), JsonPreview(std::string(key), 60),
                                 JsonPreview(*v, 60), kind, defaultValue));
    return defaultValue;
}

}  // namespace

void Preferences::SetInt(std::string_view key, int value) {
    Values()[std::string(key)] = value;
}

int Preferences::GetInt(std::string_view key, int defaultValue) {
    return Typed(key, defaultValue, "int", [](const nlohmann::json& v) { return JsonWhole<int>(v); });
}

void Preferences::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Error(fmt::format("The preference '{}' was not set: its value is not a finite number.", key));
        return;
    }
    Values()[std::string(key)] = value;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    return Typed(key, defaultValue, "float", [](const nlohmann::json& v) { return JsonFloat(v); });
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Values()[std::string(key)] = std::string(value);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    return Typed(key, std::string(defaultValue), "string", [](const nlohmann::json& v) {
        return v.is_string() ? std::optional<std::string>(v.get<std::string>()) : std::nullopt;
    });
}

bool Preferences::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

void Preferences::DeleteKey(std::string_view key) {
    Values().erase(std::string(key));
}

void Preferences::DeleteAll() {
    Values() = nlohmann::json::object();
}

std::filesystem::path Preferences::FilePath() {
    return PersistentData::PathFor(FILE_NAME);
}

bool Preferences::Save() {
    const nlohmann::json& values = Values();
    std::string text;
    try {
        text = values.dump(4);
    } catch (const nlohmann::json::type_error&) {
        // Only text that is not UTF-8 fails to dump; save the rest rather than nothing.
        Log::Warning("Some preference text is not valid UTF-8; it is saved with replacement characters.");
        text = values.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    text += '\n';
    return AtomicFile::Write(FilePath(), text);
}

void Preferences::Reload() {
    // Each runtime reads the file afresh, so without one there is nothing to drop.
    if (!Runtime::TryCurrent()) return;
    Store& store = TheStore();
    store.loaded = false;
    store.values = nlohmann::json::object();
    store.reported.clear();
}

}  // namespace engine
