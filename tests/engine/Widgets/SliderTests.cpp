/*
 * Checks how a slider keeps its value inside its bounds, whom it tells about changes, and how its
 * fill and handle, the pointer and the arrow moves follow that value. The fixture builds one
 * slider with both parts and records each reported value in a list. Tests then change the slider
 * through its setters or send it events by hand, and compare the value, the anchors or the list.
 * The track is 200 wide from x 540, so a pointer position turns into a normalized value as (x -
 * 540) / 200, mirrored when the direction is reversed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Widgets/Button.h"
#include "engine/Widgets/Slider.h"
#include "engine/Widgets/UiImage.h"
#include "tests/engine/Widgets/WidgetTest.h"

using namespace engine;
using widget_tests::WidgetTest;

namespace {

// A slider 200 x 20 at the screen's centre: its track runs from x 540 to 740, with a fill and a handle
// over it.
class SliderTest : public WidgetTest {
protected:
    // MakeSlider fills in the fill and handle pointers and hooks up the list while members are
    // still being initialized. That works because the slider is declared last: declared first, the
    // nullptr initializers of the pointers would run afterwards and wipe them. It also needs the
    // base constructor, not SetUp, to have made the scene that Element adds to.
    SliderTest() : slider(MakeSlider()) {}

    Slider& MakeSlider() {
        RectTransform& rect = Element("Slider", nullptr, {200, 20});
        RectTransform& fillArea = Element("FillArea", &rect);
        fillArea.SetAnchors({0, 0}, {1, 1});
        fillArea.SetSizeDelta({0, 0});
        fill = &Element("Fill", &fillArea);
        // No size of its own, so the fill's extent comes from the anchors the slider sets. The
        // handle below keeps a width of 20 around its anchor.
        fill->SetSizeDelta({0, 0});
        RectTransform& handleArea = Element("HandleArea", &rect);
        handleArea.SetAnchors({0, 0}, {1, 1});
        handleArea.SetSizeDelta({0, 0});
        handle = &Element("Handle", &handleArea, {20, 0});
        Add<UiImage>(*handle);
        auto& s = Add<Slider>(rect);
        s.SetFillRect(fill);
        s.SetHandleRect(handle);
        s.onValueChanged.Add([this](float v) { told.push_back(v); });
        return s;
    }
    // 360 is the height of the slider's centre line, so only x matters.
    PointerEventData At(float x) { return Pointer({x, 360}); }
    // Passes on the event data of the press with a new position; the caller sends Down before and
    // Up after.
    void Drag(PointerEventData& pointer, float x) {
        pointer.position = {x, 360};
        Send<IDragHandler>(slider, pointer, &IDragHandler::OnDrag);
    }

    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> told;
    Slider& slider;
};

}  // namespace

TEST_F(SliderTest, TheValueIsClampedBetweenTheBoundsAndRoundedForWholeNumbers) {
    // Normalized is (value - min) / (max - min). For 10..0 and 2.5 that is -7.5 / -10 = 0.75. For
    // 0.5..2.5, 0.6 rounds to 1 and gives 0.5 / 2 = 0.25. In 0.2..0.8 both 0 and 1 lie outside, so
    // 0.5 stays.
    struct Case {
        float min, max;
        bool whole;
        float set, expected, normalized;
    } cases[] = {
        {0, 1, false, 0.5f, 0.5f, 0.5f},
        {0, 1, false, 2, 1, 1},
        {0, 1, false, INFINITY, 1, 1},
        {0, 1, false, -INFINITY, 0, 0},
        {0, 10, true, 3.6f, 4, 0.4f},
        {0, 10, true, -3, 0, 0},
        // A range upside down: the larger bound is the top, and the normalized value runs from min.
        {10, 0, false, 2.5f, 2.5f, 0.75f},
        {10, 0, false, 20, 10, 0},
        // Rounded to a whole number inside the range; a range without one keeps the clamped value.
        {0.5f, 2.5f, true, 0.6f, 1, 0.25f},
        {0.2f, 0.8f, true, 0.5f, 0.5f, 0.5f},
        // Equal bounds leave one value, at normalized 0.
        {3, 3, false, 7, 3, 0},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.min) + ".." + std::to_string(c.max) + " <- " + std::to_string(c.set);
        // Setting a bound clamps the value already held, so each case starts again from the same
        // wide range and value. Whole numbers go off first and come back only once the bounds are
        // in place, so no rounding from one case leaks into the next.
        slider.SetWholeNumbers(false);
        slider.SetMinValue(-100);
        slider.SetMaxValue(100);
        slider.SetValueWithoutNotify(-50);
        slider.SetMinValue(c.min);
        slider.SetMaxValue(c.max);
        slider.SetWholeNumbers(c.whole);
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.Value(), c.expected) << what;
        EXPECT_NEAR(slider.NormalizedValue(), c.normalized, 1e-6) << what;
    }
}

TEST_F(SliderTest, OnlyChangesTellAndTheQuietSetterAndNaNTellNobody) {
    Probe().Listen(slider.OnValueChangedCalls());
    // The value is still 0 and stays inside the wider range, so this tells nobody.
    slider.SetMaxValue(10);
    slider.SetValue(4);
    slider.SetValue(4);
    slider.SetValueWithoutNotify(6);
    slider.SetValue(NAN);
    slider.SetNormalizedValue(NAN);
    EXPECT_FLOAT_EQ(slider.Value(), 6);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    // A bound moved under the value clamps it, and that is a change.
    slider.SetMaxValue(5);
    // 5 is whole already, so this changes nothing. The bound of 2.4 then brings the value to 2,
    // the largest whole number inside, and the infinite minimum is refused, leaving 0.
    slider.SetWholeNumbers(true);
    slider.SetMaxValue(2.4f);
    slider.SetMinValue(INFINITY);
    EXPECT_FLOAT_EQ(slider.MinValue(), 0);
    EXPECT_EQ(told, (std::vector<float>{4, 5, 2}));
    // The designer calls receive the same three values as the code listener; the quiet 6 is in
    // neither list.
    EXPECT_EQ(Probe().values, told);
    EXPECT_EQ(Probe().calls, 3);
}

TEST_F(SliderTest, TheFillAndTheHandleAreAnchoredAtTheValueAlongTheDirection) {
    using D = Slider::Direction;
    // Along the axis the fill runs from the starting end to the value and the handle's two anchors
    // coincide there; across it both span 0 to 1. At 0.25 from right to left the fill covers 0.75
    // to 1 and the handle sits at 0.75.
    struct Case {
        D direction;
        Vector2 fillMin, fillMax, handleMin, handleMax;
    } cases[] = {
        {D::LeftToRight, {0, 0}, {0.25f, 1}, {0.25f, 0}, {0.25f, 1}},
        {D::RightToLeft, {0.75f, 0}, {1, 1}, {0.75f, 0}, {0.75f, 1}},
        {D::BottomToTop, {0, 0}, {1, 0.25f}, {0, 0.25f}, {1, 0.25f}},
        {D::TopToBottom, {0, 0.75f}, {1, 1}, {0, 0.75f}, {1, 0.75f}},
    };
    slider.SetValue(0.25f);
    for (const Case& c : cases) {
        slider.SetDirection(c.direction);
        const std::string what = std::to_string(static_cast<int>(c.direction));
        EXPECT_EQ(fill->AnchorMin(), c.fillMin) << what;
        EXPECT_EQ(fill->AnchorMax(), c.fillMax) << what;
        EXPECT_EQ(handle->AnchorMin(), c.handleMin) << what;
        EXPECT_EQ(handle->AnchorMax(), c.handleMax) << what;
    }
    slider.SetDirection(D::LeftToRight);
    // A quarter of the 200 wide track.
    EXPECT_FLOAT_EQ(fill->Size().x, 50);
    EXPECT_FLOAT_EQ(fill->Size().y, 20) << "across the track the fill spans it";
}

TEST_F(SliderTest, ClickingTheTrackJumpsThereAndDraggingFollowsThePointerInsideTheTrack) {
    PointerEventData pointer = At(690);
    Down(slider, pointer);
    EXPECT_FLOAT_EQ(slider.Value(), 0.75f);
    Drag(pointer, 560);
    // (560 - 540) / 200 = 0.1. The next drag, to x 100, is far left of the track and stops at 0.
    EXPECT_NEAR(slider.Value(), 0.1f, 1e-5);
    Drag(pointer, 100);
    EXPECT_FLOAT_EQ(slider.Value(), 0);
    Up(slider, pointer);

    // Grabbed on the handle, off its centre: it does not jump, it moves with the pointer.
    slider.SetValue(0.5f);
    // At 0.5 the handle is centred on 640 and reaches from 630 to 650, so 645 grabs it 5 to the
    // right of its centre. That offset is kept: at 665 the centre is at 660, and 120 / 200 = 0.6.
    pointer = At(645);
    Down(slider, pointer);
    EXPECT_FLOAT_EQ(slider.Value(), 0.5f);
    Drag(pointer, 665);
    EXPECT_NEAR(slider.Value(), 0.6f, 1e-5);
    Up(slider, pointer);

    slider.SetDirection(Slider::Direction::RightToLeft);
    // The handle now stands at 620, so 690 is bare track again: 0.75 from the left is 0.25 from
    // the right.
    pointer = At(690);
    Down(slider, pointer);
    EXPECT_NEAR(slider.Value(), 0.25f, 1e-5);

    // Other buttons, and a slider that is not interactable, do nothing.
    PointerEventData right = Pointer({700, 360}, PointerButton::Right);
    // Had these presses counted, the value would be 0.2 after the first and 1 after the second.
    Down(slider, right);
    slider.SetInteractable(false);
    pointer = At(540);
    Down(slider, pointer);
    EXPECT_NEAR(slider.Value(), 0.25f, 1e-5);
}

TEST_F(SliderTest, AMoveAlongItsAxisStepsTheValueAndAcrossItMovesTheSelection) {
    slider.SetMaxValue(50);
    slider.SetValue(10);
    // A step is a tenth of the range, here 5. With whole numbers on it is 1 instead, so 5 goes to
    // 6.
    Move(slider, MoveDirection::Right);
    EXPECT_FLOAT_EQ(slider.Value(), 15);
    Move(slider, MoveDirection::Left);
    Move(slider, MoveDirection::Left);
    EXPECT_FLOAT_EQ(slider.Value(), 5);
    slider.SetWholeNumbers(true);
    Move(slider, MoveDirection::Right);
    EXPECT_FLOAT_EQ(slider.Value(), 6);
    slider.SetDirection(Slider::Direction::RightToLeft);
    // From right to left the value grows leftwards, so a left move adds.
    Move(slider, MoveDirection::Left);
    EXPECT_FLOAT_EQ(slider.Value(), 7);

    auto& below = Add<Button>(Element("Below", nullptr, {100, 30}, {0, -100}));
    Move(slider, MoveDirection::Down);
    EXPECT_FLOAT_EQ(slider.Value(), 7);
    EXPECT_EQ(events->CurrentSelectedGameObject(), &below.GetSceneObject());
}

TEST_F(SliderTest, BoundsNearTheEndsOfTheFloatRangeAndValuesFromAFileStaySane) {
    // The span of 6e38 is more than a float can hold, so a plain max - min would be infinite. The
    // midpoint must still be 0.5, and a step a tenth of the span, 6e37.
    slider.SetMinValue(-3e38f);
    slider.SetMaxValue(3e38f);
    slider.SetNormalizedValue(0);
    EXPECT_FLOAT_EQ(slider.Value(), -3e38f);
    slider.SetNormalizedValue(1);
    EXPECT_FLOAT_EQ(slider.Value(), 3e38f);
    slider.SetValue(0);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.5f);
    Move(slider, MoveDirection::Left);
    EXPECT_FLOAT_EQ(slider.Value(), -6e37f);

    // The bounds are upside down and 99 is clamped to the larger one, 10. With the direction of 7
    // the test asks only that a move leaves a finite number, not which way it goes.
    Slider& read = FromContent<Slider>({{"_minValue", 10}, {"_maxValue", 0}, {"_value", 99}, {"_wholeNumbers", true},
                                        {"_direction", 7}});
    EXPECT_FLOAT_EQ(read.Value(), 10);
    Move(read, MoveDirection::Up);
    EXPECT_TRUE(std::isfinite(read.Value()));
}
