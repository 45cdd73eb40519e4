/*
 * Lays out text with real fonts and checks lines, glyph quads and sizes against widths summed from
 * the fonts' own advances, so no expected number depends on a particular face. A test adjusts the
 * settings, calls Build with a rectangle and reads the lines, quads, width and height that the
 * layout keeps until the next Build. The preferred-size calls measure without replacing that
 * result. The cases cover alignment, wrapping, rich text tags and input that must yield nothing.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/Rendering/FontAtlas.h"
#include "engine/Widgets/TextLayout.h"

using namespace engine;

namespace {

// The suite needs this font on the machine: if it cannot be loaded, the assertion in the suite's
// set-up fails.
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The regular and bold faces, loaded once for the suite.
class TextLayoutTest : public ::testing::Test {
protected:
    // Both atlases are static and shared by the tests, which only read them; settings and layout
    // are made anew for each test.
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(regular.Load(FontAtlas::DEFAULT_FONT, error)) << error;
        ASSERT_TRUE(bold.Load(kBoldFont, error)) << error;
    }

    TextLayoutTest() {
        settings.font = &regular;
        settings.boldFont = &bold;
        settings.size = 20.0f;
    }

    // The expected width of a text on one line. NextCodePoint moves the index on itself, which is
    // why the loop has no increment, and the text is walked by code point and not by byte. Tags
    // are measured as the characters they are written with, which the tests of literal tags rely
    // on.
    float Advances(std::string_view text, const FontAtlas& face = regular) const {
        float width = 0.0f;
        for (size_t i = 0; i < text.size();) width += face.Advance(FontAtlas::NextCodePoint(text, i), settings.size);
        return width;
    }
    // The distance from one line's top to the next, taken from the settings as they stand at the
    // call, so line spacing must be set before it is used.
    float Pitch() const { return regular.LineHeight(settings.size) * settings.lineSpacing; }

    static inline FontAtlas regular;
    static inline FontAtlas bold;
    TextSettings settings;
    TextLayout layout;
};

TEST_F(TextLayoutTest, FontMetricsScaleWithTheHeightAndMatchItsOneLineLayout) {
    // Descent is negative, below the baseline, so subtracting it adds the two parts up to the full
    // height of 20.
    EXPECT_NEAR(regular.Ascent(20.0f) - regular.Descent(20.0f), 20.0f, 1e-3f);
    EXPECT_GT(regular.Ascent(20.0f), 0.0f);
    EXPECT_LT(regular.Descent(20.0f), 0.0f);
    EXPECT_GE(regular.LineGap(20.0f), 0.0f);
    EXPECT_NEAR(regular.LineHeight(40.0f), 2.0f * regular.LineHeight(20.0f), 1e-3f);
    EXPECT_NEAR(regular.Advance('W', 40.0f), 2.0f * regular.Advance('W', 20.0f), 1e-3f);
    EXPECT_GT(regular.Advance('W', 20.0f), regular.Advance('i', 20.0f));
    EXPECT_GT(bold.Advance('a', 20.0f), regular.Advance('a', 20.0f));
    // A code point the atlas lacks advances as '?', as the overlay draws it.
    EXPECT_EQ(regular.Advance(0x4E2D, 20.0f), regular.Advance('?', 20.0f));
    EXPECT_NEAR(regular.Layout("Beans x2", {}, 20.0f, [](const FontAtlas::GlyphQuad&) {}), Advances("Beans x2"), 1e-3f);

    FontAtlas unloaded;
    EXPECT_EQ(unloaded.Advance('a', 20.0f), 0.0f);
}

TEST_F(TextLayoutTest, OneLineGivesAQuadPerVisibleGlyphOnTheFontsBaseline) {
    layout.Build("Hi there", settings, {400, 100});
    ASSERT_EQ(layout.Lines().size(), 1u);
    EXPECT_EQ(layout.Quads().size(), 7u);  // the space draws nothing
    EXPECT_NEAR(layout.Width(), Advances("Hi there"), 1e-3f);
    // A single line is as high as the font size; the line height only counts between lines.
    EXPECT_NEAR(layout.Height(), 20.0f, 1e-3f);

    // The same quads as the overlay's layout of the line.
    std::vector<FontAtlas::GlyphQuad> expected;
    // The callback collects what the font's one-line layout draws, glyph by glyph in the same
    // order as the quads, so the two can be compared by index.
    regular.Layout("Hi there", {}, 20.0f, [&](const FontAtlas::GlyphQuad& q) { expected.push_back(q); });
    ASSERT_EQ(expected.size(), layout.Quads().size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(layout.Quads()[i].min, expected[i].min);
        EXPECT_EQ(layout.Quads()[i].uvMax, expected[i].uvMax);
        EXPECT_EQ(layout.Quads()[i].color, Color::White);
        EXPECT_FALSE(layout.Quads()[i].bold);
    }
}

TEST_F(TextLayoutTest, AlignmentPlacesEachLineAndTheBlockInTheRectangle) {
    const glm::vec2 rect{300, 200};
    const float wide = Advances("wider line"), narrow = Advances("short");
    // One line of 20 plus the step down to the second.
    const float height = 20.0f + Pitch();
    // Each line is placed by its own width but the block moves as one: centred, the lines start at
    // (300 - wide) / 2 and (300 - narrow) / 2, while both share the same vertical offset.
    struct Case {
        TextAlignX x;
        TextAlignY y;
        float firstX, secondX, top;
    } cases[] = {
        {TextAlignX::Left, TextAlignY::Top, 0, 0, 0},
        {TextAlignX::Center, TextAlignY::Middle, (300 - wide) / 2, (300 - narrow) / 2, (200 - height) / 2},
        {TextAlignX::Right, TextAlignY::Bottom, 300 - wide, 300 - narrow, 200 - height},
    };
    for (const Case& c : cases) {
        settings.alignX = c.x;
        settings.alignY = c.y;
        layout.Build("wider line\nshort", settings, rect);
        ASSERT_EQ(layout.Lines().size(), 2u);
        EXPECT_NEAR(layout.Lines()[0].x, c.firstX, 1e-3f);
        EXPECT_NEAR(layout.Lines()[1].x, c.secondX, 1e-3f);
        EXPECT_NEAR(layout.Lines()[0].top, c.top, 1e-3f);
        EXPECT_NEAR(layout.Lines()[1].top, c.top + Pitch(), 1e-3f);
        EXPECT_NEAR(layout.Height(), height, 1e-3f);
        EXPECT_NEAR(layout.Width(), wide, 1e-3f);
    }
}

TEST_F(TextLayoutTest, LineSpacingMultipliesTheFontsLineHeight) {
    settings.lineSpacing = 1.5f;
    layout.Build("a\nb\nc", settings, {100, 100});
    ASSERT_EQ(layout.Lines().size(), 3u);
    // The third line lies two steps down. The height adds one line of 20 to that, so spacing goes
    // between lines and not after the last.
    EXPECT_NEAR(layout.Lines()[2].top, 2.0f * 1.5f * regular.LineHeight(20.0f), 1e-3f);
    EXPECT_NEAR(layout.Height(), 20.0f + 2.0f * 1.5f * regular.LineHeight(20.0f), 1e-3f);
}

TEST_F(TextLayoutTest, WrappingBreaksAtSpacesAndLongWordsBetweenLetters) {
    settings.wrap = true;
    const float word = Advances("word");
    // The extra 0.5 or 1 lets the measured text fit in spite of rounding, but no further letter.
    // In a width of four letters the ten-letter word gives 4, 4 and 2; with "ab " before it, the
    // word starts on a line of its own before it is cut.
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"word word word", Advances("word word") + 0.5f, {"word word", "word"}},
        {"word    word", word + 1.0f, {"word", "word"}},  // the spaces at a break go nowhere
        {"word   ", word + 1.0f, {"word"}},               // trailing spaces never wrap nor count
        {"abcdefghij", Advances("abcd") + 0.5f, {"abcd", "efgh", "ij"}},
        {"ab abcdefghij", Advances("abcd") + 0.5f, {"ab", "abcd", "efgh", "ij"}},
        {"word\n\nword", 1000.0f, {"word", "", "word"}},
        {"word\r\nword", 1000.0f, {"word", "word"}},
        {"w", 1.0f, {"w"}},  // one letter wider than the line still shows
    };
    for (const Case& c : cases) {
        layout.Build(c.text, settings, {c.width, 500});
        ASSERT_EQ(layout.Lines().size(), c.lines.size()) << c.text;
        // Comparing widths also catches a space counted at a break, since it would add its advance
        // to the line.
        for (size_t l = 0; l < c.lines.size(); ++l)
            EXPECT_NEAR(layout.Lines()[l].width, Advances(c.lines[l]), 1e-3f) << c.text << " line " << l;
    }

    settings.wrap = false;
    layout.Build("word word word", settings, {10, 500});
    EXPECT_EQ(layout.Lines().size(), 1u);
}

TEST_F(TextLayoutTest, RichTextStylesRunsAndHidesItsTags) {
    settings.richText = true;
    settings.color = Color::Yellow;
    // Tags nest: c is bold from the outer pair and red from the inner one, and e returns to the
    // yellow of the settings. The eighth digit pair is alpha, 0x80 = 128 of 255; with six digits
    // the colour is opaque.
    layout.Build("a<b>b<color=#FF000080>c</color></b><color=#00ff00>d</color>e", settings, {500, 100});
    ASSERT_EQ(layout.Quads().size(), 5u);
    const auto& q = layout.Quads();
    EXPECT_FALSE(q[0].bold);
    EXPECT_EQ(q[0].color, Color::Yellow);
    EXPECT_TRUE(q[1].bold);
    EXPECT_TRUE(q[2].bold);
    EXPECT_EQ(q[2].color, Color(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
    EXPECT_FALSE(q[3].bold);
    EXPECT_EQ(q[3].color, Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(q[4].color, Color::Yellow);
    // The tags take no width, and b and c are measured in the bold face.
    EXPECT_NEAR(layout.Width(), Advances("a") + Advances("bc", bold) + Advances("de"), 1e-3f);

    // Bold glyphs come from the bold face's atlas.
    FontAtlas::GlyphQuad boldB;
    ASSERT_TRUE(bold.Quad('b', {0, 0}, 20.0f, boldB));
    EXPECT_EQ(q[1].uvMin, boldB.uvMin);

    // Without a bold face the run is marked bold in the regular glyphs.
    settings.boldFont = nullptr;
    layout.Build("<b>b</b>", settings, {500, 100});
    ASSERT_EQ(layout.Quads().size(), 1u);
    EXPECT_TRUE(layout.Quads()[0].bold);
    EXPECT_NEAR(layout.Width(), Advances("b"), 1e-3f);
}

TEST_F(TextLayoutTest, TagsThatAreUnknownUnclosedOrOffAreDrawnAsWritten) {
    // Each text breaks a single rule: a tag without its partner, an unknown name, five digits,
    // digits that are not hexadecimal, spaces inside the brackets, or no closing bracket. The full
    // written width and the plain style show that nothing was hidden or applied.
    const char* literal[] = {"<b>never closed", "closed</b> never opened", "<i>unknown</i>",
                             "<color=#12345>five digits</color>", "<color=#GGGGGG>x</color>",
                             "a < b > c", "<color=#ff0000"};
    settings.richText = true;
    for (const char* text : literal) {
        layout.Build(text, settings, {5000, 100});
        EXPECT_NEAR(layout.Width(), Advances(text), 1e-3f) << text;
        for (const TextQuad& q : layout.Quads()) {
            EXPECT_FALSE(q.bold) << text;
            EXPECT_EQ(q.color, Color::White) << text;
        }
    }
    // An unclosed tag inside a closed pair stays text; the pair still styles.
    layout.Build("<b><b>x</b>", settings, {5000, 100});
    // The literal tag is measured in the regular face and only x in the bold one, so the closing
    // tag pairs with the nearer opening tag.
    EXPECT_NEAR(layout.Width(), Advances("<b>") + Advances("x", bold), 1e-3f);
    // Crossed tags: a closing tag that is not the innermost open one is text.
    layout.Build("<b><color=#ff0000>x</b></color>", settings, {5000, 100});
    // The bold closing tag meets the colour as the innermost open tag and stays text, which leaves
    // the bold opening tag without a partner and makes it text too. The last quad is the bracket
    // of that closing tag, red because it lies inside the colour pair.
    EXPECT_NEAR(layout.Width(), Advances("<b>x</b>"), 1e-3f);
    EXPECT_EQ(layout.Quads().back().color, Color(1.0f, 0.0f, 0.0f, 1.0f));

    settings.richText = false;
    layout.Build("<b>x</b>", settings, {5000, 100});
    EXPECT_NEAR(layout.Width(), Advances("<b>x</b>"), 1e-3f);
}

TEST_F(TextLayoutTest, PreferredSizesMeasureWithoutDisturbingTheLastLayout) {
    settings.wrap = true;
    layout.Build("one two", settings, {1000, 100});
    const size_t quads = layout.Quads().size();

    // No width is given, so only the line break splits the text, even with wrapping on, and the
    // longer line decides.
    EXPECT_NEAR(layout.PreferredWidth("one two three\nfour", settings), Advances("one two three"), 1e-3f);
    // The width holds two of the three words, so there are two lines. An infinite width is
    // accepted and gives one.
    EXPECT_NEAR(layout.PreferredHeight("one two three", settings, Advances("one two") + 0.5f), 20.0f + Pitch(), 1e-3f);
    EXPECT_NEAR(layout.PreferredHeight("one two three", settings, std::numeric_limits<float>::infinity()), 20.0f,
                1e-3f);
    settings.wrap = false;
    // Without wrapping the width of 10 has no say, and the text stays one line high.
    EXPECT_NEAR(layout.PreferredHeight("one two three", settings, 10.0f), 20.0f, 1e-3f);
    EXPECT_EQ(layout.Quads().size(), quads);
}

TEST_F(TextLayoutTest, EmptyTextAndBadInputsGiveNothing) {
    layout.Build("", settings, {100, 100});
    EXPECT_TRUE(layout.Lines().empty());
    EXPECT_EQ(layout.Height(), 0.0f);
    EXPECT_EQ(layout.PreferredWidth("", settings), 0.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const glm::vec2 badRects[] = {{0, 100}, {100, 0}, {-5, 100}, {nan, 100}, {100, inf}};
    for (const glm::vec2& rect : badRects) {
        // A good layout comes first, so the bad one has to clear the earlier quads and lines and
        // not merely add none.
        layout.Build("hello", settings, {100, 100});
        layout.Build("hello", settings, rect);
        EXPECT_TRUE(layout.Quads().empty()) << rect.x << " x " << rect.y;
        EXPECT_TRUE(layout.Lines().empty());
        EXPECT_EQ(layout.Width(), 0.0f);
    }
    // 1e30 is finite and positive, yet refused like the others, so a size has an upper limit too.
    const float badSizes[] = {0.0f, -1.0f, nan, inf, 1e30f};
    for (float size : badSizes) {
        TextSettings bad = settings;
        bad.size = size;
        layout.Build("hello", bad, {100, 100});
        EXPECT_TRUE(layout.Quads().empty()) << size;
        EXPECT_EQ(layout.PreferredWidth("hello", bad), 0.0f);
        EXPECT_EQ(layout.PreferredHeight("hello", bad, 100.0f), 0.0f);
    }
    // Unlike infinity, which means no limit, a NaN width gives no height at all.
    EXPECT_EQ(layout.PreferredHeight("hello", settings, nan), 0.0f);
    TextSettings bad = settings;
    bad.lineSpacing = nan;
    layout.Build("hello", bad, {100, 100});
    EXPECT_TRUE(layout.Quads().empty());
    // A font that was never loaded and no font at all both end in an empty result and not in a
    // crash.
    FontAtlas unloaded;
    bad = settings;
    bad.font = &unloaded;
    layout.Build("hello", bad, {100, 100});
    EXPECT_TRUE(layout.Quads().empty());
    bad.font = nullptr;
    EXPECT_EQ(layout.PreferredWidth("hello", bad), 0.0f);
}

}  // namespace
