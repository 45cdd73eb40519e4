#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class IOption;
template <class T>
class UserOptions;

// Where option sets live: their files and their shipped defaults.
class UserOptionsUtility {
public:
    static constexpr std::string_view OPTIONS_FOLDER = "Options";
    // Where the shipped defaults are: "Options/" + the set's name.
    static constexpr std::string_view OPTIONS_PATH = "Options/";

    // "Options" under the persistent data folder, made when missing.
    static std::filesystem::path GetSaveDirectoryPath();
    // The folder, the set's full type name and ".json": "Quintarel.AudioOptions.json" for a set in a
    // namespace, "TestOptions.json" for one outside any.
    static std::filesystem::path GetSavePath(std::type_index type);
    template <class T>
    static std::filesystem::path GetSavePath() {
        return GetSavePath(std::type_index(typeid(T)));
    }
    // The type's name with its namespaces, joined by '.'.
    static std::string FullTypeName(std::type_index type);
    // A file name that stays in its folder whatever the name: only letters, digits, '.', '-' and '_', never
    // starting with '.'.
    static std::string SafeFileName(std::string_view name);

    // A copy of the shipped defaults: the asset "Options/" + the set's name, else the first set of the type
    // in "Options/", else a fresh set with the code's defaults. Null only for a type that is no registered
    // option set.
    static std::unique_ptr<UserOptions<void>> LoadAssetInstance(std::type_index type);
    template <class T>
    static std::unique_ptr<T> LoadAssetInstance() {
        std::unique_ptr<UserOptions<void>> loaded = LoadAssetInstance(std::type_index(typeid(T)));
        if (auto* typed = dynamic_cast<T*>(loaded.get())) {
            loaded.release();
            return std::unique_ptr<T>(typed);
        }
        return std::make_unique<T>();
    }

    // The set's options in declaration order.
    static std::vector<IOption*> FindOptions(const UserOptions<void>& instance);

    // Sets were once saved under their names without namespaces ("AudioOptions.json"). A file of that name,
    // with none under the set's own, is renamed to the set's own, so no one's settings are lost; when both
    // are there the set's own wins and the old one is left alone.
    static void TakeOverOldSaveFile(std::type_index type);

    // The saved JSON object of a set; nullopt when there is none, or when it is broken: then it is logged
    // with its path and moved aside, never overwritten.
    static std::optional<nlohmann::json> ReadSaveFile(const std::filesystem::path& path);
};
