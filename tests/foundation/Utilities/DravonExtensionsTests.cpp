/*
 * Covers the component, hierarchy and layer helpers, plus the camera cache and cursor control.
 * Small behaviours, two of which share an interface, let the lookups be tried by concrete type and
 * by interface. The hierarchy tests build their tree so that each search rule would find a
 * different component, which makes the order of the search visible in the result. Returned
 * components are compared by pointer, so a second instance of the right type would fail.
 */
#include <gtest/gtest.h>

#include "engine/Input/Cursor.h"
#include "foundation/Utilities/DravonExtensions.h"
#include "foundation/Utilities/DravonUtils.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {
// The interface has no tie to Behaviour, so it can only be reached through the component that
// implements it. Its virtual destructor makes it polymorphic, which the dynamic_cast below needs.
struct IPart {
    virtual ~IPart() = default;
};
struct PartA : Behaviour, IPart {};
struct PartB : Behaviour, IPart {};
struct Other : Behaviour {};
}  // namespace

class DravonExtensionsTest : public EngineTest {};

TEST_F(DravonExtensionsTest, GetOrAddAndSwapComponents) {
    SceneObject* o = SceneObject::Create("o");
    PartA* a = DravonExtensions::GetOrAddComponent<PartA>(*o);
    // The second call must find the first component and not add another. The overload that takes a
    // runtime type gives the same one.
    EXPECT_EQ(DravonExtensions::GetOrAddComponent<PartA>(*o), a);
    EXPECT_EQ(DravonExtensions::GetOrAddComponent(*o, ComponentType::Of<PartA>()), a);
    EXPECT_TRUE(DravonExtensions::HasComponent<IPart>(*o));
    EXPECT_FALSE(DravonExtensions::HasComponent<Other>(*o));

    // A component of the requested type is already there, so it is kept and nothing is swapped.
    EXPECT_EQ(DravonExtensions::GetAddOrSwapComponent<IPart>(*o, ComponentType::Of<PartA>()), a);
    // The reference reads as empty once its component is destroyed, which makes it possible to ask
    // about the old part after the swap.
    Ref<PartA> oldA(a);
    IPart* b = DravonExtensions::GetAddOrSwapComponent<IPart>(*o, ComponentType::Of<PartB>());
    ASSERT_NE(b, nullptr);
    EXPECT_NE(dynamic_cast<PartB*>(b), nullptr);
    // The check that the old part is gone comes after a frame has passed.
    Step();
    EXPECT_FALSE(oldA);
    EXPECT_EQ(o->GetComponent<IPart>(), b);
    // A target that is not an IPart is added but comes back as none.
    EXPECT_EQ(DravonExtensions::GetAddOrSwapComponent<IPart>(*o, ComponentType::Of<Other>()), nullptr);
    EXPECT_NE(o->GetComponent<Other>(), nullptr);
    // Abstract types cannot be made.
    struct Abstract : Behaviour {
        virtual void Pure() = 0;
    };
    // The failure shows as a null result and a logged error, not as an exception.
    EXPECT_EQ(DravonExtensions::GetOrAddComponent(*o, ComponentType::Of<Abstract>()), nullptr);
    EXPECT_TRUE(log.Contains("cannot be added by type", LogLevel::Error));
}

