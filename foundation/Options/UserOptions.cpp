/*
 * Tracks whether one option set has edits and moves its values between the options, the save file,
 * content data and copies. Wake listens to each option's OptionChanged, so a changed value marks
 * the set as edited unless a QuietEdits scope is open. That mark gates SaveToFileAndApply and
 * LoadFromFileAndApply. JSON is matched to options by name, while copying between two instances
 * pairs options by position and so relies on both declaring the same order.
 */
#include "foundation/Options/UserOptions.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/Content/Serialization.h"
#include "engine/Core/Log.h"
#include "engine/Files/AtomicFile.h"
#include "engine/Files/JsonText.h"

// Drops the subscriptions of an earlier call before taking new ones, so waking twice does not
// leave an option with two handlers. The flag is reset directly, without raising Changed.
void UserOptions<>::Wake() {
    for (size_t i = 0; i < _options.size() && i < _tokens.size(); ++i)
        if (_options[i].option) _options[i].option->OptionChanged.Remove(_tokens[i]);
    _isChanged = false;
    _options = DeclaredOptions();
    _tokens.clear();
    // A null option still gets a token, 0, so that _tokens[i] keeps belonging to _options[i].
    for (const NamedOption& named : _options)
        _tokens.push_back(named.option ? named.option->OptionChanged.Add([this] {
            if (!_quiet) SetIsChanged(true);
        })
                                       : 0);
}

void UserOptions<>::SetIsChanged(bool changed) {
    if (_isChanged == changed) return;
    _isChanged = changed;
    Changed.Raise(changed);
}

std::filesystem::path UserOptions<>::SavePath() const {
    // typeid of the object gives the deriving set's type, so each set gets a file of its own.
    return UserOptionsUtility::GetSavePath(std::type_index(typeid(*this)));
}

std::string UserOptions<>::ToFileText() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const NamedOption& named : _options)
        if (named.option) json[named.name] = named.option->ToJson();
    // With the replace handler, invalid UTF-8 in a string becomes a replacement character instead
    // of making dump throw.
    return json.dump(4, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool UserOptions<>::SaveToFile() const {
    return engine::AtomicFile::Write(SavePath(), ToFileText());
}

bool UserOptions<>::ReadFileJson(const nlohmann::json& json, std::string_view source) {
    if (!json.is_object()) return false;
    // The options still raise their change events below, so subscribers follow the file, but the
    // set is not marked as edited.
    QuietEdits quiet(*this);
    for (const NamedOption& named : _options) {
        const auto it = json.find(named.name);
        if (it == json.end() || !named.option) continue;
        if (!named.option->FromJson(*it, true))
            engine::Log::Warning(
                fmt::format("'{}': the option '{}' keeps its value: {} is not a value of its kind.", source,
                            named.name, engine::JsonPreview(*it)),
                this);
    }
    // Left alone, and told so the player sees why a hand edit under a mistyped name changed nothing.
    constexpr size_t SHOWN = 5;
    std::vector<std::string> unknown;
    // Counts past SHOWN although only the first names are kept: seven unknown members list five
    // and add "and 2 more".
    size_t unknownCount = 0;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const bool known = std::any_of(_options.begin(), _options.end(),
                                       [&](const NamedOption& named) { return it.key() == named.name; });
        if (!known && ++unknownCount <= SHOWN) unknown.push_back(engine::JsonPreview(it.key(), 40));
    }
    if (unknownCount > 0)
        engine::Log::Warning(fmt::format("'{}': members that name no option are left alone: {}{}.", source,
                                         fmt::join(unknown, ", "),
                                         unknownCount > SHOWN ? fmt::format(" and {} more", unknownCount - SHOWN)
                                                              : std::string()),
                             this);
    return true;
}

bool UserOptions<>::LoadFromFile() {
    // Has to come before the read, which looks only under the present name.
    UserOptionsUtility::TakeOverOldSaveFile(typeid(*this));
    const std::filesystem::path path = SavePath();
    const std::optional<nlohmann::json> json = UserOptionsUtility::ReadSaveFile(path);
    return json && ReadFileJson(*json, path.string());
}

void UserOptions<>::SaveToFileAndApply() {
    if (!_isChanged) return;
    SetIsChanged(false);
    SaveToFile();
    Apply();
}

void UserOptions<>::LoadFromFileAndApply() {
    if (!_isChanged) return;
    // Cleared before the load, whose changes are quiet, so the set is still without edits when
    // Apply runs.
    SetIsChanged(false);
    LoadFromFile();
    Apply();
}

void UserOptions<>::RestoreDefaults() {
    const std::unique_ptr<UserOptions<>> defaults =
        UserOptionsUtility::LoadAssetInstance(std::type_index(typeid(*this)));
    if (!defaults) return;
    // SetBoxedValue ends in SetValue, so an option already at its default raises nothing, and one
    // that differs marks the set as edited.
    for (size_t i = 0; i < _options.size() && i < defaults->_options.size(); ++i)
        if (_options[i].option && defaults->_options[i].option)
            _options[i].option->SetBoxedValue(defaults->_options[i].option->BoxedValue());
}

void UserOptions<>::ReadFields(const nlohmann::json& json, engine::ReadContext& context) {
    engine::DataAsset::ReadFields(json, context);
    for (const NamedOption& named : _options) {
        const auto it = json.find(named.name);
        if (it == json.end() || !named.option) continue;
        // Events are off here: filling a set from content is neither an edit nor a change to
        // announce.
        if (!named.option->FromJson(*it, false))
            context.Problem(fmt::format("field '{}' keeps its default: {} is not an option value of its kind",
                                        named.name, engine::JsonPreview(*it)));
    }
}

void UserOptions<>::WriteFields(nlohmann::json& json, engine::WriteContext& context) const {
    engine::DataAsset::WriteFields(json, context);
    for (const NamedOption& named : _options)
        if (named.option) json[named.name] = nlohmann::json(named.option->ToJson());
}

void UserOptions<>::CopyFieldsFrom(const engine::Object& source, engine::CopyContext& context) {
    engine::DataAsset::CopyFieldsFrom(source, context);
    // The cast is unchecked: the source must be an option set.
    const auto& other = static_cast<const UserOptions<>&>(source);
    for (size_t i = 0; i < _options.size() && i < other._options.size(); ++i)
        if (_options[i].option && other._options[i].option)
            _options[i].option->CopyValueFrom(*other._options[i].option);
}
