/*
 * Checks how a gradient mixes its keys. Colour and alpha are separate key lists, evaluated
 * independently and then joined, with times outside the keys held at the nearest one. Blend
 * interpolates, Fixed steps, and each list is limited to eight keys.
 */
#include "engine/Math/Gradient.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;

namespace {

// Compares per channel with a tolerance, because interpolated values need not be exact.
void ExpectColorNear(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

}  // namespace

TEST(Gradient, DefaultsToOpaqueWhite) {
    const Gradient gradient;
    for (const float t : {-1.0f, 0.0f, 0.4f, 1.0f, 2.0f}) EXPECT_EQ(gradient.Evaluate(t), Color::White);
}

TEST(Gradient, BlendInterpolatesColourAndAlphaSeparately) {
    Gradient gradient;
    // The colour keys are given out of time order on purpose. An alpha key is written as alpha
    // first, then time.
    gradient.SetKeys({{Color::Blue, 1.0f}, {Color::Red, 0.0f}}, {{0.0f, 0.5f}, {1.0f, 1.0f}});
    ExpectColorNear(gradient.Evaluate(0.5f), Color(0.5f, 0, 0.5f, 0));
    // Colour is three quarters of the way from red to blue, while alpha is halfway between its own
    // keys: (0.75 - 0.5) / 0.5 = 0.5.
    ExpectColorNear(gradient.Evaluate(0.75f), Color(0.25f, 0, 0.75f, 0.5f));
    ExpectColorNear(gradient.Evaluate(-3.0f), Color(1, 0, 0, 0));
    ExpectColorNear(gradient.Evaluate(3.0f), Color(0, 0, 1, 1));
    // The colour keys' own alpha plays no part.
    gradient.SetKeys({{Color(1, 1, 1, 0), 0.0f}}, {});
    // An empty alpha list counts as fully opaque.
    EXPECT_EQ(gradient.Evaluate(0.3f), Color::White);
}

TEST(Gradient, FixedHoldsEachKeyUpToItsTime) {
    Gradient gradient;
    gradient.SetMode(GradientMode::Fixed);
    gradient.SetKeys({{Color::Red, 0.25f}, {Color::Green, 0.75f}}, {{0.2f, 0.5f}, {0.8f, 1.0f}});
    // A key's value applies up to and including its time, so 0.25 is still red and 0.3 is green.
    // Past the last key, that key holds.
    const struct {
        float t;
        Color expected;
    } cases[] = {
        {0.0f, Color(1, 0, 0, 0.2f)}, {0.25f, Color(1, 0, 0, 0.2f)}, {0.3f, Color(0, 1, 0, 0.2f)},
        {0.5f, Color(0, 1, 0, 0.2f)}, {0.6f, Color(0, 1, 0, 0.8f)},  {0.75f, Color(0, 1, 0, 0.8f)},
        {0.9f, Color(0, 1, 0, 0.8f)}, {1.0f, Color(0, 1, 0, 0.8f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectColorNear(gradient.Evaluate(c.t), c.expected);
    }
}

TEST(Gradient, RejectsMoreThanEightKeysOfAKind) {
    Gradient gradient;
    gradient.SetKeys({{Color::Red, 0.0f}}, {{0.5f, 0.0f}});
    std::vector<GradientColorKey> colours(8, {Color::Black, 0.5f});
    std::vector<GradientAlphaKey> alphas(8, {0.5f, 0.5f});
    EXPECT_NO_THROW(gradient.SetKeys(colours, alphas));
    colours.push_back({Color::Black, 0.9f});
    EXPECT_THROW(gradient.SetKeys(colours, alphas), std::invalid_argument);
    colours.pop_back();
    alphas.push_back({0.5f, 0.9f});
    EXPECT_THROW(gradient.SetKeys(colours, alphas), std::invalid_argument);
    // The refused calls leave the earlier eight keys of both kinds in place.
    EXPECT_EQ(gradient.ColorKeys().size(), 8u);
    EXPECT_EQ(gradient.AlphaKeys().size(), 8u);
}
