/*
 * Tests the gauge that shows the health of the nearest watched gatherable in the player's view.
 * ShowIndicator() tells it which definitions to look for; as time is simulated it searches,
 * follows the tree it found and writes opacity and health to its material. The tests therefore
 * move the player or hurt the tree, run a step, and then read the material, the animator or the
 * gauge's getters.
 */
#include <gmock/gmock.h>

#include "character/Character/Player.h"
#include "engine/Math/Quat.h"
#include "engine/Rendering/Material.h"
#include "engine/Rendering/MeshRenderer.h"
#include "survival/Gathering/TreeHealthIndicatorUI.h"
#include "tests/survival/Gathering/GatheringFixture.h"

namespace {

// The player at the origin facing +Z, and a gauge watching pines.
class TreeHealthIndicatorTest : public GatheringTest {
protected:
    void SetUp() override {
        pine = Definition("Pine", 1);
        engine::SceneObject* body = engine::SceneObject::Create("Player");
        player = body->AddComponent<Player>();

        engine::SceneObject* object = engine::SceneObject::Create("Gauge");
        // The gauge wakes only after SetParts(), so the renderer and animator are there when it
        // first sets the material's values.
        object->SetActive(false);
        renderer = object->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(static_cast<engine::Material*>(
            engine::Resources::AddManual("Gathering/GaugeMaterial", std::make_unique<engine::Material>())));
        animator = object->AddComponent<engine::Animator>();
        gauge = object->AddComponent<TreeHealthIndicatorUI>();
        gauge->SetParts(renderer, animator);
        object->SetActive(true);
        Step();
    }
    // Long enough for a search and the fixed steps after it.
    void Watch() {
        gauge->ShowIndicator({pine});
        Simulate(0.6f);
    }
    float Alpha() const { return renderer->GetMaterial()->GetFloat("_Alpha"); }

    GatherableDefinition* pine = nullptr;
    Player* player = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    engine::Animator* animator = nullptr;
    TreeHealthIndicatorUI* gauge = nullptr;
};

TEST_F(TreeHealthIndicatorTest, ItStartsHiddenAndIsTheInstanceUntilItGoes) {
    EXPECT_EQ(TreeHealthIndicatorUI::Instance(), gauge);
    // Hidden means that the component is disabled and its alpha is 0; the object itself stays
    // active and remains the instance.
    EXPECT_FALSE(gauge->Enabled());
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(renderer->GetMaterial()->GetFloat("_Health_Amount"), 0.0f);
    engine::Object::DestroyImmediate(&gauge->GetSceneObject());
    EXPECT_EQ(TreeHealthIndicatorUI::Instance(), nullptr);
}

TEST_F(TreeHealthIndicatorTest, ItShowsTheNearestLivingWatchedGatherableInFront) {
    // Each case puts two trees before the player and says which one may be found; with both flags
    // false nothing may be.
    struct Case {
        const char* what;
        glm::vec3 near, far;
        bool nearDead, nearUnwatched;
        bool showsNear, showsFar;
    };
    // The angle is measured from +Z: (2, 1) gives atan(2 / 1), about 63.4 degrees, and (1.714,
    // 1.03) gives about 59. The edge of the view thus lies between the two. In the last case both
    // trees are too far, although the nearer one's box begins at 5.3 m.
    const Case cases[] = {
        {"nearer wins", {0, 0, 2}, {0, 0, 4}, false, false, true, false},
        {"a dead one is passed over", {0, 0, 2}, {0, 0, 4}, true, false, false, true},
        {"another kind is passed over", {0, 0, 2}, {0, 0, 4}, false, true, false, true},
        // 63 degrees off the forward direction: behind the view's edge.
        {"one off to the side is passed over", {2, 0, 1}, {0, 0, 4}, false, false, false, true},
        {"59 degrees off is still in view", {1.714f, 0, 1.03f}, {0, 0, 4}, false, false, true, false},
        {"beyond reach nothing shows", {0, 0, 5.6f}, {0, 0, 6}, false, false, false, false},
    };
    gauge->ShowIndicator({pine});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's text goes into the name so that the unwatched kind gets resource paths of its
        // own.
        Gatherable* near = Tree(c.nearUnwatched ? Definition(std::string("Birch") + c.what, 1) : pine, c.near);
        Gatherable* far = Tree(pine, c.far);
        if (c.nearDead) near->ReceiveDamage(100.0f, DamageArgs());
        Simulate(0.1f);  // a physics step puts the new colliders in the world
        // Asks for the search result directly, so the cases need not wait for the gauge's own
        // timed search.
        IGatherable* found = gauge->FindTree(player->GetTransform());
        EXPECT_EQ(found == near, c.showsNear);
        EXPECT_EQ(found == far, c.showsFar);
        // Both trees go at once, or the next case would find them still standing in view.
        engine::Object::DestroyImmediate(&near->GetSceneObject());
        engine::Object::DestroyImmediate(&far->GetSceneObject());
    }
}

