/*
 * Builds gatherable definitions, their engaged templates and standing trees in code. Definition()
 * gets its template from EngagedTemplate(), and Tree() places a gatherable that uses the
 * definition in the scene. The static lookups then find the parts by the names given while
 * building, so renaming a part means changing both places. Until a tree is hit it has no engaged
 * instance and there are no engaged parts to look up.
 */
#pragma once

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "engine/Content/Resources.h"
#include "engine/Content/Template.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneObject.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/Rigidbody.h"
#include "foundation/Utilities/ColliderTriggerHandler.h"
#include "survival/Gathering/Gatherable.h"
#include "survival/Gathering/GatherableDefinition.h"
#include "survival/Gathering/TreeChopBehaviour.h"
#include "survival/Gathering/TreeFallBehaviour.h"
#include "tests/support/EngineTest.h"

// A pine: ten chop segments in a ring of half a metre around the trunk's foot (segment i at i × 36
// degrees of yaw from +Z), a trunk with its impact trigger, and logs "Log" it breaks into.
class GatheringTest : public testing_support::EngineTest {
protected:
    static constexpr int SEGMENTS = 10;

    // AddManual takes over the new object and hands back a base pointer, hence the cast. The name
    // also forms the resource paths of the definition, its engaged template and its log, so kinds
    // used side by side need different names.
    GatherableDefinition* Definition(const std::string& name, int respawnDays) {
        auto* made = static_cast<GatherableDefinition*>(
            engine::Resources::AddManual("TestGathering/" + name, std::make_unique<GatherableDefinition>()));
        made->SetName(name);
        made->SetRespawnDays(respawnDays);
        made->SetEngagedMoldpiece(EngagedTemplate(name));
        return made;
    }

    engine::Template* EngagedTemplate(const std::string& name) {
        using engine::SceneObject;
        // The originals are built in the holding scene, so they stay out of the active scene and
        // Logs() does not count them.
        SceneObject* log = SceneObject::Create("Log", runtime->HoldingScene());
        log->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.3f, 1.8f});
        log->AddComponent<engine::Rigidbody>();
        auto* logTemplate = static_cast<engine::Template*>(
            engine::Resources::AddManual("TestGathering/" + name + "Log", std::make_unique<engine::Template>()));
        logTemplate->SetRoot(*log);

        SceneObject* root = SceneObject::Create(name + "Engaged", runtime->HoldingScene());
        // Inactive while it is assembled, so the chop and fall behaviours do not wake before their
        // parts are set.
        root->SetActive(false);
        SceneObject* segments = SceneObject::Create("Segments", &root->GetTransform());
        for (int i = 0; i < SEGMENTS; ++i) {
            // Segment 0 lands at (0, 0, 0.5) and segment 2, at 72 degrees, at about (0.476, 0,
            // 0.155). Yaw turns from +Z towards +X, which is why sine gives x and cosine gives z.
            const float yaw = glm::radians(36.0f * static_cast<float>(i));
            SceneObject::Create("Segment" + std::to_string(i), &segments->GetTransform())
                ->GetTransform()
                .SetLocalPosition({0.5f * std::sin(yaw), 0.0f, 0.5f * std::cos(yaw)});
        }
        SceneObject* trunk = SceneObject::Create("Trunk", &root->GetTransform());
        trunk->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        trunk->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 8.0f, 0.5f});
        auto* body = trunk->AddComponent<engine::Rigidbody>();
        // The trunk's centre is at y = 1 and its box reaches 4 m above that, to y = 5. The trigger
        // sits 7 m above the centre, at y = 8, clear of the trunk's own box.
        SceneObject* top = SceneObject::Create("Top", &trunk->GetTransform());
        top->GetTransform().SetLocalPosition({0.0f, 7.0f, 0.0f});
        auto* trigger = top->AddComponent<engine::BoxCollider>();
        trigger->SetIsTrigger(true);
        auto* handler = trunk->AddComponent<ColliderTriggerHandler>();
        auto* chop = root->AddComponent<TreeChopBehaviour>();
        chop->SetSegmentsRoot(&segments->GetTransform());
        auto* fall = root->AddComponent<TreeFallBehaviour>();
        fall->SetTrunk(body, handler);
        // The counts of 6 and 12 that the tests expect from Logs() come from the six logs set
        // here.
        fall->SetLogs(logTemplate, 6, 2.0f);

        auto* made = static_cast<engine::Template*>(
            engine::Resources::AddManual("TestGathering/" + name + "Engaged", std::make_unique<engine::Template>()));
        made->SetRoot(*root);
        return made;
    }

    // A gatherable "Tree" standing at `position` on layer 15, with a dormant child.
    Gatherable* Tree(GatherableDefinition* definition, const glm::vec3& position = glm::vec3(0.0f)) {
        engine::SceneObject* object = engine::SceneObject::Create("Tree");
        // Switched on only once the collider, definition and dormant child are in place, so the
        // gatherable finds them as it wakes.
        object->SetActive(false);
        object->SetLayer(15);
        object->GetTransform().SetPosition(position);
        object->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 2.0f, 0.6f});
        auto* gatherable = object->AddComponent<Gatherable>();
        gatherable->SetDefinition(definition);
        gatherable->SetDormant(engine::SceneObject::Create("Dormant", &object->GetTransform()));
        object->SetActive(true);
        Step();
        return gatherable;
    }

    static engine::SceneObject* Dormant(const Gatherable& tree) {
        return &tree.GetTransform().Find("Dormant")->GetSceneObject();
    }
    // Null until the first hit and again after a respawn, when there is no engaged instance.
    static TreeChopBehaviour* Chop(const Gatherable& tree) {
        return tree.EngagedInstance() ? tree.EngagedInstance()->GetComponent<TreeChopBehaviour>() : nullptr;
    }
    static TreeFallBehaviour* Fall(const Gatherable& tree) {
        return tree.EngagedInstance() ? tree.EngagedInstance()->GetComponent<TreeFallBehaviour>() : nullptr;
    }
    // Call this only while an instance is engaged: unlike Chop() and Fall(), it does not check for
    // null.
    static engine::SceneObject* Trunk(const Gatherable& tree) {
        return &tree.EngagedInstance()->GetTransform().Find("Trunk")->GetSceneObject();
    }
    // Logs lying in the open scene (named "...Log...").
    int Logs() const {
        int count = 0;
        // Looks at root objects only and matches part of the name, so a log parented to something
        // else is not counted, while another root with "Log" in its name would be.
        for (const engine::SceneObject* root : runtime->ActiveScene()->Roots()) count += root->Name().find("Log") != std::string::npos;
        return count;
    }
};
