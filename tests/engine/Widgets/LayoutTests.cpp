/*
 * Builds small trees of UI elements and checks the sizes and positions that rows, columns, grids
 * and fitters give them. A layout test changes settings, calls ForceUpdateCanvases to bring the
 * layout up to date and then reads the rectangles back, in that order. Positions come from
 * FromTopLeft, measured from the parent's top-left corner with y growing downwards. Size queries
 * through LayoutUtility answer from the components on an element, so the priority test needs no
 * update between its steps.
 */
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Widgets/ContentSizeFitter.h"
#include "engine/Widgets/GridLayoutGroup.h"
#include "engine/Widgets/HorizontalLayoutGroup.h"
#include "engine/Widgets/LayoutElement.h"
#include "engine/Widgets/LayoutUtility.h"
#include "engine/Widgets/Sprite.h"
#include "engine/Widgets/Text.h"
#include "engine/Widgets/UiImage.h"
#include "engine/Widgets/VerticalLayoutGroup.h"
#include "tests/engine/Widgets/WidgetTest.h"

using namespace engine;
using widget_tests::ExpectRect;
using widget_tests::WidgetTest;

namespace {

class LayoutTest : public WidgetTest {
protected:
    // Makes a child whose size wishes come from a LayoutElement. A value of -1 leaves a wish
    // unset, so the group's own rules decide. The element is returned so that a test can change
    // its wishes later.
    LayoutElement& Sized(RectTransform& parent, const char* name, float minW, float prefW, float flexW, float prefH = 10) {
        auto& element = Add<LayoutElement>(Element(name, &parent));
        element.SetMinWidth(minW);
        element.SetPreferredWidth(prefW);
        element.SetFlexibleWidth(flexW);
        element.SetPreferredHeight(prefH);
        return element;
    }

    // Must be long enough to fill more than three font heights when wrapped at 200, and to be
    // wider than 200 on one line.
    const char* LONG_TEXT = "A camper van parked by the lake, with the kettle on and the rain coming in sideways";
};

}  // namespace

TEST_F(LayoutTest, ARowPlacesChildrenInsideItsPaddingSpacedAndAligned) {
    struct Case {
        TextAnchor alignment;
        float ax, ay, bx, by;  // top-left corners from the group's top-left
    } cases[] = {
        {TextAnchor::UpperLeft, 10, 5, 70, 5},
        {TextAnchor::MiddleCenter, 130, 30, 190, 25},
        {TextAnchor::LowerRight, 250, 55, 310, 45},
    };
    RectTransform& groupRect = Element("Row", nullptr, {400, 100});
    auto& group = Add<HorizontalLayoutGroup>(groupRect);
    // The padding runs left, right, top, bottom, which leaves the children 370 by 80, starting at
    // 10, 5.
    group.SetPadding({10, 20, 5, 15});
    group.SetSpacing(10);
    // Forced expansion would give the free width to the children and leave the alignment nothing
    // to move.
    group.SetChildForceExpandWidth(false);
    group.SetChildForceExpandHeight(false);
    RectTransform& a = RectOf(Sized(groupRect, "A", -1, 50, -1, 30));
    RectTransform& b = RectOf(Sized(groupRect, "B", -1, 70, -1, 40));
    for (const Case& c : cases) {
        // The children and their gap take 130 of the 370, so 240 is free: centred, the row starts
        // at 10 + 120 = 130, and aligned right at 250. Vertically each child is aligned by itself:
        // in the middle A stands at 5 + (80 - 30) / 2 = 30 and B at 25.
        group.SetChildAlignment(c.alignment);
        Canvas::ForceUpdateCanvases();
        const std::string what = std::to_string(static_cast<int>(c.alignment));
        ExpectRect(FromTopLeft(a), c.ax, c.ay, 50, 30, what.c_str());
        ExpectRect(FromTopLeft(b), c.bx, c.by, 70, 40, what.c_str());
    }
    // Measured from the children: padding, both preferred widths and the spacing; the taller child.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(groupRect), 30 + 50 + 10 + 70);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(groupRect), 20 + 40);
}

