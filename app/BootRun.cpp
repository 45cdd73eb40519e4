/*
 * Opens the boot scene and watches it until the first map is open, then checks what the map and a
 * sample quest pay. Two sources feed the report: event listeners, which print announcements as
 * they arrive, and a condition polled by RunUntil, which compares the boot's phase, the loader and
 * the analytics log with what it saw last and prints the differences. The listeners are set up
 * before the scene opens, so that its earliest announcements are heard. The balances are printed
 * after the map's payment and again after the quest, so the two lines can be compared.
 */
#include "app/BootRun.h"

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "app/HeadlessAct.h"
#include "engine/Content/EventChannel.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Services/Analytics.h"
#include "engine/Services/CloudApp.h"
#include "engine/Services/Haptics.h"
#include "engine/Services/SavedGames.h"
#include "engine/Services/SocialService.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "game/Boot/Initializer.h"
#include "game/Economy/EconomyManager.h"
#include "game/Events/NamedEvents.h"
#include "game/Quests/QuestDefinition.h"
#include "game/Quests/QuestService.h"
#include "game/Scenes/SceneLoader.h"

using engine::EventChannel;
using engine::EventPayload;

namespace {

// The boot's sample quest, paid by the first map's journal.
constexpr int SAMPLE_QUEST = 1;
// Boot, sign-in, cloud copy and the load of a map take about ten seconds of game time.
constexpr float LONGEST_BOOT = 40.0f;

// Reads the stored player data at the moment of the call, so two calls around a payment show its
// effect.
std::string Balances() {
    return fmt::format("soft currency {}, hard currency {}, level {} with {} experience",
                       PlayerLocalData::GetSoftCurrency(), PlayerLocalData::GetHardCurrency(),
                       PlayerLocalData::GetCurrentLevel(), PlayerLocalData::GetCurrentExperience());
}

// Tells the report what the boot did on reaching each phase.
void ReportPhase(SampleReport& report, const Initializer& boot, Initializer::Phase phase) {
    using Phase = Initializer::Phase;
    switch (phase) {
        case Phase::SocialStarted:
            report.Line("boot: the social service is starting (the boot does not wait for it)");
            break;
        case Phase::DependenciesAnswered: {
            // Shows the latest logged event, or "nothing" when the log is still empty, since
            // back() may not be called on an empty list.
            const auto& logged = engine::CloudApp::LoggedEvents();
            report.Line("boot: the cloud services' dependencies are available; analytics logged \"{}\"",
                        logged.empty() ? "nothing" : logged.back());
            break;
        }
        case Phase::ServicesActivated:
            report.Line("boot: the platform game services are activated");
            break;
        case Phase::SignInAnswered:
            if (boot.LoggedIn())
                report.Line("boot: signed in as '{}'", engine::SavedGames::UserName());
            else
                report.Line("boot: the sign-in failed; the player plays as a guest");
            break;
        case Phase::CloudDone:
            report.Line("boot: the cloud copy is settled");
            break;
        case Phase::Launched:
            report.Line("boot: launched; the start of the game may load its first scene");
            break;
        case Phase::Prepared:
            report.Line(
                "boot: player state prepared: player '{}', language {}, {}, {} van(s) owned, haptics {}; the "
                "ads service is starting",
                PlayerLocalData::GetPlayerName(), PlayerLocalData::GetSelectedLanguage(), Balances(),
                PlayerLocalData::GetPlayerVehiclesCount(), engine::Haptics::IsEnabled() ? "on" : "off");
            break;
        case Phase::Stopped:
            report.Line("boot: stopped, the cloud services are unavailable");
            break;
        // The starting phase is passed over silently: nothing has been done yet.
        case Phase::Created:
            break;
    }
}

}  // namespace

