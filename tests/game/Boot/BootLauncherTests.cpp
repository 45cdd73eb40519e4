/*
 * Opens the boot scene once per row of saved player state and checks which launch the launcher
 * picks and which scene the loader ends up with. The state has to be in place before the scene
 * opens.
 */
#include <gtest/gtest.h>

#include "game/Boot/BootLauncher.h"
#include "game/Boot/Initializer.h"
#include "game/Scenes/SceneLoader.h"
#include "tests/game/Scenes/BootContent.h"

namespace {

class BootLauncherTest : public BootContentTest {};

}  // namespace

TEST_F(BootLauncherTest, TheFirstSceneFollowsTheLanguageChoiceAndTheTutorial) {
    struct Case {
        const char* name;
        bool languageChosen;
        bool tutorialCompleted;
        int selectedMap;
        BootLauncher::Launch launch;
        int sceneId;
    };
    // In the first row the unchosen language outweighs the completed tutorial: the launch is still
    // Tutorial, and with no map selected it goes to scene 1. The third row has map 2 selected and
    // goes to scene 2.
    const Case cases[] = {
        {"a new player starts in the first map", false, true, PlayerLocalData::NO_MAP,
         BootLauncher::Launch::Tutorial, 1},
        {"a returning player past the tutorial goes to the menu", true, true, 2, BootLauncher::Launch::Menu,
         0},
        {"a returning player in the tutorial goes to the chosen map", true, false, 2,
         BootLauncher::Launch::Tutorial, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime = std::make_unique<engine::Runtime>();
        std::filesystem::remove(DataDir() / PlayerLocalData::FILE_NAME);
        PlayerLocalData::TryToDeletePrefs();
        PlayerLocalData::SetFirstLanguageSelected(c.languageChosen);
        if (c.tutorialCompleted) PlayerLocalData::CompleteTutorial();
        PlayerLocalData::SetSelectedMap(c.selectedMap);
        OpenStart({"loader", "boot", "launcher"});
        BootLauncher* launcher = runtime->FindFirstObjectOfType<BootLauncher>();
        ASSERT_NE(launcher, nullptr);
        // The wait below ends at 10 seconds of game time, so a launch that never comes fails the
        // checks instead of hanging.
        SceneLoader* loader = SceneLoader::Instance();
        while (launcher->LastLaunch() == BootLauncher::Launch::None && runtime->GetClock().time < 10) Step();
        EXPECT_EQ(launcher->LastLaunch(), c.launch);
        ASSERT_TRUE(loader->loadedSceneSO);
        EXPECT_EQ(loader->loadedSceneSO->id, c.sceneId);
        // The first row set this to false, so the boot itself must have turned it on.
        EXPECT_TRUE(PlayerLocalData::GetFirstLanguageSelected());
        Simulate(3);
        EXPECT_FALSE(IsOpen("Start")) << "the boot scene goes with its launcher";
        EXPECT_TRUE(Initializer::Instance()->Initialized());
    }
}
