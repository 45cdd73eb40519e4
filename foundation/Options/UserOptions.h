#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Content/DataAsset.h"
#include "engine/Content/Resources.h"
#include "engine/Core/Event.h"
#include "engine/Core/Runtime.h"
#include "foundation/Options/IOption.h"
#include "foundation/Options/Option.h"
#include "foundation/Options/UserOptionsUtility.h"

template <class T = void>
class UserOptions;

// A set of the player's settings (audio, gameplay, graphics, input): a data asset whose options are
// declared once with CAMPER_OPTIONS, in the order the option file lists them. The shipped defaults are the
// asset "Options/" + the set's name; the player's values live in one JSON file per set in "Options" under
// the persistent data folder.
template <>
class UserOptions<void> : public engine::DataAsset {
public:
    struct NamedOption {
        const char* name;
        IOption* option;
    };

    // The set has edits not yet saved or reverted.
    bool IsChanged() const { return _isChanged; }
    // Raises Changed only on a real change.
    void SetIsChanged(bool changed);
    engine::Event<bool> Changed;

    // In declaration order.
    const std::vector<NamedOption>& Options() const { return _options; }

    // Writes the set's file atomically; false (logged) when it cannot be written.
    bool SaveToFile() const;
    // Takes the values of the set's file (after taking over one of the old name, see UserOptionsUtility),
    // raising the options' change events; members the file lacks keep their values. False when there is no
    // usable file: a broken one is logged and moved aside.
    bool LoadFromFile();
    // Only with unsaved edits: clears them, writes the file and applies.
    void SaveToFileAndApply();
    // Only with unsaved edits: clears them, takes the file's values back and applies.
    void LoadFromFileAndApply();
    // Takes the shipped defaults, option by option, as edits: nothing is saved or applied.
    void RestoreDefaults();
    // Pushes the values to the systems they configure; most sets leave that to the options' subscribers.
    virtual void Apply() {}

    std::filesystem::path SavePath() const;
    // The file's text: pretty-printed JSON, one member per option, each {"_value": ...}.
    std::string ToFileText() const;
    // Takes the values of a file's JSON; false (values kept) for anything but an object. A member of the
    // wrong kind keeps its option's value and is reported, naming `source`.
    bool ReadFileJson(const nlohmann::json& json, std::string_view source);

    // Content holds the options in the file's form; copies take values without raising events.
    void ReadFields(const nlohmann::json& json, engine::ReadContext& context) override;
    void WriteFields(nlohmann::json& json, engine::WriteContext& context) const override;
    void CopyFieldsFrom(const engine::Object& source, engine::CopyContext& context) override;

protected:
    UserOptions() = default;
    // Runs when a set is made (CAMPER_OPTIONS's constructor): no edits, and every option's change marks
    // the set as edited.
    void Wake();
    virtual std::vector<NamedOption> DeclaredOptions() = 0;
    // Values written by loading or applying are no edits of the player's.
    class QuietEdits {
    public:
        explicit QuietEdits(UserOptions<>& set) : _set(set), _was(set._quiet) { set._quiet = true; }
        ~QuietEdits() { _set._quiet = _was; }

    private:
        UserOptions<>& _set;
        bool _was;
    };

private:
    std::vector<NamedOption> _options;
    std::vector<engine::EventToken> _tokens;
    bool _isChanged = false;
    bool _quiet = false;
};

// The set T (the deriving class itself) with its one instance for the run.
template <class T>
class UserOptions : public UserOptions<> {
public:
    // Null before start-up, or without a runtime.
    static T* Instance() {
        const InstanceState* state = engine::FindService<InstanceState>();
        return state ? state->instance.get() : nullptr;
    }
    // The instance, made here when the set's own start-up has not run yet.
    static T& Current() {
        if (!Instance()) CreateInstance();
        return *Instance();
    }

    // The start-up hook of the set. With a usable saved file, the shipped defaults (or the instance that
    // already exists) take the file's values; otherwise (first run, or a broken file that was moved aside)
    // the shipped defaults are taken and OnDefaultLoaded runs. Then the set has no edits and is applied.
    static void CreateInstance() {
        std::unique_ptr<T>& instance = engine::Service<InstanceState>().instance;
        UserOptionsUtility::TakeOverOldSaveFile(typeid(T));
        const std::filesystem::path path = UserOptionsUtility::GetSavePath<T>();
        const std::optional<nlohmann::json> saved = UserOptionsUtility::ReadSaveFile(path);
        std::unique_ptr<T> made;
        T* set = instance.get();
        if (!set) {
            made = UserOptionsUtility::LoadAssetInstance<T>();
            set = made.get();
        }
        if (saved) {
            set->ReadFileJson(*saved, path.string());
        } else {
            if (!made) set->TakeValuesOf(*UserOptionsUtility::LoadAssetInstance<T>());
            static_cast<UserOptions*>(set)->OnDefaultLoaded();
        }
        if (made) instance = std::move(made);
        set->SetIsChanged(false);
        set->Apply();
    }

protected:
    UserOptions() = default;
    // After the first run's defaults were taken.
    virtual void OnDefaultLoaded() {}

private:
    void TakeValuesOf(const UserOptions<>& defaults) {
        QuietEdits quiet(*this);
        for (size_t i = 0; i < Options().size() && i < defaults.Options().size(); ++i)
            Options()[i].option->SetBoxedValue(defaults.Options()[i].option->BoxedValue());
    }

    struct InstanceState {
        std::unique_ptr<T> instance;
    };
};

#define CAMPER_OPTION_ENTRY(f) ::UserOptions<>::NamedOption{#f, &f},

// Declares a set's options once, in file order: CAMPER_OPTIONS(AudioOptions, _masterVolume, _effectsVolume)
#define CAMPER_OPTIONS(Self, ...)                                          \
public:                                                                    \
    Self() {                                                               \
        Wake();                                                            \
    }                                                                      \
                                                                           \
protected:                                                                 \
    std::vector<::UserOptions<>::NamedOption> DeclaredOptions() override { \
        return {CAMPER_FOR_EACH(CAMPER_OPTION_ENTRY, __VA_ARGS__)};        \
    }                                                                      \
                                                                           \
private:
