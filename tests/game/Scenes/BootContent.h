/*
 * Writes a small content folder to disk and gives derived fixtures the means to open a start scene
 * on it, seed the cloud copy and ask which scenes are open. The constructor writes everything but
 * the start scene, then resets the saved games, preferences and player data. A test may overwrite
 * the quotes or settings before it calls OpenStart, which composes the start scene from the parts
 * asked for, listens to the notification channel and loads the scene. Notifications raised from
 * then on collect in notices until a test clears them.
 */
#pragma once

#include <any>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/Content/EventChannel.h"
#include "engine/Content/SceneLoader.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Services/Preferences.h"
#include "engine/Services/SavedGames.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "game/Events/NamedEvents.h"
#include "tests/support/ContentFolder.h"

// The game's boot and scene changes over content of the test's own: a catalogue of a menu (id 0,
// Default), a map (id 1, Game, named with a blank), a second map (id 2, Game), a map whose scene file
// is broken (id 5) and one whose key names no scene (id 6); five quote terms with their English texts;
// settings of the test's own. The start scene holds the parts a test asks for.
class BootContentTest : public ContentFolderTest {
protected:
    // The defaults are what the constructor writes; a test that needs other values calls
    // WriteSettings again.
    struct Settings {
        bool skipTutorial = false;
        bool bypassCloudData = false;
        int forceDeletePrefsVersion = 1;
    };
    struct Notice {
        std::string text;
        int type = -1;
    };

    static constexpr const char* ADS_KEY = "00112233445566778899aabbccddeeff0011223344556677";

