/*
 * Checks how a scroll view moves its content by code, by wheel and by drag, and what it does at
 * the ends. The fixture builds a viewport with a larger content inside, and its helpers pass
 * pointer events straight to the scroll view's handlers, so no raycast is involved. Positions are
 * the content's anchored position: x runs from 0 at the left end to -200 at the right, and y from
 * 0 at the top to 200 at the bottom. Handlers move the content at once, while change notices,
 * springing back and gliding need frames to run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Widgets/RectMask2D.h"
#include "engine/Widgets/ScrollRect.h"
#include "tests/engine/Widgets/WidgetTest.h"

using namespace engine;
using widget_tests::WidgetTest;

namespace {

// A viewport 200 x 100 at the screen's centre (x 540 to 740, y 310 to 410) showing the top-left of a
// content 400 x 300, pinned by its top-left corner: 200 hidden across, 200 hidden down.
class ScrollRectTest : public WidgetTest {
protected:
    ScrollRectTest() {
        RectTransform& viewport = Element("Viewport", nullptr, {200, 100});
        Add<RectMask2D>(viewport);
        content = &Element("Content", &viewport);
        content->SetAnchors({0, 1}, {0, 1});
        content->SetPivot({0, 1});
        content->SetSizeDelta({400, 300});
        content->SetAnchoredPosition({0, 0});
        scroll = &Add<ScrollRect>(viewport);
        scroll->SetContent(content);
        scroll->onValueChanged.Add([this](Vector2 p) { told.push_back(p); });
        // Lets the scroll view take in its starting layout, so that notices recorded later come
        // from what the test does.
        Step();
    }
    // Runs no frame after the event, so a position read next is the wheel's own effect, before an
    // elastic edge can pull the content back.
    void Wheel(Vector2 notches) {
        PointerEventData data = Pointer({640, 360});
        data.scrollDelta = notches;
        Send<IScrollHandler>(*scroll, data, &IScrollHandler::OnScroll);
    }
    // Sends the two events in the order a press that turns into a drag produces them. The returned
    // data must be passed on to DragTo and EndDrag, as it stands for one pointer through the whole
    // drag.
    PointerEventData BeginDrag(Vector2 at) {
        PointerEventData data = Pointer(at);
        Send<IInitializePotentialDragHandler>(*scroll, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
        Send<IBeginDragHandler>(*scroll, data, &IBeginDragHandler::OnBeginDrag);
        return data;
    }
    void DragTo(PointerEventData& data, Vector2 at) {
        data.position = at;
        Send<IDragHandler>(*scroll, data, &IDragHandler::OnDrag);
    }
    void EndDrag(PointerEventData& data) { Send<IEndDragHandler>(*scroll, data, &IEndDragHandler::OnEndDrag); }
    Vector2 Position() const { return content->AnchoredPosition(); }

    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<Vector2> told;
};

::testing::AssertionResult Near(Vector2 actual, Vector2 expected) {
    // A NaN in either vector makes the comparison false, so it counts as a failure and not as a
    // match.
    if (glm::distance(actual, expected) <= 1e-3f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                         << expected.y << ")";
}

}  // namespace

TEST_F(ScrollRectTest, TheNormalizedPositionRunsFromTheLeftAndBottomEndsAndMovesTheContent) {
    EXPECT_TRUE(Near(scroll->NormalizedPosition(), {0, 1})) << "at the top left";
    scroll->SetNormalizedPosition({1, 0});
    // The normalized y is 1 at the top and 0 at the bottom, the opposite way to the content's own
    // y. With 200 hidden on both axes, (1, 0) places the content at (-200, 200).
    EXPECT_TRUE(Near(Position(), {-200, 200}));
    EXPECT_TRUE(Near(scroll->NormalizedPosition(), {1, 0}));
    scroll->SetHorizontalNormalizedPosition(0.25f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    // Across, 0.25 of 200 hidden gives -50. Down, 0.5 leaves half of 200 above the viewport, which
    // gives 100.
    EXPECT_TRUE(Near(Position(), {-50, 100}));
    EXPECT_TRUE(told.empty()) << "told in the frame";
    Step();
    // Three calls moved the content within one frame, and the listener hears one notice with the
    // final position.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(Near(told[0], {0.25f, 0.5f}));
    Step();
    EXPECT_EQ(told.size(), 1u) << "nothing moved";

    scroll->SetVerticalNormalizedPosition(NAN);
    scroll->SetNormalizedPosition({INFINITY, 0});
    EXPECT_TRUE(Near(Position(), {-50, 100}));
    // One warning for each refused call. The second call is refused whole, although its y of 0 was
    // a usable value.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    // An axis that is off is not scrolled, though code may still place it.
    scroll->SetHorizontal(false);
    scroll->SetNormalizedPosition({1, 1});
    EXPECT_TRUE(Near(Position(), {-200, 0}));
    Wheel({1, 1});
    // The wheel turned on both axes but x stays put, being switched off. The y of -20 is past the
    // top end, where it stays as no frame follows.
    EXPECT_TRUE(Near(Position(), {-200, -20}));
}

TEST_F(ScrollRectTest, TheWheelScrollsBySensitivityAndTheMovementTypeDecidesAtTheEnds) {
    // Towards the player: the content moves up, showing what is below.
    Wheel({0, -1});
    EXPECT_TRUE(Near(Position(), {0, 20}));
    // With 20 of the 200 hidden units scrolled, 0.9 is left to the bottom end.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.9f, 1e-5);
    scroll->SetScrollSensitivity(5);
    Wheel({0, -2});
    // The wheel moves the content by notches times sensitivity: 2 x 5 on top of the former 20
    // makes 30. Below, 1.5 x 20 takes exactly those 30 back.
    EXPECT_TRUE(Near(Position(), {0, 30}));
    scroll->SetScrollSensitivity(20);
    Wheel({0, 1.5f});
    EXPECT_TRUE(Near(Position(), {0, 0}));

    // Starting from the top, one notch asks for 20 units past the end. The case lists where the
    // content is right after the wheel and where it is a second later.
    struct Case {
        ScrollRect::MovementType type;
        float atOnce, later;
    } cases[] = {
        {ScrollRect::MovementType::Clamped, 0, 0},
        {ScrollRect::MovementType::Elastic, -20, 0},
        {ScrollRect::MovementType::Unrestricted, -20, -20},
    };
    for (const Case& c : cases) {
        scroll->SetMovementType(c.type);
        content->SetAnchoredPosition({0, 0});
        Step();
        Wheel({0, 1});
        EXPECT_NEAR(Position().y, c.atOnce, 1e-3) << static_cast<int>(c.type);
        Simulate(1.0f);
        EXPECT_NEAR(Position().y, c.later, 1e-2) << static_cast<int>(c.type);
    }

    // Scrolling along one axis only: the wheel's turn goes to it.
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    content->SetAnchoredPosition({0, 0});
    scroll->SetVertical(false);
    Wheel({0, -1});
    EXPECT_TRUE(Near(Position(), {0, 0})) << "already at the left end";
    Wheel({0, 1});
    // A turn that would raise the content by 20 moves it right by 20 here, and the other way
    // round. The first turn therefore ran into the left end, and this one scrolls away from it.
    EXPECT_TRUE(Near(Position(), {-20, 0}));
}

TEST_F(ScrollRectTest, DraggingMovesTheContentWithThePointerAndAnElasticEdgeGivesWay) {
    PointerEventData drag = BeginDrag({640, 360});
    EXPECT_TRUE(scroll->IsDragging());
    DragTo(drag, {600, 400});
    EXPECT_TRUE(Near(Position(), {-40, 40}));
    // Pulled past the top by 100: it follows less and less.
    DragTo(drag, {640, 260});
    // The pointer is 100 below where the drag began, so following it one to one would give exactly
    // -100.
    EXPECT_LT(Position().y, 0);
    EXPECT_GT(Position().y, -100);
    const float pulled = Position().y;
    DragTo(drag, {640, 160});
    EXPECT_LT(Position().y, pulled);
    // Another 100 of pointer travel adds less than 100, so the content still follows but lags
    // further behind.
    EXPECT_GT(Position().y - pulled, -100);
    EndDrag(drag);
    EXPECT_FALSE(scroll->IsDragging());
    Simulate(1.0f);
    EXPECT_TRUE(Near(Position(), {0, 0})) << "sprung back";
    EXPECT_EQ(scroll->Velocity(), Vector2(0));

    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    drag = BeginDrag({640, 360});
    DragTo(drag, {900, 200});
    // The pointer went 260 right and 160 down, both past the top-left end. The next move, 640 left
    // and 640 up from the start, overshoots the opposite end and stops at the 200 hidden units.
    EXPECT_TRUE(Near(Position(), {0, 0})) << "clamped at the top left";
    DragTo(drag, {0, 1000});
    EXPECT_TRUE(Near(Position(), {-200, 200})) << "clamped at the bottom right";
    EndDrag(drag);
}

TEST_F(ScrollRectTest, WithInertiaAReleasedDragGlidesOnAndSlowsToAStop) {
    struct Case {
        bool inertia;
        bool glides;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        scroll->SetInertia(c.inertia);
        content->SetAnchoredPosition({0, 0});
        Step();
        PointerEventData drag = BeginDrag({640, 360});
        for (int i = 1; i <= 5; ++i) {
            DragTo(drag, {640, 360.0f + 10.0f * static_cast<float>(i)});
            // A frame after each move gives the drag a speed over time. Moves made within one
            // frame would leave nothing to measure a release speed from.
            Step();
        }
        EndDrag(drag);
        // The drag went up by 50, so the content is near 50 with about 150 left to glide before
        // the bottom end.
        const float released = Position().y;
        Step();
        const float speed = scroll->Velocity().y;
        Simulate(0.2f);
        EXPECT_EQ(Position().y > released + 1.0f, c.glides) << c.inertia;
        // Without inertia there is no glide whose speed could be compared.
        if (!c.glides) continue;
        EXPECT_GT(speed, 0);
        EXPECT_LT(scroll->Velocity().y, speed);
        Simulate(5.0f);
        EXPECT_EQ(scroll->Velocity(), Vector2(0));
        EXPECT_LE(Position().y, 200.0f + 1e-2f) << "stopped at the bottom end";
    }
}

TEST_F(ScrollRectTest, ADecelerationRateFromAFileAboveOneCannotSpeedTheContentUp) {
    auto& read = FromContent<ScrollRect>({{"_decelerationRate", 5.0}, {"_elasticity", -1.0}});
    // The values come in as fields and not through setters, so the limits must hold on that path
    // too: 5 is brought down to 1 and -1 up to 0.
    EXPECT_FLOAT_EQ(read.DecelerationRate(), 1);
    EXPECT_FLOAT_EQ(read.Elasticity(), 0);
}