TEST_F(DravonExtensionsTest, FirstChildrenRootAndHierarchyLookups) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* c0 = SceneObject::Create("c0", &root->GetTransform());
    SceneObject* c1 = SceneObject::Create("c1", &root->GetTransform());
    // The first part in depth-first order sits one level too deep for the helpers that look only
    // at direct children. That separates them from the searches through the whole tree.
    SceneObject* deep = SceneObject::Create("deep", &c0->GetTransform());
    PartA* deepA = deep->AddComponent<PartA>();
    PartA* c1a = c1->AddComponent<PartA>();
    PartB* c1b = c1->AddComponent<PartB>();

    EXPECT_EQ(DravonExtensions::GetComponentInFirstChildren<IPart>(*root), c1a);  // c0 has none itself
    // With true both parts of c1 are returned, with false only its first one.
    EXPECT_EQ(DravonExtensions::GetComponentsInFirstChildren<IPart>(*root, true), (std::vector<IPart*>{c1a, c1b}));
    // The list starts with an entry that does not belong in the result. Its absence afterwards
    // shows that the helper replaces the contents and does not append.
    std::vector<IPart*> list{deepA};
    DravonExtensions::GetComponentsInFirstChildren(root->GetTransform(), list, false);
    EXPECT_EQ(list, std::vector<IPart*>{c1a});

    EXPECT_EQ(DravonExtensions::GetComponentInRoot<IPart>(*c1), deepA);  // depth first from the root
    IPart* found = nullptr;
    EXPECT_TRUE(DravonExtensions::TryGetComponentInHierarchy(*c1, found));
    EXPECT_EQ(found, c1a);  // its own subtree first
    // This object has no part in its own subtree, so the search has to go on beyond it and ends at
    // deepA.
    SceneObject* lonely = SceneObject::Create("lonely", &deep->GetTransform());
    EXPECT_TRUE(DravonExtensions::TryGetComponentInHierarchy(*lonely, found));
    EXPECT_EQ(found, deepA);
    // Switching c0 off also takes deep out of the search from the root, so the next part in order,
    // c1a, is found.
    c0->SetActive(false);
    EXPECT_EQ(DravonExtensions::GetComponentInRoot<IPart>(*c1), c1a);
    Other* none = nullptr;
    EXPECT_FALSE(DravonExtensions::TryGetComponentInHierarchy(*c1, none));
}

TEST_F(DravonExtensionsTest, ChildOfMoldpiecesAndLayers) {
    Transform& root = SceneObject::Create("root")->GetTransform();
    Transform& child = SceneObject::Create("child", &root)->GetTransform();
    // A transform counts as a child of itself, while a null parent has no children.
    EXPECT_TRUE(DravonExtensions::IsChildOfTransform(&root, &root));
    EXPECT_TRUE(DravonExtensions::IsChildOfTransform(&child, &root));
    EXPECT_FALSE(DravonExtensions::IsChildOfTransform(&root, &child));
    EXPECT_FALSE(DravonExtensions::IsChildOfTransform(&child, nullptr));

    EXPECT_FALSE(DravonExtensions::IsMoldpiece(child.GetSceneObject()));
    // Being in the holding scene is what makes an object a moldpiece here. For a component the
    // answer is that of its object.
    SceneObject* held = SceneObject::Create("template", runtime->HoldingScene());
    EXPECT_TRUE(DravonExtensions::IsMoldpiece(*held));
    EXPECT_TRUE(DravonExtensions::IsMoldpiece(*held->AddComponent<Other>()));

    // The layer is set on the object itself as well as on those below it.
    DravonExtensions::SetLayersInChildren(root.GetSceneObject(), 9);
    EXPECT_EQ(root.GetSceneObject().Layer(), 9);
    EXPECT_EQ(child.GetSceneObject().Layer(), 9);
}

TEST_F(DravonExtensionsTest, UtilsCacheTheMainCameraAndDriveTheCursor) {
    EXPECT_TRUE(DravonUtils::IsPlayMode());
    EXPECT_TRUE(DravonUtils::IsFirstPlayMode());
    // Finding no camera is not remembered as an answer: the same call succeeds once a tagged
    // camera exists.
    EXPECT_EQ(DravonUtils::CachedMainCamera(), nullptr);
    SceneObject* cam = SceneObject::Create("cam");
    cam->SetTag(Camera::MAIN_CAMERA_TAG);
    Camera* first = cam->AddComponent<Camera>();
    EXPECT_EQ(DravonUtils::CachedMainCamera(), first);
    // The cached camera is now destroyed. The next call must notice this and search again, and so
    // finds the second camera.
    Object::DestroyImmediate(cam);
    SceneObject* cam2 = SceneObject::Create("cam2");
    cam2->SetTag(Camera::MAIN_CAMERA_TAG);
    Camera* second = cam2->AddComponent<Camera>();
    EXPECT_EQ(DravonUtils::CachedMainCamera(), second);

    DravonUtils::LockCursor();
    EXPECT_FALSE(Cursor::Visible());
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::Locked);
    DravonUtils::UnlockCursor();
    EXPECT_TRUE(Cursor::Visible());
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);

    int ran = 0;
    // Without an owner the action is dropped and a warning is logged.
    DravonUtils::SafeOnValidate(nullptr, [&] { ++ran; });
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(log.Contains("SafeOnValidate", LogLevel::Warning));
}
