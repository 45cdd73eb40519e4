/*
 * Plays a whole building session with simulated keys: previews are placed, materials are added
 * until the frames are finished, and the result is saved, cleared and loaded back. The local Act
 * presses keys, turns the view and moves time in fixed frames, while PlayBuilding holds the
 * sequence and checks its parts up front. The use key has two meanings that depend on the mode: it
 * places a piece while a preview is held and adds material once building has ended, so the order
 * of the steps matters. ReportStructures prints the same view of the scene when built, taken down
 * and reloaded, for comparison.
 */
#include "app/BuildingRun.h"

#include <cmath>
#include <string>

#include "app/HeadlessAct.h"
#include "app/PlayerReport.h"
#include "character/Character/Player.h"
#include "engine/Core/Runtime.h"
#include "engine/Input/Input.h"
#include "engine/Input/TouchControls.h"
#include "engine/Math/Mathf.h"
#include "engine/Tasks/WorkerTasks.h"
#include "foundation/SaveSystem/LevelManager.h"
#include "survival/Building/BuildingPieceGroup.h"
#include "survival/Building/FreeBuildingPiece.h"
#include "survival/Building/IBuildControllerCC.h"
#include "survival/Building/IConstructable.h"
#include "survival/Building/IConstructableBuilderCC.h"
#include "survival/Inventory/InventoryUtility.h"

using engine::TouchControls;
using engine::Vector3;

namespace {

// The slot the act saves into; the sample scene's save uses slot 0.
constexpr int SLOT = 1;
// Limits, in frames and key presses, that let the act end even if an awaited state does not come.
constexpr int MAX_WAIT_FRAMES = 120;
constexpr int MAX_PRESSES = 20;
constexpr int32_t PLANK_ITEM = 40, NAILS_ITEM = 41;

// Bundles the runtime with the input helpers. Injected input is only noticed when a frame runs, so
// each helper ticks after changing a key or axis.
struct Act {
    engine::Runtime& runtime;
    SampleReport& report;