TEST_F(LayoutTest, LeftOverWidthGoesByFlexibleShareAndTooLittleShrinksTowardsTheMinimum) {
    struct Case {
        float width;
        bool expand;
        float flexA, flexB;
        float widthA, widthB;
    } cases[] = {
        // 200 left over, shared 1 : 3.
        {400, false, 1, 3, 150, 250},
        // Nothing flexible: preferred sizes, the rest stays empty.
        {400, false, -1, -1, 100, 100},
        // Forced expansion counts every child as 1.
        {400, true, -1, -1, 200, 200},
        // Halfway between the minimums (100) and the preferred sizes (200).
        {150, false, 1, 3, 75, 75},
        // Below the minimums the children keep them and overflow.
        {60, false, 1, 3, 50, 50},
    };
    RectTransform& groupRect = Element("Row", nullptr, {400, 100});
    auto& group = Add<HorizontalLayoutGroup>(groupRect);
    LayoutElement& a = Sized(groupRect, "A", 50, 100, 1);
    LayoutElement& b = Sized(groupRect, "B", 50, 100, 3);
    for (const Case& c : cases) {
        // At 400 the preferred widths leave 200, so A gets 100 + 200 / 4 = 150 and B 250. At 150
        // there is 50 above the minimums, half of what the preferred widths would need, so each
        // gets 50 + 25 = 75 and the flexible shares play no part.
        groupRect.SetSizeDelta({c.width, 100});
        group.SetChildForceExpandWidth(c.expand);
        a.SetFlexibleWidth(c.flexA);
        b.SetFlexibleWidth(c.flexB);
        Canvas::ForceUpdateCanvases();
        const std::string what = std::to_string(c.width) + (c.expand ? " expanded" : "");
        EXPECT_NEAR(RectOf(a).Size().x, c.widthA, 1e-3) << what;
        EXPECT_NEAR(RectOf(b).Size().x, c.widthB, 1e-3) << what;
        // With no spacing or padding set, B starts where A ends, even in the row of 60, where B
        // runs from 50 to 100.
        EXPECT_NEAR(FromTopLeft(RectOf(b)).x, c.widthA, 1e-3) << what;
    }
}

TEST_F(LayoutTest, AColumnThatDoesNotControlSizesKeepsThemAndAlignsEachChild) {
    RectTransform& groupRect = Element("Column", nullptr, {200, 300});
    auto& group = Add<VerticalLayoutGroup>(groupRect);
    group.SetChildControlWidth(false);
    group.SetChildControlHeight(false);
    group.SetChildForceExpandWidth(false);
    group.SetChildForceExpandHeight(false);
    group.SetChildAlignment(TextAnchor::UpperCenter);
    group.SetSpacing(5);
    RectTransform& a = Element("A", &groupRect, {50, 40});
    RectTransform& b = Element("B", &groupRect, {100, 60});
    Canvas::ForceUpdateCanvases();
    // Each child is centred by its own width: (200 - 50) / 2 = 75 and (200 - 100) / 2 = 50. B
    // starts below A and the gap, at 40 + 5.
    ExpectRect(FromTopLeft(a), 75, 0, 50, 40);
    ExpectRect(FromTopLeft(b), 50, 45, 100, 60);
}

