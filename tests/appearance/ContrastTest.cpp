/*
 * Checks the contrast arithmetic and the two functions that build on it to adjust colours. ratio()
 * is pinned to known pairs first; readableOn() and fillUnder() are then judged by the ratios they
 * reach, by how well they keep the hue, and by leaving alone a colour that already passes.
 */
#include "appearance/Contrast.h"

#include <gtest/gtest.h>

namespace pulcro {
namespace {

TEST(Contrast, ratiosOfKnownPairs) {
    struct Case {
        const char* name;
        QColor ink, background;
        double expected;
    };
    // By the WCAG formula, (lighter + 0.05) / (darker + 0.05) on relative luminance, white on
    // black is 1.05 / 0.05 = 21. A translucent ink is blended over its background first: half
    // white on black gives #808080, with luminance about 0.216, so 0.266 / 0.05 = 5.32.
    const Case cases[] = {
        {"black on white", QColor(Qt::black), QColor(Qt::white), 21.0},
        {"same colour", QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80), 1.0},
        {"#767676 on white, the lightest grey that passes", QColor(0x76, 0x76, 0x76),
         QColor(Qt::white), 4.54},
        {"white at half over black is #808080", QColor::fromRgbF(1, 1, 1, 0.5), QColor(Qt::black),
         5.32},
        {"system orange on Silver", QColor(255, 149, 0), QColor::fromRgbF(0.76f, 0.76f, 0.78f),
         1.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(contrast::ratio(c.ink, c.background), c.expected, 0.05);
    }
}

TEST(Contrast, aReadableVariantKeepsTheHueAndReachesTheRatio) {
    const QColor orange(255, 149, 0);
    struct Case {
        const char* name;
        QColor ink;
        QList<QColor> backgrounds;
        double minRatio;
    };
    // In the last case only lightening can work: white reaches about 5.8 and 4.9 on the two
    // browns, black just 3.6 and 4.2, all against a target of 4.5.
    const Case cases[] = {
        {"orange on a light body: darker", orange, {QColor::fromRgbF(0.84f, 0.84f, 0.86f)}, 4.5},
        {"orange on a light menu", orange, {QColor(246, 246, 246)}, 4.5},
        {"dim white on a dark page: more opaque",
         QColor::fromRgbF(1, 1, 1, 0.35),
         {QColor::fromRgbF(0.07f, 0.07f, 0.08f)},
         4.5},
        {"blue ring on a dark body: lighter",
         QColor(10, 132, 255),
         {QColor::fromRgbF(0.12f, 0.16f, 0.21f)},
         3.0},
        {"a mid backdrop reachable only one way",
         QColor::fromRgbF(0.28f, 0.28f, 0.28f),
         {QColor(0x7c, 0x60, 0x44), QColor(0x8a, 0x6a, 0x4a)},
         4.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QColor v = contrast::readableOn(c.ink, c.backgrounds, c.minRatio);
        // The target has to hold on the least favourable background, not on average.
        EXPECT_GE(contrast::worstRatio(v, c.backgrounds), c.minRatio);
        // Greys have no meaningful hue, so the comparison is left out for them. The tolerance of
        // 0.02 is about 7 degrees of the colour circle.
        if (c.ink.hslSaturationF() > 0.1) {
            EXPECT_NEAR(v.hslHueF(), c.ink.hslHueF(), 0.02);
        }
    }
    // A colour that already reads is left as it is.
    const QColor dark(0x20, 0x20, 0x20);
    // #202020 on white is already at about 16, so the very same colour must come back.
    EXPECT_EQ(contrast::readableOn(dark, {QColor(Qt::white)}, 4.5), dark);
}

TEST(Contrast, aFillUnderAWhiteLabelIsTheTintDarkenedWhereItMustBe) {
    for (const QColor& tint :
         {QColor(52, 199, 89), QColor(255, 149, 0), QColor(0, 122, 255), QColor(255, 59, 48)}) {
        SCOPED_TRACE(tint.name().toStdString());
        const QColor fill = contrast::fillUnder(tint, QColor(Qt::white), contrast::kText);
        EXPECT_GE(contrast::ratio(QColor(Qt::white), fill), contrast::kText);
        EXPECT_NEAR(fill.hslHueF(), tint.hslHueF(), 0.02);
        // Equal lightness is allowed, for a tint that needs no change.
        EXPECT_LE(fill.lightnessF(), tint.lightnessF());
    }
    // White on this blue is already at about 12.
    const QColor deep(0x10, 0x30, 0x80);
    EXPECT_EQ(contrast::fillUnder(deep, QColor(Qt::white), contrast::kText), deep);
}

} // namespace
} // namespace pulcro
