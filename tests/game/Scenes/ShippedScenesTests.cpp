/*
 * Checks the content that the plain engine fixture opens, without writing any of its own. One test
 * loads every unlocked catalogue entry by its asset key; the other opens the boot scene and lets
 * it run until a new player stands in the first map. Both also require that no error was logged on
 * the way.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Content/AssetCatalog.h"
#include "engine/Content/Localization.h"
#include "engine/Content/Resources.h"
#include "engine/Content/SceneLoader.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneObject.h"
#include "foundation/GameData/DBSO.h"
#include "game/Boot/BootLauncher.h"
#include "game/Boot/Initializer.h"
#include "game/Scenes/SceneLoader.h"
#include "tests/support/EngineTest.h"

using engine::LogLevel;

namespace {

class ShippedScenesTest : public testing_support::EngineTest {};

}  // namespace

TEST_F(ShippedScenesTest, EveryOpenCatalogueEntryLoadsItsScene) {
    const DBSO* db = DBSO::Instance();
    ASSERT_NE(db, nullptr);
    int open = 0;
    for (const SceneSO* entry : db->GetSceneSOs()) {
        if (entry->isLocked) continue;
        SCOPED_TRACE(entry->Name());
        ++open;
        // Additive, so scenes loaded earlier in the loop stay open beside the new one.
        std::shared_ptr<engine::SceneLoadOperation> load =
            engine::AssetCatalog::LoadSceneAsync(entry->assetReference, engine::LoadSceneMode::Additive);
        ASSERT_NE(load, nullptr);
        for (int i = 0; i < 20 && !load->IsDone(); ++i) Step();
        EXPECT_TRUE(load->IsDone() && !load->Failed());
    }
    // Guards against a catalogue that is empty or wholly locked, with which the loop would check
    // nothing.
    EXPECT_GT(open, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ShippedScenesTest, TheBootSceneTakesANewPlayerToTheFirstMapWithTranslatedQuotes) {
    ASSERT_NE(engine::SceneLoader::Load("Boot"), nullptr);
    SceneLoader* loader = SceneLoader::Instance();
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(loader->loadingCanvasGO);
    ASSERT_TRUE(loader->loadingCanvasInfoText);
    EXPECT_FALSE(loader->loadingCanvasGO->ActiveSelf());
    ASSERT_NE(Initializer::Instance(), nullptr);
    ASSERT_NE(runtime->FindFirstObjectOfType<BootLauncher>(), nullptr);

    const std::optional<std::string> quotes = engine::Resources::LoadText(SceneLoader::QUOTES_RESOURCE);
    ASSERT_TRUE(quotes);
    Simulate(8);
    // A load shows three quotes, so with fewer a player would see one of them twice.
    ASSERT_GE(loader->quotes.size(), 3u);
    for (const std::string& term : loader->quotes) {
        std::string text;
        EXPECT_TRUE(engine::Localization::TryTranslate(term, text)) << term;
    }
    EXPECT_TRUE(loader->IsIdle());
    ASSERT_TRUE(loader->loadedSceneSO);
    EXPECT_EQ(loader->loadedSceneSO->id, Initializer::FIRST_MAP_ID);
    EXPECT_EQ(runtime->FindScene("Boot"), nullptr);
    // The boot scene is already gone here, so the Initializer has to outlive the scene it came
    // from.
    EXPECT_TRUE(Initializer::Instance()->Initialized());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}