TEST_F(LayoutTest, AGridFillsCellsByItsConstraintFromItsStartCornerAlongItsStartAxis) {
    using Grid = GridLayoutGroup;
    struct Case {
        const char* what;
        Grid::Constraint constraint;
        Grid::Corner corner;
        Grid::StartAxis axis;
        TextAnchor alignment;
        // In the order the cells were created, so the list checks the filling order too.
        std::vector<Vector2> topLefts;
    } cases[] = {
        {"three columns fit", Grid::Constraint::Flexible, Grid::Corner::UpperLeft, Grid::StartAxis::Horizontal,
         TextAnchor::UpperLeft, {{0, 0}, {110, 0}, {220, 0}, {0, 60}, {110, 60}}},
        {"two columns", Grid::Constraint::FixedColumnCount, Grid::Corner::UpperLeft, Grid::StartAxis::Horizontal,
         TextAnchor::UpperLeft, {{0, 0}, {110, 0}, {0, 60}, {110, 60}, {0, 120}}},
        {"two rows, down first", Grid::Constraint::FixedRowCount, Grid::Corner::UpperLeft, Grid::StartAxis::Vertical,
         TextAnchor::UpperLeft, {{0, 0}, {0, 60}, {110, 0}, {110, 60}, {220, 0}}},
        {"from the lower right", Grid::Constraint::Flexible, Grid::Corner::LowerRight, Grid::StartAxis::Horizontal,
         TextAnchor::UpperLeft, {{220, 60}, {110, 60}, {0, 60}, {220, 0}, {110, 0}}},
        {"the block centred", Grid::Constraint::Flexible, Grid::Corner::UpperLeft, Grid::StartAxis::Horizontal,
         TextAnchor::MiddleCenter, {{15, 70}, {125, 70}, {235, 70}, {15, 130}, {125, 130}}},
    };
    // Three cells and two gaps need 320 of the 350, and a fourth cell would need 430. The flexible
    // cases therefore get three columns, whatever the constraint count, and a block of 320 by 110.
    RectTransform& gridRect = Element("Grid", nullptr, {350, 250});
    auto& grid = Add<GridLayoutGroup>(gridRect);
    grid.SetCellSize({100, 50});
    grid.SetSpacing({10, 10});
    grid.SetConstraintCount(2);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(&Element("Cell", &gridRect, {7, 7}));
    for (const Case& c : cases) {
        grid.SetConstraint(c.constraint);
        // The start corner turns the order round inside the block, while the alignment moves the
        // block within the grid. From the lower right the first cell is at 220, 60, because the
        // block itself still sits at the upper left. Centred, half of the spare 30 and 140 puts
        // the first cell at 15, 70.
        grid.SetStartCorner(c.corner);
        grid.SetStartAxis(c.axis);
        grid.SetChildAlignment(c.alignment);
        Canvas::ForceUpdateCanvases();
        for (size_t i = 0; i < cells.size(); ++i)
            ExpectRect(FromTopLeft(*cells[i]), c.topLefts[i].x, c.topLefts[i].y, 100, 50,
                       (std::string(c.what) + " #" + std::to_string(i)).c_str());
    }
    // Two fixed columns ask for two cells and a gap; flexible rows follow the columns that fit.
    grid.SetConstraint(Grid::Constraint::FixedColumnCount);
    Canvas::ForceUpdateCanvases();
    // Five cells in two columns make three rows: 2 * 100 + 10 = 210 wide and 3 * 50 + 2 * 10 = 170
    // high.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(gridRect), 210);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(gridRect), 170);
}

TEST_F(LayoutTest, AFitterGrowsWrappedTextDownwardsAtItsWidthAndFollowsNewText) {
    RectTransform& rect = Element("Label", nullptr, {200, 10});
    auto& text = Add<Text>(rect);
    auto& fitter = Add<ContentSizeFitter>(rect);
    // Only the height is fitted, so the width stays at 200 and decides where the text wraps.
    fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    text.SetText(LONG_TEXT);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(rect.Size().x, 200);
    EXPECT_GT(rect.Size().y, text.FontSize() * 3.0f);
    EXPECT_FLOAT_EQ(rect.Size().y, text.PreferredHeight());

    text.SetText("Hi");
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(rect.Size().y, static_cast<float>(text.FontSize()));

    // Fitting the width too: one line as wide as the words.
    fitter.SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    text.SetText(LONG_TEXT);
    Canvas::ForceUpdateCanvases();
    EXPECT_GT(rect.Size().x, 200);
    EXPECT_FLOAT_EQ(rect.Size().x, text.PreferredWidth());
    // The height has to be measured at the new width: at the old 200 the text would still wrap and
    // come out higher.
    EXPECT_FLOAT_EQ(rect.Size().y, static_cast<float>(text.FontSize()));
}

TEST_F(LayoutTest, NestedGroupsMeasureInsideOutAndAFittedColumnHoldsWrappedText) {
    RectTransform& columnRect = Element("Column", nullptr, {300, 10});
    auto& column = Add<VerticalLayoutGroup>(columnRect);
    column.SetPadding({10, 10, 10, 10});
    column.SetSpacing(4);
    column.SetChildForceExpandHeight(false);
    Add<ContentSizeFitter>(columnRect).SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    auto& first = Add<Text>(Element("First", &columnRect));
    first.SetText(LONG_TEXT);
    RectTransform& rowRect = Element("Row", &columnRect);
    // The gap of 2 leaves 278 of the row's 280 for two icons. Forced expansion gives each of them
    // 139, though they ask for 40.
    Add<HorizontalLayoutGroup>(rowRect).SetSpacing(2);
    RectTransform& icon = RectOf(Sized(rowRect, "Icon", -1, 40, -1, 40));
    Sized(rowRect, "Icon2", -1, 40, -1, 40);
    auto& second = Add<Text>(Element("Second", &columnRect));
    second.SetText(LONG_TEXT);
    Canvas::ForceUpdateCanvases();

    // Read after the update, since the preferred height depends on the width the text was given.
    // Both texts have the same words and width, so one value serves for both.
    const float wrapped = second.PreferredHeight();
    EXPECT_GT(wrapped, second.FontSize() * 2.0f);
    ExpectRect(FromTopLeft(RectOf(first)), 10, 10, 280, wrapped, "first text");
    ExpectRect(FromTopLeft(rowRect), 10, 10 + wrapped + 4, 280, 40, "row");
    // The row is wider than its icons ask for: the icons take their share of it.
    ExpectRect(FromTopLeft(icon), 0, 0, 139, 40, "icon");
    ExpectRect(FromTopLeft(RectOf(second)), 10, 10 + wrapped + 4 + 40 + 4, 280, wrapped, "second text");
    EXPECT_FLOAT_EQ(columnRect.Size().y, 20 + wrapped + 4 + 40 + 4 + wrapped);
}