    void Tick(int frames = 1) {
        for (int f = 0; f < frames; ++f) runtime.Tick(HEADLESS_FRAME_TIME);
    }
    // The use key (E) goes down for one frame.
    void PressUse() {
        TouchControls::SetKey("E", true);
        Tick();
        // The key also spends one frame released; otherwise two presses in a row would look like
        // one long hold.
        TouchControls::SetKey("E", false);
        Tick();
    }
    void PressEscape() {
        // Escape goes in through the engine's input directly and not through the touch controls,
        // with the same frame down and frame up.
        engine::Input::InjectKey(engine::Key::Escape, true);
        Tick();
        engine::Input::InjectKey(engine::Key::Escape, false);
        Tick();
    }
    // Tests before the first tick, so a condition that already holds costs no time, and once more
    // after the last tick, so a change in the final frame still counts.
    template <class Done>
    bool WaitFor(Done done) {
        for (int f = 0; f < MAX_WAIT_FRAMES && !done(); ++f) Tick();
        return done();
    }
    // Turns the player's view about the vertical by `degrees`, with the look axis.
    void Turn(Player& player, float degrees) {
        const Vector3 start = player.GetTransform().Forward();
        for (int f = 0; f < MAX_WAIT_FRAMES; ++f) {
            const float turned =
                engine::Mathf::SignedAngle(start, player.GetTransform().Forward(), Vector3(0.0f, 1.0f, 0.0f));
            const float left = degrees - turned;
            // Within 2 degrees is close enough; asking for an exact angle could make the view
            // swing about it.
            if (std::abs(left) < 2.0f) break;
            // Full speed while 10 degrees or more remain, then slower in proportion: 90 left gives
            // 1.0, 5 left gives 0.5. The slowing keeps the turn from overshooting.
            TouchControls::SetAxis(engine::Input::MOUSE_X, engine::Mathf::Clamp(left / 10.0f, -1.0f, 1.0f));
            Tick();
        }
        // The axis stays set when the loop ends, so without this the view would go on turning.
        TouchControls::ReleaseAll();
        Tick();
    }
};

std::string StateOf(const BuildingPiece& piece) {
    return std::string(BuildingPiece::StateName(piece.State()));
}

std::string Position(const BuildingPiece& piece) {
    return PointText(piece.GetTransform().Position());
}

// "3/5 units" of a construction, or "complete".
std::string Progress(const IConstructable& constructable) {
    if (constructable.IsConstructed()) return "complete";
    // Units of all materials are added together: 2 of 3 planks and 1 of 2 nails read as "3/5
    // units".
    int current = 0, required = 0;
    for (const BuildRequirement& r : constructable.GetBuildRequirements()) {
        current += r.CurrentAmount;
        required += r.RequiredAmount;
    }
    return fmt::format("{}/{} units", current, required);
}

std::string Categories(const Socket& socket) {
    std::string names;
    for (const auto& category : socket.OccupiedSpaces())
        names += (names.empty() ? "" : ", ") + category.Name();
    return names;
}

// Goes through each structure's pieces and then the free pieces. Call it after a tick that lets
// earlier changes to the scene take effect.
void ReportStructures(engine::Runtime& runtime, SampleReport& report, const char* when) {
    const std::vector<BuildingPieceGroup*> groups = runtime.FindObjectsOfType<BuildingPieceGroup>();
    report.Line("building: {}: {} structure(s)", when, groups.size());
    for (BuildingPieceGroup* group : groups) {
        for (const engine::Ref<BuildingPiece>& ref : group->BuildingPieces()) {
            BuildingPiece* piece = ref.Get();
            // The group's references can be empty when a piece has gone, and those are passed
            // over.
            if (!piece) continue;
            std::string taken;
            for (const Socket& socket : piece->GetSockets()) {
                // Only sockets with something taken are listed, which keeps untouched ones out of
                // the line.
                if (socket.OccupiedSpaces().empty()) continue;
                const Vector3 at = socket.LocalPosition();
                // The first entry opens with a semicolon and later ones with a comma, so they read
                // on from the progress text. The socket is named by its local x and z; its height
                // is left out.
                taken += fmt::format("{}socket ({:.0f}, {:.0f}) takes no more {}",
                                     taken.empty() ? "; " : ", ", at.x, at.z, Categories(socket));
            }
            report.Line("building:   '{}' at {}: {}, {}{}", piece->GetSceneObject().Name(), Position(*piece),
                        StateOf(*piece), Progress(*piece->Constructable()), taken);
        }
    }
    for (FreeBuildingPiece* piece : runtime.FindObjectsOfType<FreeBuildingPiece>())
        report.Line("building:   free piece '{}' at {}: {}", piece->GetSceneObject().Name(), Position(*piece),
                    StateOf(*piece));
}

}  // namespace

