/*
 * Names, finds and reads the save files of option sets, and makes instances holding their shipped
 * defaults. A file is named after the set's full type name; TakeOverOldSaveFile renames one still
 * under the simple name, and so belongs before ReadSaveFile. LoadAssetInstance looks for a shipped
 * asset of exactly the requested type and hands out a clone, falling back to a newly created
 * instance.
 */
#include "foundation/Options/UserOptionsUtility.h"

#include <system_error>

#include <fmt/format.h>

#include "engine/Content/Resources.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/ComponentType.h"
#include "engine/Core/Log.h"
#include "engine/Files/AtomicFile.h"
#include "engine/Files/PersistentData.h"
#include "foundation/Options/UserOptions.h"

std::filesystem::path UserOptionsUtility::GetSaveDirectoryPath() {
    const std::filesystem::path folder = engine::PersistentData::PathFor(OPTIONS_FOLDER);
    std::error_code ec;
    // A folder that cannot be made is reported by the write that needs it.
    std::filesystem::create_directories(folder, ec);
    return folder;
}

// Writes namespaces with dots: Quintarel::InputOptions becomes Quintarel.InputOptions.
std::string UserOptionsUtility::FullTypeName(std::type_index type) {
    const std::string demangled = engine::ComponentType::Demangle(type.name());
    std::string name;
    name.reserve(demangled.size());
    for (size_t i = 0; i < demangled.size(); ++i) {
        if (demangled.compare(i, 2, "::") == 0) {
            name += '.';
            // Together with the loop's own step this passes both colons.
            ++i;
        } else {
            name += demangled[i];
        }
    }
    return name;
}

// Works byte by byte, so a two-byte UTF-8 letter turns into two underscores. An empty name becomes
// "_" and ".a" becomes "_.a", so the result is never empty and never starts with a dot.
std::string UserOptionsUtility::SafeFileName(std::string_view name) {
    std::string safe;
    safe.reserve(name.size() + 1);
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '-' || c == '_';
        safe += plain ? c : '_';
    }
    if (safe.empty() || safe.front() == '.') safe.insert(safe.begin(), '_');
    return safe;
}

std::filesystem::path UserOptionsUtility::GetSavePath(std::type_index type) {
    return GetSaveDirectoryPath() / (SafeFileName(FullTypeName(type)) + ".json");
}

void UserOptionsUtility::TakeOverOldSaveFile(std::type_index type) {
    const std::filesystem::path path = GetSavePath(type);
    const std::filesystem::path old =
        path.parent_path() /
        (SafeFileName(engine::TypeRegistry::SimpleName(engine::ComponentType::Demangle(type.name()))) + ".json");
    std::error_code ec;
    // The names are equal when the type's full and simple names match, and then there is nothing
    // to move. symlink_status does not follow links, so even a dangling link at the new path
    // counts as existing and is not replaced by the rename.
    if (old == path || std::filesystem::exists(std::filesystem::symlink_status(path, ec)) ||
        !std::filesystem::is_regular_file(old, ec))
        return;
    std::filesystem::rename(old, path, ec);
    if (ec)
        engine::Log::Error(fmt::format("'{}' could not be renamed to '{}': {}. The options start from their "
                                       "defaults; the old file is left as it is.",
                                       old.string(), path.string(), ec.message()));
    else
        engine::Log::Info(fmt::format("'{}' was renamed to '{}'.", old.string(), path.string()));
}

// Null, after logging, for an unregistered type. Otherwise the caller owns the result and can
// change it without touching the shipped asset.
std::unique_ptr<UserOptions<>> UserOptionsUtility::LoadAssetInstance(std::type_index type) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find(type);
    if (!info) {
        engine::Log::Error(fmt::format("'{}' is no registered option set; it has no shipped defaults.",
                                       engine::ComponentType::Demangle(type.name())));
        return nullptr;
    }
    // Compares the dynamic type exactly: a set deriving from the requested one does not match.
    auto isSet = [type](const engine::Object* o) { return o && std::type_index(typeid(*o)) == type; };
    const UserOptions<>* shipped = nullptr;
    if (engine::Object* named = engine::Resources::LoadObject(std::string(OPTIONS_PATH) + info->name);
        isSet(named))
        shipped = static_cast<const UserOptions<>*>(named);
    if (!shipped)
        for (const UserOptions<>* any : engine::Resources::LoadAll<UserOptions<>>(OPTIONS_PATH))
            if (isSet(any)) {
                // The first match in the order LoadAll returns wins.
                shipped = any;
                break;
            }
    std::unique_ptr<engine::DataAsset> copy =
        shipped
            ? shipped->Clone()
            : std::unique_ptr<engine::DataAsset>(static_cast<engine::DataAsset*>(info->create().release()));
    return std::unique_ptr<UserOptions<>>(dynamic_cast<UserOptions<>*>(copy.release()));
}

// The pointers are borrowed from the set, in declaration order, and must not be used after it is
// destroyed.
std::vector<IOption*> UserOptionsUtility::FindOptions(const UserOptions<>& instance) {
    std::vector<IOption*> options;
    for (const auto& named : instance.Options()) options.push_back(named.option);
    return options;
}

std::optional<nlohmann::json> UserOptionsUtility::ReadSaveFile(const std::filesystem::path& path) {
    return engine::AtomicFile::ReadJsonObject(path);
}