TEST_F(LayoutTest, WhatAGroupLaysOutChangingRunsItsLayoutAgain) {
    RectTransform& groupRect = Element("Row", nullptr, {400, 100});
    auto& group = Add<HorizontalLayoutGroup>(groupRect);
    group.SetChildControlWidth(false);
    group.SetChildControlHeight(false);
    group.SetChildForceExpandWidth(false);
    RectTransform& a = Element("A", &groupRect, {50, 50});
    RectTransform& b = Element("B", &groupRect, {50, 50});
    RectTransform& c = Element("C", &groupRect, {50, 50});
    RectTransform& elsewhere = Element("Elsewhere", nullptr, {10, 10});
    Canvas::ForceUpdateCanvases();
    // Filled by the first change and read by later checks through the captured reference, so that
    // change has to stay first.
    RectTransform* added = nullptr;

    struct Change {
        const char* what;
        std::function<void()> change;
        std::function<void()> expect;
    } changes[] = {
        {"a child added", [&] { added = &Element("D", &groupRect, {50, 50}); },
         [&] { EXPECT_FLOAT_EQ(FromTopLeft(*added).x, 150); }},
        {"a child deactivated", [&] { b.GetSceneObject().SetActive(false); },
         [&] { EXPECT_FLOAT_EQ(FromTopLeft(c).x, 50); }},
        {"a child activated", [&] { b.GetSceneObject().SetActive(true); },
         [&] { EXPECT_FLOAT_EQ(FromTopLeft(c).x, 100); }},
        {"siblings reordered", [&] { c.GetTransform().SetAsFirstSibling(); },
         [&] { EXPECT_FLOAT_EQ(FromTopLeft(c).x, 0); EXPECT_FLOAT_EQ(FromTopLeft(a).x, 50); }},
        {"a child resized", [&] { c.SetSizeDelta({80, 50}); },
         [&] { EXPECT_FLOAT_EQ(FromTopLeft(a).x, 80); }},
        {"a child told to be ignored", [&] { Add<LayoutElement>(c).SetIgnoreLayout(true); },
         [&] { EXPECT_FLOAT_EQ(FromTopLeft(a).x, 0); }},
        {"a child moved out", [&] { a.GetTransform().SetParent(&elsewhere.GetTransform(), false); },
         [&] { EXPECT_FLOAT_EQ(FromTopLeft(b).x, 0); }},
        {"a setting of the group", [&] { group.SetSpacing(5); },
         [&] { EXPECT_FLOAT_EQ(FromTopLeft(*added).x, 55); }},
        {"the group resized", [&] { group.SetChildAlignment(TextAnchor::UpperCenter); groupRect.SetSizeDelta({500, 100}); },
         [&] { EXPECT_FLOAT_EQ(FromTopLeft(*added).x, 252.5f); }},
        {"a child destroyed", [&] { Object::Destroy(&b.GetSceneObject()); Step(); },
         [&] { EXPECT_FLOAT_EQ(FromTopLeft(*added).x, 225); }},
    };
    // The changes build on one another. After the reorder the row is C, A, B, D. C growing to 80
    // puts A at 80; C ignored puts A at 0; A moved out puts B at 0 and D at 50, or 55 with the
    // spacing.
    for (Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.change();
        Canvas::ForceUpdateCanvases();
        // In the row of 500, B, the gap and D take 105, so the content starts at 197.5 and D at
        // 197.5 + 55 = 252.5. With B destroyed, D is alone at (500 - 50) / 2 = 225.
        change.expect();
    }
}

