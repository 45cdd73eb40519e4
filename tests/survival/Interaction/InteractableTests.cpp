/*
 * Checks which events interactables raise, how often, and whether the highlight changes before or
 * after them. InteractableTest records each event as text together with the highlight's state, so
 * one list comparison covers both order and timing. TriggerInteractableTest drops physics bodies
 * through a trigger plate and records the characters it reports. The designer-event tests load a
 * JSON template and use a probe behaviour to collect the calls that reach it.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "character/Character/Character.h"
#include "engine/Content/DesignerEvent.h"
#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Template.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/CapsuleCollider.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Rendering/Material.h"
#include "engine/Rendering/MeshRenderer.h"
#include "survival/Interaction/Interactable.h"
#include "survival/Interaction/InteractableEvents.h"
#include "survival/Interaction/SimpleInteractable.h"
#include "survival/Interaction/TriggerInteractable.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/PointCharacter.h"

using engine::SceneObject;
using engine::Vector3;
using testing::ElementsAre;

namespace {

using Walker = testing_support::PointCharacter;

// Counts the designer calls an interactable's events make.
class UseProbe final : public engine::Behaviour {
public:
    std::vector<std::string> calls;
};

}  // namespace

// Registered outside the unnamed namespaces, under the plain name that the JSON template below
// uses as its type. The action names must match the "action" entries there.
CAMPER_REGISTER_TYPE(UseProbe)
CAMPER_DESIGNER_ACTION(UseProbe, "Used", [](UseProbe& p) { p.calls.push_back("used"); })
CAMPER_DESIGNER_ACTION(UseProbe, "Lit", [](UseProbe& p) { p.calls.push_back("lit"); })
CAMPER_DESIGNER_ACTION(UseProbe, "Unlit", [](UseProbe& p) { p.calls.push_back("unlit"); })

namespace {

// An interactable on a crate whose one renderer the highlight stacks an outline onto.
class InteractableTest : public ContentFolderTest {
protected:
    // Works for interactable types that offer the hover and text events used below. `effect` is
    // overwritten on each call, so Note() reports the highlight of the crate made last; keep one
    // crate in play at a time.
    template <class T>
    T& Make(const char* name = "Crate") {
        SceneObject* object = SceneObject::Create(name);
        auto* renderer = object->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterials({wood.get()});
        effect = object->AddComponent<MaterialEffect>();
        effect->SetRenderers({renderer});
        highlight->SetMaterial(outline.get());
        effect->SetDefaultEffect(highlight.get());
        T* interactable = object->AddComponent<T>();
        interactable->SetMaterialEffect(effect);
        interactable->HoverStarted.Add([this](IHoverable& h, ICharacter&) { Note("start", h); });
        interactable->HoverEnded.Add([this](IHoverable& h, ICharacter&) { Note("end", h); });
        interactable->DescriptionChanged.Add([this] { recorder.push_back("changed"); });
        return *interactable;
    }
    // Which event fired, and whether the highlight was on at that moment.
    void Note(const char* what, IHoverable&) {
        recorder.push_back(std::string(what) + (effect->ActiveEffect() ? " lit" : " unlit"));
    }

    // The fixture owns the materials and the highlight, while Make() hands out raw pointers to
    // them, so they have to live as long as the crates that use them.
    std::unique_ptr<engine::Material> wood = engine::Material::Create("Wood");
    std::unique_ptr<engine::Material> outline = engine::Material::Create("Outline");
    std::unique_ptr<MaterialEffectSO> highlight = std::make_unique<MaterialEffectSO>();
    // Created while the fixture is being constructed, so the base class must already have a
    // runtime by then.
    Walker& player = *SceneObject::Create("Player")->AddComponent<Walker>();
    MaterialEffect* effect = nullptr;
    std::vector<std::string> recorder;
};

TEST_F(InteractableTest, TheStandardOneRaisesBeforeItsHighlightAndOnEveryTextWrite) {
    Interactable& crate = Make<Interactable>();
    crate.SetTitle("Open");
    crate.SetTitle("Open");
    crate.SetDescription("");
    crate.OnHoverStart(player);
    crate.OnHoverEnd(player);
    // Two equal titles and one empty description make three changes, because this kind does not
    // compare the text first. Hovering raises the event before the highlight switches on, and
    // leaving raises it before the highlight switches off.
    EXPECT_THAT(recorder, ElementsAre("changed", "changed", "changed", "start unlit", "end lit"));
    EXPECT_EQ(effect->ActiveEffect(), nullptr);
    EXPECT_EQ(crate.Title(), "Open");
    EXPECT_TRUE(crate.InteractionEnabled());
    crate.SetEnabled(false);
    EXPECT_FALSE(crate.InteractionEnabled());
}

TEST_F(InteractableTest, TheSimpleOneHighlightsFirstAndRaisesOnlyForANewText) {
    SimpleInteractable& crate = Make<SimpleInteractable>();
    crate.SetTitle("Open");
    crate.SetTitle("Open");
    crate.OnHoverStart(player);
    crate.OnHoverEnd(player);
    // The second "Open" equals the stored title and is silent. The highlight has already switched
    // by the time listeners run, the reverse of the standard kind, so a listener that reads the
    // highlight sees opposite states in the two.
    EXPECT_THAT(recorder, ElementsAre("changed", "start lit", "end unlit"));
}

TEST_F(InteractableTest, TheSimpleOneShowsTranslatedTextsAfterItsFirstHover) {
    Write("Localization/English.json",
          R"({"$type": "LocalizationTable", "_terms": {"OpenKey": "Open the crate", "Opened": "Opened"}})");
    struct Case {
        const char* title;
        const char* description;
        const char* shownTitle;
        const char* shownDescription;
        bool translated;
        int changes;
    };
    // "OpenKey" is a term, so its text changes and raises one event. In the second case the
    // description is the term, which also sets TranslateDescription. "Opened" translates to
    // itself, so it raises nothing, and looking it up again gives the same text.
    for (const Case& c : {Case{"OpenKey", "Not a term", "Open the crate", "Not a term", false, 1},
                          Case{"Plain title", "OpenKey", "Plain title", "Open the crate", true, 1},
                          Case{"Opened", "", "Opened", "", false, 0}}) {
        SimpleInteractable& crate = Make<SimpleInteractable>();
        crate.SetTitle(c.title);
        crate.SetDescription(c.description);
        // Drops the events raised by the two setters, so the count covers the hover alone.
        recorder.clear();
        crate.OnHoverStart(player);
        EXPECT_EQ(crate.Title(), c.shownTitle);
        EXPECT_EQ(crate.Description(), c.shownDescription);
        EXPECT_EQ(crate.TranslateDescription(), c.translated) << c.title;
        EXPECT_EQ(std::count(recorder.begin(), recorder.end(), "changed"), c.changes) << c.title;
        crate.OnHoverEnd(player);
        recorder.clear();
        crate.OnHoverStart(player);  // the stored texts are now the translations, which are no terms
        EXPECT_EQ(crate.Title(), c.shownTitle);
        EXPECT_EQ(std::count(recorder.begin(), recorder.end(), "changed"), 0) << c.title;
        // Removed at once, so the next crate is the only one when `effect` is replaced.
        SceneObject::DestroyImmediate(&crate.GetSceneObject());
    }
}

TEST_F(InteractableTest, UsingRaisesInteractedWithTheCharacter) {
    Interactable& crate = Make<Interactable>();
    std::vector<std::string> used;
    crate.Interacted.Add([&](IInteractable& i, ICharacter& c) {
        used.push_back(i.GetSceneObject().Name() + " by " + c.Name());
    });
    crate.OnInteract(player);
    EXPECT_THAT(used, ElementsAre("Crate by Player"));
}

// A pressure plate on the floor, and bodies dropped onto it.
class TriggerInteractableTest : public testing_support::EngineTest {
protected:
    TriggerInteractableTest() {
        SceneObject* plate = SceneObject::Create("Plate");
        auto* volume = plate->AddComponent<engine::BoxCollider>();
        volume->SetSize({2, 1, 2});
        // A trigger does not hold bodies up, so whatever is dropped passes through and enters
        // once.
        volume->SetIsTrigger(true);
        trigger = plate->AddComponent<TriggerInteractable>();
        trigger->Interacted.Add([this](IInteractable&, ICharacter& c) { entered.push_back(c.Name()); });
    }
    // A falling body above the plate; the character sits on the body's own object unless `onParent`.
    SceneObject* Drop(const char* name, int layer, bool character, bool onParent = false) {
        SceneObject* holder = SceneObject::Create(std::string(name) + " root");
        // Held inactive until the collider, rigidbody and character are all in place, so the body
        // does not enter the world half built.
        holder->SetActive(false);
        SceneObject* body = onParent ? SceneObject::Create(name, &holder->GetTransform()) : holder;
        // The recorded names are compared with the name passed in, so a body that is its own
        // holder gives up the " root" name.
        if (!onParent) body->SetName(name);
        body->SetLayer(layer);
        body->GetTransform().SetPosition({0, 2, 0});
        body->AddComponent<engine::CapsuleCollider>()->SetRadius(0.3f);
        body->AddComponent<engine::Rigidbody>();
        if (character) holder->AddComponent<Walker>();
        holder->SetActive(true);
        return body;
    }

    TriggerInteractable* trigger = nullptr;
    std::vector<std::string> entered;
};

TEST_F(TriggerInteractableTest, OnlyACharacterOnTheCharactersLayerUsesItByEnteringOncePerEntry) {
    // Walker meets both conditions. Crate has neither the layer nor a character, Dog is a
    // character on layer 9, and Arm has the right layer but its character sits on the parent
    // object, where the trigger does not look.
    Drop("Walker", TriggerInteractable::CHARACTER_LAYER, true);
    Drop("Crate", 0, false);
    Drop("Dog", 9, true);
    Drop("Arm", TriggerInteractable::CHARACTER_LAYER, true, true);
    Simulate(2.0f);
    EXPECT_THAT(entered, ElementsAre("Walker")) << "it fell through the plate once";
    // Entering is the way to use the plate; it reports itself as closed to ordinary interaction
    // even after it has fired.
    EXPECT_FALSE(trigger->InteractionEnabled());
}

TEST_F(InteractableTest, InteractableEventsForwardTheEventsToDesignerCalls) {
    Write("Samples/Switch.json", R"({
        "$type": "Template",
        "root": {
            "name": "Switch",
            "components": [
                {"$type": "Interactable", "_interactTitle": "Switch"},
                {"$type": "UseProbe"},
                {"$type": "InteractableEvents",
                 "_onInteract": [{"target": "", "component": "UseProbe", "action": "Used"}],
                 "_onHoverStart": [{"target": "", "component": "UseProbe", "action": "Lit"}],
                 "_onHoverEnd": [{"target": "", "component": "UseProbe", "action": "Unlit"}]}
            ]
        }
    })");
    auto* shipped = engine::Resources::Load<engine::Template>("Samples/Switch");
    ASSERT_NE(shipped, nullptr);
    SceneObject* object = engine::Instantiate(*shipped);
    // Gives the events component a step to start before the first event is raised; one raised
    // earlier could go unheard.
    Step();
    auto* switchable = object->GetComponent<IHoverableInteractable>();
    switchable->OnHoverStart(player);
    switchable->OnInteract(player);
    switchable->OnHoverEnd(player);
    EXPECT_THAT(object->GetComponent<UseProbe>()->calls, ElementsAre("lit", "used", "unlit"));

    // Only the forwarding component is destroyed and the interactable lives on, so a subscription
    // left behind would later call into a destroyed object.
    SceneObject::DestroyImmediate(object->GetComponent<InteractableEvents>());
    EXPECT_EQ(switchable->Interacted.Count(), 0u) << "unsubscribed when destroyed";
}

TEST_F(InteractableTest, InteractableEventsWithoutAnInteractableIsReported) {
    // The object has nothing for the component to forward. That is reported in the log, and the
    // step still completes.
    SceneObject::Create("Bare")->AddComponent<InteractableEvents>();
    Step();
    EXPECT_TRUE(log.Contains("InteractableEvents needs an interactable on the same object."));
}

}  // namespace