bool PlayBoot(engine::Runtime& runtime, SampleReport& report) {
    // Everything the boot and the map announce, printed as it happens.
    Listening notifications(NamedEvents::OnNotification, [&](const EventPayload& payload) {
        // A notification's arguments begin with a text and an int type. Payloads of another kind
        // or with fewer than two arguments are ignored. The pointer form of any_cast gives null
        // for a wrong type instead of throwing, which then prints as an empty text or -1.
        const auto* args = std::get_if<engine::EventArgs>(&payload);
        if (!args || args->size() < 2) return;
        const auto* text = std::any_cast<std::string>(&(*args)[0]);
        const auto* type = std::any_cast<int>(&(*args)[1]);
        report.Line("notification: \"{}\" ({})", text ? *text : "", type ? *type : -1);
    });
    // Held by pointer so that each listener keeps its address while the vector grows, and kept in
    // this function's scope so that they last through the boot and the quest.
    std::vector<std::unique_ptr<Listening>> pay;
    for (std::string_view name : {NamedEvents::OnSCGiven, NamedEvents::OnHCGiven, NamedEvents::OnEXPGiven,
                                  NamedEvents::OnVehicleGiven})
        pay.push_back(std::make_unique<Listening>(name, [&report, name](const EventPayload& payload) {
            // Only int payloads are amounts to print; others pass without a line. The name is
            // captured by value because the loop variable changes with each turn.
            if (const int* amount = std::get_if<int>(&payload)) report.Line("economy: {} {}", name, *amount);
        }));

    if (!OpenSceneForAct(runtime, report, "boot", BOOT_SCENE)) return false;
    report.Line("boot: the boot scene is open; social service {}, sign-in answers as the settings say",
                engine::SocialService::IsInitialized() ? "already up" : "not up yet");

    // Fetched after the scene has opened, because both objects belong to it.
    Initializer* boot = Initializer::Instance();
    SceneLoader* loader = SceneLoader::Instance();
    if (!boot || !loader) {
        report.Line("boot: the boot scene lacks its initializer or its scene loader");
        return false;
    }
    // Empty until the first poll, so that phases already passed by then are told as well.
    std::optional<Initializer::Phase> phase;
    bool loading = false;
    std::string quote;
    // Starts at the current count, so events logged before this point are not taken for the boot's
    // own.
    size_t analyticsSeen = engine::Analytics::Events().size();
    bool designEvent = false;
    const engine::Scene* map = nullptr;
    const bool done = RunUntil(
        runtime,
        [&] {
            // The boot only goes forward, and may pass several phases in one frame: tell each.
            const Initializer::Phase now = boot->GetPhase();
            if (!phase || now != *phase) {
                // Starts after the last phase told: going from phase 2 to 5 reports 3, 4 and 5.
                // The first poll starts from 0. This relies on the enum's values following the
                // boot's order without gaps.
                int from = phase ? static_cast<int>(*phase) + 1 : 0;
                // A stop or a step backwards is told alone, because the phases numbered in between
                // were not passed through.
                if (now == Initializer::Phase::Stopped || (phase && now < *phase))
                    from = static_cast<int>(now);
                for (int p = from; p <= static_cast<int>(now); ++p)
                    ReportPhase(report, *boot, static_cast<Initializer::Phase>(p));
                phase = now;
            }
            // Idle is the opposite of loading, so the two being equal means that the loader has
            // just changed state. Only the start of a load is printed, but both changes are
            // recorded.
            if (loader->IsIdle() == loading) {
                loading = !loader->IsIdle();
                if (loading && loader->loadedSceneSO)
                    report.Line("loader: loading '{}' (scene {})", loader->loadedSceneSO->Name(),
                                loader->loadedSceneSO->id);
            }
            if (loader->QuoteShown() != quote) {
                // An empty quote is remembered too, without a line, so the same quote shown again
                // after a gap is reported again.
                quote = loader->QuoteShown();
                if (!quote.empty()) report.Line("loader: the loading screen shows \"{}\"", quote);
            }
            const auto& events = engine::Analytics::Events();
            // The index persists between polls, so each event is looked at once. An event that
            // carries a value is what counts as a design event here.
            for (; analyticsSeen < events.size(); ++analyticsSeen)
                if (events[analyticsSeen].value) {
                    designEvent = true;
                    report.Line("analytics: design event \"{}\" with {:.2f}", events[analyticsSeen].name,
                                *events[analyticsSeen].value);
                }
            // A stopped boot will open no map, so the wait ends at once instead of running to its
            // limit.
            if (boot->GetPhase() == Initializer::Phase::Stopped) return true;
            const engine::Scene* open = runtime.ActiveScene();
            // The map counts as open when the loader is idle, the active scene is no longer the
            // boot scene, and the design event has been seen. Without the name check, the boot
            // scene itself could pass while the loader has yet to start.
            if (!loading && open && open->Name() != BOOT_SCENE && designEvent) map = open;
            return map != nullptr;
        },
        LONGEST_BOOT);
    // No line is needed, since the polling has already reported the stop through ReportPhase.
    if (boot->GetPhase() == Initializer::Phase::Stopped) return false;
    if (!done || !map) {
        report.Line("boot: the first map did not open within {:.0f} s", LONGEST_BOOT);
        return false;
    }
    report.Line("boot: the map '{}' is open at {:.2f} s of game time; the player is '{}'", map->Name(),
                runtime.GetClock().time, PlayerLocalData::GetPlayerName());

    report.Line("economy: after the map's payment: {}", Balances());
    // The map's journal pays the sample quest once it succeeds.
    if (QuestService::Find(SAMPLE_QUEST)) {
        report.Line("quest: '{}' succeeds", QuestService::Find(SAMPLE_QUEST)->Name());
        // The quest is taken through Active before Successful, so it finishes as one that was
        // under way.
        QuestService::SetState(SAMPLE_QUEST, QuestState::Active);
        QuestService::SetState(SAMPLE_QUEST, QuestState::Successful);
    }
    report.Line("economy: after the quest's reward: {}", Balances());
    // These sums come from the map's economy manager and cover what was earned, whereas the
    // balances above are the player's totals.
    if (EconomyManager* economy = EconomyManager::Instance())
        report.Line("economy: earned in this stay: {} soft currency, {} hard currency, {} experience",
                    economy->ScEarned(), economy->HcEarned(), economy->ExpEarned());
    else
        report.Line("economy: the map has no economy manager");
    return true;
}
