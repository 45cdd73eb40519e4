#include "engine/Services/Preferences.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Files/AtomicFile.h"
#include "engine/Files/PersistentData.h"

namespace engine {
namespace {

constexpr std::string_view FILE_NAME = "Preferences.json";

struct Store {
    bool loaded = false;
    std::filesystem::path folder;
    nlohmann::json values = nlohmann::json::object();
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
    const std::filesystem::path path = PersistentData::PathFor(FILE_NAME);
    if (std::optional<nlohmann::json> read = AtomicFile::ReadJson(path)) {
        if (read->is_object())
            store.values = std::move(*read);
        else
            AtomicFile::MoveAside(path, "the file does not hold a JSON object");
    }
    return store.values;
}

const nlohmann::json* Find(std::string_view key) {
    const nlohmann::json& values = Values();
    const auto it = values.find(std::string(key));
    return it == values.end() ? nullptr : &*it;
}

}  // namespace

void Preferences::SetInt(std::string_view key, int value) {
    Values()[std::string(key)] = value;
}

int Preferences::GetInt(std::string_view key, int defaultValue) {
    const nlohmann::json* v = Find(key);
    if (!v || !v->is_number_integer()) return defaultValue;
    // A hand-edited number too large for an int is as unusable as a wrong type.
    if (v->is_number_unsigned()) {
        const auto u = v->get<uint64_t>();
        return u <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u)
                                                                           : defaultValue;
    }
    const auto i = v->get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(i);
}

void Preferences::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Error(fmt::format("The preference '{}' was not set: its value is not a finite number.", key));
        return;
    }
    Values()[std::string(key)] = value;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    const nlohmann::json* v = Find(key);
    if (!v || !v->is_number()) return defaultValue;
    return v->get<float>();
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Values()[std::string(key)] = std::string(value);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    const nlohmann::json* v = Find(key);
    if (!v || !v->is_string()) return std::string(defaultValue);
    return v->get<std::string>();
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
    return AtomicFile::Write(PersistentData::PathFor(FILE_NAME), text);
}

void Preferences::Reload() {
    // Each runtime reads the file afresh, so without one there is nothing to drop.
    if (!Runtime::TryCurrent()) return;
    Store& store = TheStore();
    store.loaded = false;
    store.values = nlohmann::json::object();
}

}  // namespace engine