TEST_F(TreeHealthIndicatorTest, OpacityRunsFromOneAtTheNearDistanceToNothingAtTheFar) {
    Gatherable* tree = Tree(pine, {0, 0, 1.5f});
    Watch();
    ASSERT_EQ(gauge->ActiveTree(), tree);
    EXPECT_NEAR(Alpha(), 1.0f, 1e-4f);
    EXPECT_EQ(gauge->GetTransform().Position(), tree->GetGatherPosition());

    player->GetTransform().SetPosition({0, 0, -2.0f});  // 3.5 m away
    Step();
    // Opacity follows (5.5 - distance) / 4: 1.5 m gives 1, 3.5 m gives 0.5 and 1 m gives 1.125.
    // The getter shows the value above 1 as it is.
    EXPECT_NEAR(gauge->Opacity(), 0.5f, 1e-4f);
    player->GetTransform().SetPosition({0, 0, 0.5f});  // 1 m away: unclamped
    Step();
    EXPECT_NEAR(gauge->Opacity(), 1.125f, 1e-4f);

    // Once nothing is in reach it fades towards nothing rather than dropping.
    player->GetTransform().SetPosition({0, 0, -4.0f});  // 5.5 m away
    Simulate(0.6f);
    EXPECT_EQ(gauge->ActiveTree(), nullptr);
    // A small range is accepted because the fade need not have reached exactly 0 by now.
    // HideIndicator() below does not fade: alpha is 0 at once.
    EXPECT_GE(gauge->Opacity(), 0.0f);
    EXPECT_LT(gauge->Opacity(), 0.05f);

    gauge->HideIndicator();
    EXPECT_FALSE(gauge->Enabled());
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

TEST_F(TreeHealthIndicatorTest, EachChangeOfHealthSetsTheBarAndPlaysTheHit) {
    Gatherable* tree = Tree(pine, {0, 0, 2});
    Watch();
    EXPECT_FLOAT_EQ(gauge->LastHealth(), 1.0f);
    EXPECT_FLOAT_EQ(renderer->GetMaterial()->GetFloat("_Health_Amount"), 1.0f);
    // Cleared first, so a trigger seen after the next step can only have been set by that step.
    animator->ResetTrigger("Damage");
    Step();
    EXPECT_FALSE(animator->GetBool("Damage"));  // no change, no hit
    tree->ReceiveDamage(25.0f, DamageArgs());
    Step();
    // The bar takes health as a fraction of the maximum: 100 - 25 leaves 75, shown as 0.75.
    EXPECT_FLOAT_EQ(renderer->GetMaterial()->GetFloat("_Health_Amount"), 0.75f);
    EXPECT_TRUE(animator->GetBool("Damage"));
}

TEST_F(TreeHealthIndicatorTest, TurningWithThePlayerOnlyTurnsAboutTheVertical) {
    Tree(pine, {2, 0, 2});
    gauge->SetRotateWithPlayer(true);
    // The player is 3 m lower than the tree, so a gauge that tilted towards the player would show
    // a pitch. The 45 degree turn below points at (2, 2), which keeps the tree in view, about 4.1
    // m away.
    player->GetTransform().SetPosition({0, -3, 0});
    player->GetTransform().SetRotation(engine::Quat::Euler(0.0f, 45.0f, 0.0f));
    Watch();
    const glm::vec3 angles = engine::Quat::EulerAngles(gauge->GetTransform().Rotation());
    EXPECT_NEAR(angles.x, 0.0f, 1e-3f);
    EXPECT_NEAR(angles.y, 45.0f, 1e-3f);
    EXPECT_NEAR(angles.z, 0.0f, 1e-3f);
}

}  // namespace