TEST_F(LayoutTest, WhatAGraphicAsksForChangingRunsTheLayoutItIsIn) {
    RectTransform& groupRect = Element("Row", nullptr, {600, 100});
    auto& group = Add<HorizontalLayoutGroup>(groupRect);
    // Without forced expansion each child gets the width it asks for, so the widths below show
    // what the text and the image report.
    group.SetChildForceExpandWidth(false);
    auto& label = Add<Text>(Element("Label", &groupRect));
    auto& image = Add<UiImage>(Element("Image", &groupRect));
    label.SetText("Beans");
    Canvas::ForceUpdateCanvases();
    const float beans = RectOf(label).Size().x;
    EXPECT_FLOAT_EQ(beans, label.PreferredWidth());
    EXPECT_FLOAT_EQ(RectOf(image).Size().x, 0);

    label.SetText("Beans and bread");
    Canvas::ForceUpdateCanvases();
    EXPECT_GT(RectOf(label).Size().x, beans);
    label.SetFontSize(36);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(RectOf(label).Size().x, label.PreferredWidth());

    const std::vector<uint8_t> texels(40 * 20 * 4, 255);
    const auto file = DataDir() / "Icon.png";
    // The writer returns 0 on failure, which stops the test before it tries to load the file.
    ASSERT_NE(stbi_write_png(file.c_str(), 40, 20, 4, texels.data(), 40 * 4), 0);
    ImageAsset pixels(file);
    auto sprite = Sprite::Create(&pixels);
    // The image gets a plain pointer, and the locals own the sprite and its pixels. They have to
    // outlive its use, and the image is cleared below before they go.
    image.SetSprite(sprite.get());
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(RectOf(image).Size().x, 40);
    EXPECT_FLOAT_EQ(FromTopLeft(RectOf(image)).x, label.PreferredWidth());
    image.SetSprite(nullptr);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(RectOf(image).Size().x, 0);
}

TEST_F(LayoutTest, TheHighestPriorityWithASayWinsAndTheLargestAmongEquals) {
    RectTransform& rect = Element("Label");
    auto& text = Add<Text>(rect);
    text.SetText("Tins of beans");
    const float textWidth = text.PreferredWidth();
    // The 30 set below must be less than the text's width, or picking the larger value would give
    // the same answer as picking the higher priority.
    ASSERT_GT(textWidth, 30);
    auto& designer = Add<LayoutElement>(rect);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rect), textWidth) << "no say yet";
    designer.SetPreferredWidth(30);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rect), 30);
    designer.SetLayoutPriority(-1);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rect), textWidth);
    designer.SetLayoutPriority(1);
    auto& second = Add<LayoutElement>(rect);
    second.SetPreferredWidth(50);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rect), 50);
    // The preferred size is never below the minimum; a disabled element has no say.
    second.SetMinWidth(80);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rect), 80);
    second.SetEnabled(false);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rect), 30);
    // Nobody has set a flexible width, and the answer is a plain 0 that can go straight into a
    // sum.
    EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleWidth(rect), 0);
    // Values that are not finite are refused.
    designer.SetPreferredWidth(NAN);
    // The old 30 stays, as a NaN would spread through each sum it entered.
    EXPECT_FLOAT_EQ(designer.PreferredWidth(), 30);
}

TEST_F(LayoutTest, AGroupUnderAPlainElementLaysOutAgainInTheSameUpdateWhenAGroupAboveResizesIt) {
    // Row -> Panel (no group, sized by the row) -> Inner (stretched over the panel, a row of its own).
    RectTransform& rowRect = Element("Row", nullptr, {400, 100});
    Add<HorizontalLayoutGroup>(rowRect);
    RectTransform& panel = Element("Panel", &rowRect);
    RectTransform& inner = Element("Inner", &panel);
    // Anchored to the panel's corners with no size added, the inner row takes the panel's size
    // without any group on the panel.
    inner.SetAnchors({0, 0}, {1, 1});
    inner.SetSizeDelta({0, 0});
    Add<HorizontalLayoutGroup>(inner);
    RectTransform& cell = Element("Cell", &inner);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(panel.Size().x, 400);
    EXPECT_FLOAT_EQ(cell.Size().x, 400);

    // A second child halves the panel to 200. The inner row must then be laid out again, after the
    // outer one has set that size and within the same update; if it waited for the next one, the
    // cell would still be 400 wide here.
    Element("Second", &rowRect);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(panel.Size().x, 200);
    EXPECT_FLOAT_EQ(cell.Size().x, 200);
    // The repeated layout must also settle without logging a warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}