    BootContentTest() {
        // These ids number the scene files and are not those of the SceneSO entries below: Menu is
        // 1 here but 0 there, Broken 4 here but 5 there. The game's loader is asked by the SceneSO
        // id.
        content.Write("Scenes/Catalogue.json",
                      R"({"scenes": [{"name": "Start", "id": 0}, {"name": "Menu", "id": 1},
            {"name": "Map", "id": 2}, {"name": "Other", "id": 3}, {"name": "Broken", "id": 4}]})");
        for (const char* name : {"Menu", "Map", "Other"})
            content.Write(fmt::format("Scenes/{}.json", name),
                          fmt::format(R"({{"objects": [{{"name": "{} Root"}}]}})", name));
        // The text breaks off inside the array. The catalogue entry and the asset key for it both
        // exist, so it is the scene's own text that cannot be parsed.
        content.Write("Scenes/Broken.json", "{\"objects\": [");
        content.Write("AssetKeys.json", R"({"entries": [{"key": "MenuKey", "scene": "Menu"},
            {"key": "MapKey", "scene": "Map"}, {"key": "OtherKey", "scene": "Other"},
            {"key": "BrokenKey", "scene": "Broken"}]})");
        // A load follows a chain through these files: the DB names the scene list, the list names
        // the SceneSO resources, each SceneSO gives an asset key, and AssetKeys.json turns the key
        // into a scene name. NoSuchKey breaks the chain at its last link.
        content.Resource(
            "SOs/Data/DB",
            R"({"$type": "DBSO", "sceneSOList": "SOs/Data/Scenes", "vehicleSOList": "SOs/Data/Vans"})");
        content.Resource("SOs/Data/Scenes", R"({"$type": "SOList", "list": ["Scenes/Menu", "Scenes/Map",
            "Scenes/Other", "Scenes/Broken", "Scenes/Nowhere"]})");
        content.Resource("Scenes/Menu", R"({"$type": "SceneSO", "id": 0, "Name": "Menu", "sceneType": 0,
            "assetReference": "MenuKey"})");
        // The name differs from both the key and the scene file, so a test can tell which of them
        // a report used.
        content.Resource("Scenes/Map", R"({"$type": "SceneSO", "id": 1, "Name": "Pine Forest", "sceneType": 1,
            "assetReference": "MapKey"})");
        content.Resource("Scenes/Other", R"({"$type": "SceneSO", "id": 2, "Name": "Other", "sceneType": 1,
            "assetReference": "OtherKey"})");
        content.Resource("Scenes/Broken", R"({"$type": "SceneSO", "id": 5, "Name": "Broken", "sceneType": 1,
            "assetReference": "BrokenKey"})");
        content.Resource("Scenes/Nowhere", R"({"$type": "SceneSO", "id": 6, "Name": "Nowhere", "sceneType": 0,
            "assetReference": "NoSuchKey"})");
        content.Resource("SOs/Data/Vans", R"({"$type": "SOList", "list": ["Vans/Free"]})");
        content.Resource("Vans/Free", R"({"$type": "VehicleSO", "id": 9, "Name": "Free", "priceType": 3})");
        content.Resource("SOs/Settings/AdsSettings", fmt::format(R"({{"$type": "AdsSettings", "appKey": "{}",
            "standInDelay": 0}})",
                                                                 ADS_KEY));
        // Mixes LF, CR LF, a blank line and a lone CR on purpose; the loader must still get
        // exactly five terms from it.
        WriteQuotes("Q1\nQ2\r\nQ3\n\nQ4\rQ5\n");
        content.Resource("Localization/Terms", R"({"$type": "LocalizationTable", "_language": "English",
            "_terms": {"Q1": "One", "Q2": "Two", "Q3": "Three", "Q4": "Four", "Q5": "Five",
            "CloudLoadSuccessKey": "Loaded", "CloudSaveSuccessKey": "Saved", "CloudSaveFailKey": "Not saved",
            "CloudServicesUnavailableKey": "Unavailable"}})");
        WriteSettings({});
        content.Resource("SOs/Settings/OutsideServices",
                         R"({"$type": "OutsideServicesSettings", "userName": "Ada"})");
        // This state is reached through static calls, not through the runtime, so it is cleared
        // here to keep one test's saves and preferences out of the next.
        engine::SavedGames::ResetStandIn();
        engine::Preferences::Reload();
        PlayerLocalData::Unload();
    }
    ~BootContentTest() override {
        // The runtime goes first, so its scene objects are gone before the saved games are reset
        // under them.
        runtime.reset();
        engine::SavedGames::ResetStandIn();
    }

    void WriteQuotes(std::string_view lines) const { content.Write("Resources/LoadingQuotes.txt", lines); }
    // The two bools format as true and false, which are valid JSON as they stand; the doubled
    // braces come out as single ones.
    void WriteSettings(const Settings& s) const {
        content.Resource(
            "SOs/Settings/GameSettings",
            fmt::format(R"({{"$type": "GameSettingsSO", "forceDeletePrefsVersion": {}, "initialSC": 100,
            "initialHC": 3, "skipTutorial": {}, "bypassCloudData": {}, "loggerEnabled": true}})",
                        s.forceDeletePrefsVersion, s.skipTutorial, s.bypassCloudData));
    }

    // Opens the start scene (and listens to the notifications) with the parts named: "loader" (the scene
    // loader with its loading canvas and text), "boot" (the Initializer), "ads" (the ads service),
    // "launcher".
    engine::Scene* OpenStart(const std::vector<std::string>& parts) {
        std::string objects;
        auto add = [&objects](std::string_view object) {
            if (!objects.empty()) objects += ",";
            objects += object;
        };
        // Objects enter the scene in the order of the parts. A name that matches no branch adds
        // nothing and raises no error.
        for (const std::string& part : parts) {
            if (part == "loader")
                add(R"({"name": "Loader", "components": [{"$type": "SceneLoader",
                    "loadingCanvasGO": {"object": "Loader/Canvas"},
                    "loadingCanvasInfoText": {"object": "Loader/Canvas/Info", "component": "Text"}}],
                    "children": [{"name": "Canvas", "components": [{"$type": "RectTransform"}, {"$type": "Canvas"}],
                        "children": [{"name": "Info", "components": [{"$type": "RectTransform"}, {"$type": "Text"}]}]}]})");
            else if (part == "boot")
                add(R"({"name": "Boot", "components": [{"$type": "Initializer"}]})");
            else if (part == "ads")
                add(R"({"name": "Ads", "components": [{"$type": "MediationManager"}]})");
            else if (part == "launcher")
                add(R"({"name": "Launcher", "components": [{"$type": "BootLauncher"}]})");
        }
        content.Write("Scenes/Start.json", "{\"objects\": [" + objects + "]}");
        // Once per runtime: each has its own channels.
        if (engine::EventChannel* channel = engine::EventChannel::Get(NamedEvents::OnNotification);
            channel != notifications.Get()) {
            // A second call in the same runtime gets the same channel and skips this block;
            // another listener would record each notice twice. A new runtime has a different
            // channel, which needs its own listener.
            notifications = channel;
            channel->Raised.Add([this](const engine::EventPayload& payload) {
                const auto& args = std::get<engine::EventArgs>(payload);
                // The payload must hold a std::string and then an int: any_cast throws on any
                // other type, and at() on a missing argument.
                notices.push_back({std::any_cast<std::string>(args.at(0)), std::any_cast<int>(args.at(1))});
            });
        }
        return engine::SceneLoader::Load("Start");
    }

    // Puts a player state into the cloud copy, as another device would have saved it.
    void PutInCloud(const PlayerLocalData& state) {
        bool done = false;
        // The saved game is opened under a signed-in player, so the sign-in gets two frames to
        // finish first. The sign-out at the end lets the test itself decide when the player signs
        // in.
        engine::SavedGames::SignIn(nullptr);
        Step(2);
        const std::string text = state.ToJson();
        engine::SavedGames::OpenWithAutomaticConflictResolution(
            PlayerLocalData::CLOUD_SAVE_NAME, engine::DataSource::ReadCacheOrNetwork,
            engine::ConflictResolutionStrategy::UseLongestPlaytime,
            [&done, text](engine::SavedGameRequestStatus, const engine::SavedGameMetadata& game) {
                engine::SavedGames::CommitUpdate(game, {"test", 0}, {text.begin(), text.end()},
                                                 [&done](auto, const auto&) { done = true; });
            });
        // The open and the commit answer through callbacks while frames run. The wait ends with
        // the commit's answer, or after ten frames.
        for (int i = 0; i < 10 && !done; ++i) Step();
        engine::SavedGames::SignOut();
    }

    // Compares with the scene's file name, not the SceneSO name: the entry named Pine Forest is
    // open as Map.
    bool IsOpen(std::string_view name) const {
        for (engine::Scene* scene : runtime->OpenScenes())
            if (scene->Name() == name) return true;
        return false;
    }

    engine::Ref<engine::EventChannel> notifications;
    std::vector<Notice> notices;
};
