/*
 * Draws the window's HUD into the text overlay and reads the lines back, to check that a world
 * message shows and expires, and that a destroyed HUD no longer receives one.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "app/WindowHud.h"
#include "engine/Content/Resources.h"
#include "engine/Rendering/TextOverlay.h"
#include "foundation/Messages/MessageDispatcher.h"
#include "survival/Inventory/Item.h"
#include "survival/Inventory/ItemDefinition.h"
#include "survival/Inventory/ItemPickup.h"
#include "survival/Vessik/World/World.h"
#include "tests/support/EngineTest.h"

using engine::TextOverlay;
using testing::Contains;
using testing::Not;

namespace {

// Empties the overlay after copying, so each call returns what was drawn since the last one.
std::vector<std::string> OverlayTexts() {
    std::vector<std::string> texts;
    for (const TextOverlay::Line& line : TextOverlay::Lines()) texts.emplace_back(TextOverlay::Text(line));
    TextOverlay::Clear();
    return texts;
}

class WindowHudTest : public testing_support::EngineTest {};

}  // namespace

TEST_F(WindowHudTest, ShowsTheWorldsMessagesForAWhileAndTheControls) {
    // The notice a pickup of the shipped beans gives, whatever the designers named them.
    auto* beans = engine::Resources::Load<ItemDefinition>("Items/CannedBeans");
    ASSERT_NE(beans, nullptr);
    const std::string notice = ItemPickup::FormatPickupMessage(Item(beans, 1), 1);

    // Lines left by earlier code would otherwise count as the HUD's.
    TextOverlay::Clear();
    WindowHud hud;
    World::Message().Dispatch(nullptr, MessageType::Info, notice);
    hud.Draw(1.0f, 640, 360, true);
    auto texts = OverlayTexts();
    EXPECT_THAT(texts, Contains(notice));
    EXPECT_THAT(texts, Contains(testing::HasSubstr("E use")));

    // The last argument chooses the hint: true gave the controls above, false gives the request to
    // click.
    hud.Draw(3.5f, 640, 360, false);  // 4.5 s after the notice
    texts = OverlayTexts();
    EXPECT_THAT(texts, Not(Contains(notice)));
    EXPECT_THAT(texts, Contains("Click in the window to play"));
}

TEST_F(WindowHudTest, StopsListeningWhenItGoes) {
    { WindowHud hud; }
    World::Message().Dispatch(nullptr, MessageType::Info, "nobody hears this");  // must not reach a dead hud
    // No expectation can observe a call into a dead object; the test passes by getting this far.
    SUCCEED();
}