bool PlayBuilding(engine::Runtime& runtime, SampleReport& report) {
    if (!OpenSceneForAct(runtime, report, "building", BUILDING_SCENE)) return false;
    Act act{runtime, report};
    // The player and its parts are looked up only after the scene has had two frames to start.
    act.Tick(2);
    Player* player = Player::LocalPlayer();
    IBuildControllerCC* controller = player ? player->GetCC<IBuildControllerCC>() : nullptr;
    IConstructableBuilderCC* builder = player ? player->GetCC<IConstructableBuilderCC>() : nullptr;
    IInventory* inventory = player ? player->Inventory() : nullptr;
    IItemContainer* backpack = inventory ? InventoryUtility::GetContainerWithoutTags(*inventory) : nullptr;
    const BuildingPieceDefinition* floor = BuildingPieceDefinition::GetWithName("Floor");
    const BuildingPieceDefinition* wall = BuildingPieceDefinition::GetWithName("Wall");
    const BuildingPieceDefinition* crate = BuildingPieceDefinition::GetWithName("Crate");
    LevelManager* levels = LevelManager::Instance();
    // Everything needed later is checked here at once, because the steps below use these pointers
    // without further tests.
    if (!controller || !builder || !backpack || !floor || !wall || !crate || !levels) {
        report.Line(
            "building: there is no player with the building parts, or no floor, wall and crate to build");
        return false;
    }
    // The player brings the materials along.
    backpack->AddItem(PLANK_ITEM, 6);
    backpack->AddItem(NAILS_ITEM, 4);
    ReportInventory(*inventory, report, "building");

    // Both listeners write to the report by reference and are removed by token as soon as the
    // building is over.
    const engine::EventToken placedToken = controller->ObjectPlaced.Add([&report](BuildingPiece* next) {
        report.Line("building: placed; the preview is now {}",
                    next ? "a fresh '" + next->Definition()->Name() + "'" : std::string("none"));
    });
    const engine::EventToken addedToken =
        builder->BuildMaterialAdded.Add([&report](IConstructable& constructable) {
            BuildingPiece* piece = constructable.GetBuildingPiece();
            report.Line("building: a unit goes into '{}': {}, {}", piece->GetSceneObject().Name(),
                        Progress(constructable), StateOf(*piece));
        });

    // Each piece as the survival book's building page hands it over; the use key places it once the
    // preview is allowed where it stands.
    auto build = [&](const BuildingPieceDefinition& definition) {
        controller->SetBuildingPiece(definition.InstantiateMoldpiece());
        // A checked reference and not a plain pointer: the preview may be destroyed while frames
        // run, and the lines below then print "gone" or nothing.
        engine::Ref<BuildingPiece> preview = controller->GetBuildingPiece();
        const bool allowed = act.WaitFor([&] {
            return preview && preview->State() == BuildingPiece::BuildingPieceState::InPlacementAllowed;
        });
        report.Line("building: a '{}' preview stands at {}, {}", definition.Name(),
                    preview ? Position(*preview) : "-", preview ? StateOf(*preview) : "gone");
        // A preview that is not allowed within 120 frames is left unplaced; pressing the key now
        // would place nothing useful to report.
        if (!allowed) return;
        act.PressUse();
        // The reference still names the piece just placed, even though the controller may already
        // hold a fresh preview.
        if (preview)
            report.Line("building: '{}' is {} at {}", preview->GetSceneObject().Name(), StateOf(*preview),
                        Position(*preview));
    };
    // The floor has to come first, because the wall is placed on one of its sockets.
    build(*floor);
    build(*wall);
    // Ends the building mode, so that the use key goes to the materials instead of placing another
    // preview.
    act.PressEscape();
    report.Line("building: Escape ends building; the controller holds {}",
                controller->GetBuildingPiece() ? "a preview still" : "no preview");

    // Back in plain play the use key adds materials to the frame in view, one unit a press.
    auto unfinished = [&] {
        // Looks through the groups anew each time, since any press may have completed a piece.
        for (BuildingPieceGroup* group : runtime.FindObjectsOfType<BuildingPieceGroup>())
            for (const engine::Ref<BuildingPiece>& piece : group->BuildingPieces())
                if (piece && !piece->IsConstructed()) return true;
        return false;
    };
    // Ends when all grouped pieces are complete, after 20 presses, or when no construction comes
    // into view in time. The 10 units handed to the player fit well within that many presses.
    for (int press = 0; press < MAX_PRESSES && unfinished(); ++press) {
        if (!act.WaitFor([&] { return builder->ConstructableInView() != nullptr; })) break;
        act.PressUse();
    }
    ReportInventory(*inventory, report, "building");

    // A free piece stands wherever there is ground: turned to the open side, the player places a crate,
    // which ends building.
    act.Turn(*player, 90.0f);
    build(*crate);
    report.Line("building: the controller is {}",
                controller->GetBuildingPiece() ? "still building" : "done building");
    controller->ObjectPlaced.Remove(placedToken);
    builder->BuildMaterialAdded.Remove(addedToken);
    ReportStructures(runtime, report, "built");

    // Saved into a slot, taken down, and loaded again.
    if (!levels->TrySaveCurrentGameToIndex(SLOT)) {
        report.Line("building: the level manager cannot save now");
        return false;
    }
    // Saving spans worker tasks and frames: the workers are allowed to finish, then a frame lets
    // the level manager take note. The wait is bounded at 600 rounds.
    for (int i = 0; i < 600 && levels->IsSaving(); ++i) {
        engine::WorkerTasks::WaitIdle();
        act.Tick();
    }
    report.Line("building: slot {} {}", SLOT, levels->LastSaveSucceeded() ? "written" : "NOT written");
    // Emptying the groups first means that structures in the last report can only have come from
    // the saved slot.
    for (BuildingPieceGroup* group : runtime.FindObjectsOfType<BuildingPieceGroup>()) group->Clear();
    act.Tick();
    ReportStructures(runtime, report, "taken down");
    levels->TryLoadGame(SLOT);
    // Two frames for the loaded pieces to start before they are listed.
    act.Tick(2);
    ReportStructures(runtime, report, "after loading the slot");
    return true;
}
