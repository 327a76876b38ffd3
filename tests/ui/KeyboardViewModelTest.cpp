/*
 * Pins down the numbers behind the drawn keyboard and trackpad: row and key sizes, colours by
 * state, the blend between two looks, the shadow's profile and the model's change signals. The
 * geometry and look tests feed tables of inputs to functions that need no window and compare the
 * results with literal values. The shadow test paints into images and reads single pixels back.
 * The model test ties these together by changing the sets of keys and watching what the items
 * report. A deliberate change of design therefore has to be made in these tables too.
 */
#include "appearance/ColorNotation.h"
#include "appearance/MacTheme.h"
#include "model/ANSIKeyboardLayout.h"
#include "ui/keyboard/KeyShadow.h"
#include "ui/keyboard/KeyboardGeometry.h"
#include "ui/keyboard/VirtualKeyLook.h"
#include "ui/keyboard/VirtualKeyboardModel.h"
#include "ui/keyboard/VirtualTrackpadLook.h"

#include <QPainter>
#include <QSignalSpy>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include <cmath>
#include <numeric>

namespace pulcro {
namespace {

using namespace color;
namespace geo = keyboard_geometry;

// Passed in wherever a look needs the green, and used again to build the expected colours, so the
// expectations follow this one value.
const QColor kGreen(48, 209, 88);

TEST(KeyboardGeometry, heightIsFixedAndEveryRowFillsTheWidth) {
    const KeyboardMetrics m; // the main window's 28 / 40 / 5 / 5
    // One row of 28, five of 40 and five gaps of 5: 28 + 200 + 25 = 253. Row 1 starts at 28 + 5 =
    // 33, and row 5 four steps of 45 further down, at 213.
    EXPECT_DOUBLE_EQ(geo::height(6, m), 253);
    EXPECT_DOUBLE_EQ(geo::rowTop(1, m), 33);
    EXPECT_DOUBLE_EQ(geo::rowTop(5, m), 213);
    EXPECT_DOUBLE_EQ(geo::rowTop(5, m) + geo::rowHeight(5, m), 253);

    ANSIKeyboardLayout layout;
    // The width must change only the widths of the keys, from a very narrow keyboard to a very
    // wide one; the height stays 253 throughout.
    for (double width : {300.0, 600.0, 812.0, 1500.0}) {
        VirtualKeyboardModel model(layout);
        model.setWidth(width);
        EXPECT_DOUBLE_EQ(model.height(), 253) << width;
        double bottom = 0;
        for (const VirtualKeyItem* item : model.keyItems())
            bottom = std::max(bottom, item->y() + item->height());
        EXPECT_DOUBLE_EQ(bottom, 253);
        // The last item of each row ends exactly at the width.
        for (std::size_t r = 0, first = 0; r < layout.rows().size(); ++r) {
            // The items form one flat list in row order, gaps included, so first is the index
            // where the current row begins and moves on by the row's length.
            const std::size_t n = layout.rows()[r].size();
            const VirtualKeyItem* last = model.keyItems()[first + n - 1];
            // Compared with a tolerance because the end of a row is a sum of many divided widths;
            // the heights are not divided and are compared exactly.
            EXPECT_NEAR(last->x() + last->width(), width, 1e-9) << "row " << r;
            EXPECT_DOUBLE_EQ(model.keyItems()[first]->height(), r == 0 ? 28 : 40);
            first += n;
        }
    }
}

TEST(KeyboardGeometry, oneUnitOfAFifteenUnitRowOfFourteenItemsAt600) {
    std::vector<double> units(14, 1.0);
    units[0] = 2.0; // 13 × 1 + 2 = 15 units
    // Fourteen items leave 13 gaps, 65 in all. The remaining 535 is shared by 15 units, about
    // 35.67 each, so the first item gets about 71.33. At a width of 20 the remainder would be -45,
    // which is where the zero below comes from.
    const auto widths = geo::itemWidths(units, 600, 5);
    EXPECT_NEAR(widths[1], 535.0 / 15.0, 1e-9);
    EXPECT_NEAR(widths[1], 35.67, 0.005);
    EXPECT_NEAR(std::accumulate(widths.begin(), widths.end(), 0.0) + 13 * 5, 600, 1e-9);
    // Too narrow for the gaps: items are never negative.
    for (double w : geo::itemWidths(units, 20, 5))
        EXPECT_EQ(w, 0);
}

TEST(KeyboardGeometry, legendSizesScaleWithTheKeyAndNeverFallBelowSeven) {
    struct Row {
        double height, k, want;
    };
    // The size is k scaled by height / 40: 28 × 13 / 40 = 9.1. Results under 7 are raised to 7, as
    // with 28 × 9 / 40 = 6.3 or 4 × 13 / 40 = 1.3. An 80-high key doubles its 8 to 16, so the size
    // may grow past k.
    const Row rows[] = {{40, 13, 13}, {28, 13, 9.1}, {28, 9, 7},
                        {20, 11, 7},  {4, 13, 7},    {80, 8, 16}};
    for (const Row& r : rows)
        EXPECT_NEAR(geo::legendSize(r.height, r.k), r.want, 1e-9) << r.height << " " << r.k;
}

TEST(VirtualKeyLook, faceLegendBorderAndShadowByStateAndStyle) {
    using S = MacKeyboardStyle;
    struct Row {
        S style;
        bool cleaned, modifier;
        QColor face, legend, secondary, border, shadow;
        double radius, offset;
    };
    const QColor cleanedFace = rgb(0.08, 0.28, 0.14);
    // Cleaned wins over both style and modifier, so the first two rows expect the same look from
    // different inputs. For the other keys the modifier changes only the face, and the secondary
    // legend has the same ink as the main one.
    const Row rows[] = {
        {S::dark, true, false, cleanedFace, grey(0.96), greyAt(0.96, 0.65), whiteAt(0.18),
         withOpacity(kGreen, 0.45), 6, 0},
        {S::light, true, true, cleanedFace, grey(0.96), greyAt(0.96, 0.65), whiteAt(0.18),
         withOpacity(kGreen, 0.45), 6, 0},
        {S::dark, false, false, rgb(0.22, 0.22, 0.24), grey(0.96), grey(0.96), whiteAt(0.07),
         clear(), 0, 1},
        {S::dark, false, true, rgb(0.17, 0.17, 0.19), grey(0.96), grey(0.96), whiteAt(0.07),
         clear(), 0, 1},
        {S::light, false, false, rgb(0.92, 0.92, 0.94), grey(0.08), grey(0.08), blackAt(0.12),
         blackAt(0.12), 1.5, 1},
        {S::light, false, true, rgb(0.84, 0.84, 0.86), grey(0.08), grey(0.08), blackAt(0.12),
         blackAt(0.12), 1.5, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(rawValue(r.style)) + (r.cleaned ? " cleaned" : "") +
                     (r.modifier ? " modifier" : ""));
        // The third argument, hardware-only, stays false here; its dimming and badge have their
        // own test below.
        const VirtualKeyLook l =
            VirtualKeyLook::of(r.style, r.cleaned, false, r.modifier, 40, kGreen);
        EXPECT_EQ(l.face, r.face);
        // The lower end of the face is the same colour at 0.84 opacity, in every state.
        EXPECT_EQ(l.faceBottom, withOpacity(r.face, 0.84));
        EXPECT_EQ(l.legend, r.legend);
        EXPECT_EQ(l.secondaryLegend, r.secondary);
        EXPECT_EQ(l.border, r.border);
        EXPECT_EQ(l.shadow, r.shadow);
        EXPECT_EQ(l.shadowRadius, r.radius);
        EXPECT_EQ(l.shadowOffsetY, r.offset);
        EXPECT_EQ(l.opacity, 1);
        EXPECT_FALSE(l.showsBadge);
    }
}

// How far a resting keyboard is dimmed over each chassis's well: never more than asked, and
// only as far as its legends still read at 4.5:1: still dimmed over the dark well, not at all
// under dark keys on the silver one.
TEST(VirtualKeyLook, aRestingKeyboardIsDimmedOnlyAsFarAsItsLegendsStayReadable) {
    using S = MacKeyboardStyle;
    struct Row {
        const char* chassis;
        S style;
        double wanted;
        bool dimmed; // below 1
    };
    // The same dark keys and the same wish of 0.55 give opposite results on space_gray and silver:
    // what decides is the well that shows through a dimmed keyboard.
    const Row rows[] = {
        {"space_gray", S::dark, 0.55, true},  {"space_gray", S::dark, 0.75, true},
        {"space_gray", S::light, 0.55, true}, {"gold", S::dark, 0.55, true},
        {"silver", S::dark, 0.55, false},     {"starlight", S::dark, 0.75, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.chassis) + " " + rawValue(r.style) + " " +
                     std::to_string(r.wanted));
        const auto chassis = macChassisColorFromRawValue(QString::fromLatin1(r.chassis));
        // An unknown chassis name gives an empty optional, which must not be dereferenced in the
        // next statement.
        ASSERT_TRUE(chassis);
        const QColor well = MacTheme{*chassis, r.style}.wellColor();
        const double k = VirtualKeyLook::legibleOpacity(r.style, well, r.wanted, 4.5);
        // The checks below only bound the opacity, so the value found is printed for whoever tunes
        // the colours.
        std::printf("resting opacity %s %s wanted %.2f: %.2f\n", r.chassis, rawValue(r.style),
                    r.wanted, k);
        EXPECT_GE(k, r.wanted);
        EXPECT_LE(k, 1.0);
        // Exactly 1.0 is expected where no dimming is allowed: a result of 0.999 would count as
        // dimmed and fail the silver row.
        EXPECT_EQ(k < 1.0, r.dimmed) << k;
        // The opacity found reads: asked for it, it is kept; asking for more contrast never
        // dims further; asking for no dim gives none.
        EXPECT_DOUBLE_EQ(VirtualKeyLook::legibleOpacity(r.style, well, k, 4.5), k);
        EXPECT_GE(VirtualKeyLook::legibleOpacity(r.style, well, r.wanted, 7), k);
        EXPECT_EQ(VirtualKeyLook::legibleOpacity(r.style, well, 1.0, 4.5), 1.0);
    }
}

TEST(VirtualKeyLook, hardwareOnlyKeysAreDimmedAndBadgedUnlessCleanedOrTooSmall) {
    struct Row {
        bool cleaned;
        double height;
        double opacity;
        bool badge;
    };
    // The badge needs a key at least 24 high: 24 still shows it and 23.9 does not. The dimming
    // does not depend on the height. A cleaned key loses both, even at 40.
    const Row rows[] = {{false, 40, 0.55, true}, {false, 28, 0.55, true},
                        {false, 24, 0.55, true}, {false, 23.9, 0.55, false},
                        {true, 28, 1.0, false},  {true, 40, 1.0, false}};
    for (const Row& r : rows) {
        const VirtualKeyLook l =
            VirtualKeyLook::of(MacKeyboardStyle::dark, r.cleaned, true, false, r.height, kGreen);
        EXPECT_EQ(l.opacity, r.opacity) << r.cleaned << " " << r.height;
        EXPECT_EQ(l.showsBadge, r.badge) << r.cleaned << " " << r.height;
        if (r.cleaned) {
            EXPECT_EQ(l.face, rgb(0.08, 0.28, 0.14));
        }
    }
    const VirtualKeyLook light =
        VirtualKeyLook::of(MacKeyboardStyle::light, false, true, false, 28, kGreen);
    // On light keys the badge uses the dark legend ink at 0.35, not the green passed in.
    EXPECT_EQ(light.badge, withOpacity(grey(0.08), 0.35));
}

TEST(VirtualKeyLook, aChangeBlendsColoursAndOpacityWhileSizesAndTheBadgeSwitchAtOnce) {
    // A hardware-only F1 in the 28-high row, pressed: dimmed and badged to green at full opacity.
    const VirtualKeyLook from =
        VirtualKeyLook::of(MacKeyboardStyle::light, false, true, false, 28, kGreen);
    const VirtualKeyLook to =
        VirtualKeyLook::of(MacKeyboardStyle::light, true, true, false, 28, kGreen);
    ASSERT_TRUE(from.showsBadge);
    ASSERT_FALSE(to.showsBadge);

    // At 0 the colours and opacity are still those of the old look, while the badge, the shadow's
    // radius and the letter size are already those of the new one. A blend that simply returned
    // from at 0 would fail here.
    const VirtualKeyLook start = VirtualKeyLook::between(from, to, 0);
    EXPECT_EQ(start.face, from.face);
    EXPECT_EQ(start.opacity, 0.55);
    EXPECT_FALSE(start.showsBadge);       // the bolt goes at once
    EXPECT_EQ(start.shadowRadius, 6);     // so does the glow's reach
    EXPECT_EQ(start.shadow, from.shadow); // while its colour blends
    EXPECT_EQ(start.letterSize, to.letterSize);

    const VirtualKeyLook half = VirtualKeyLook::between(from, to, 0.5);
    // The blended channels are compared with a tolerance because QColor rounds each channel when
    // it stores it.
    EXPECT_NEAR(half.face.redF(), (from.face.redF() + to.face.redF()) / 2, 1e-3);
    EXPECT_NEAR(half.legend.greenF(), (from.legend.greenF() + to.legend.greenF()) / 2, 1e-3);
    EXPECT_NEAR(half.shadow.alphaF(), (0 + 0.45) / 2, 1e-3); // from an outlined key's none
    // Halfway between 0.55 and 1 is 0.775.
    EXPECT_NEAR(half.opacity, 0.775, 1e-9);
    // The ratio between the lower and upper ends of the face has to hold during the blend as well,
    // not just at its two ends.
    EXPECT_NEAR(half.faceBottom.alphaF(), half.face.alphaF() * 0.84, 1e-3);

    const VirtualKeyLook end = VirtualKeyLook::between(from, to, 1);
    EXPECT_EQ(end.face, to.face);
    EXPECT_EQ(end.opacity, 1);

    // Ease in and out over the quarter second.
    EXPECT_EQ(VirtualKeyLook::kChangeMilliseconds, 250);
    // The curve is quadratic in each half: 2 × 0.25² = 0.125 on the way in, and 1 - 2 × 0.25² =
    // 0.875 on the way out. A time past the end, such as 2, is held at 1, so a late frame cannot
    // overshoot.
    EXPECT_NEAR(VirtualKeyLook::eased(0.25), 0.125, 1e-9);
    EXPECT_NEAR(VirtualKeyLook::eased(0.5), 0.5, 1e-9);
    EXPECT_NEAR(VirtualKeyLook::eased(0.75), 0.875, 1e-9);
    EXPECT_EQ(VirtualKeyLook::eased(2), 1);
}

TEST(KeyShadow, fourRingsReachOutToTheBlurAndEachAddsAQuarterOfTheColour) {
    KeyShadow glow(4.5, 6, 0); // the cleaned key's green glow
    const QImage& rings = glow.coverage();
    const QRectF face = glow.referenceFace();
    const int midX = int(face.center().x());
    // Turns the alpha of one pixel above the middle of the face into a count of rings: each ring
    // adds a quarter of 255, so the share of full alpha times 4 is how many overlap there. At 2.5
    // outside, the ring that ends at 1.5 is already gone and three remain.
    const auto ringsAbove = [&](double distance) {
        return qAlpha(rings.pixel(midX, int(std::floor(face.top() - distance)))) / 255.0 * 4;
    };
    // Rings end at 1.5, 3, 4.5 and 6 outside the face.
    EXPECT_NEAR(ringsAbove(0.5), 4, 0.05);
    EXPECT_NEAR(ringsAbove(2.5), 3, 0.05);
    EXPECT_NEAR(ringsAbove(3.5), 2, 0.05);
    EXPECT_NEAR(ringsAbove(5.5), 1, 0.05);
    EXPECT_NEAR(ringsAbove(7), 0, 0.05);
    // Under the face the rings stop 4.5 in (the face covers the rest).
    EXPECT_NEAR(qAlpha(rings.pixel(midX, int(face.top()) + 2)) / 255.0 * 4, 4, 0.05);
    EXPECT_EQ(qAlpha(rings.pixel(midX, int(face.center().y()))), 0);

    // n rings of a quarter of alpha a each compose to 1 - (1 - a/4)^n.
    const QColor green = color::withOpacity(kGreen, 0.45);
    const QImage tinted = glow.tinted(green);
    const QRgb all = tinted.pixel(midX, int(std::floor(face.top() - 0.5)));
    // With an alpha of 0.45 each ring has 0.1125, and four of them compose to 1 - 0.8875⁴, about
    // 0.38. This is less than 0.45, because each ring covers part of what lies beneath it.
    EXPECT_NEAR(qAlpha(all) / 255.0, 1 - std::pow(1 - 0.45 / 4, 4), 0.01);
    const QRgb one = tinted.pixel(midX, int(std::floor(face.top() - 5.5)));
    EXPECT_NEAR(qAlpha(one) / 255.0, 0.45 / 4, 0.01);
    EXPECT_NEAR(qGreen(one) / 255.0, kGreen.greenF() * qAlpha(one) / 255.0, 0.01); // premultiplied

    // Stretched to a key, the edges keep the profile all along; an offset moves it down.
    QImage canvas(120, 80, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before anything is blended onto
    // it. The second drawing needs the same clearing, or it would add to the first.
    canvas.fill(Qt::transparent);
    {
        // The inner block ends the painter before the canvas is read and before the next painter
        // opens on it.
        QPainter p(&canvas);
        glow.draw(p, QRectF(20, 20, 80, 40), green);
    }
    // The face starts at y = 20, so row 17 lies 3 above it and must equal the tinted image at the
    // same distance, at both ends of the edge as well as in the middle.
    for (int x : {30, 60, 90})
        EXPECT_EQ(canvas.pixel(x, 17), tinted.pixel(midX, int(face.top()) - 3)) << x;
    EXPECT_EQ(qAlpha(canvas.pixel(60, 10)), 0); // beyond the blur
    EXPECT_EQ(qAlpha(canvas.pixel(60, 40)), 0); // under the middle of the face

    // A key at a fraction of a pixel: the slices still meet without a seam or an overlap, so
    // every pixel along an edge and down a side is the same, and none is doubled at a corner.
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The face now runs from 20.4 to 100.6 across and from 20.3 to 60.4 down, so none of its
        // edges falls on a whole pixel.
        glow.draw(p, QRectF(20.4, 20.3, 80.2, 40.1), green);
    }
    const QRgb above = canvas.pixel(60, 17);
    // Without this check an edge that was not drawn at all would pass the comparison below, being
    // equally empty everywhere.
    EXPECT_GT(qAlpha(above), 0);
    // The range stays more than 6 inside both ends of the face, clear of the rounded corners,
    // where the shadow is expected to vary. The side below is limited in the same way.
    for (int x = 27; x <= 93; ++x)
        EXPECT_EQ(canvas.pixel(x, 17), above) << x;
    const QRgb beside = canvas.pixel(17, 40);
    EXPECT_GT(qAlpha(beside), 0);
    for (int y = 27; y <= 53; ++y)
        EXPECT_EQ(canvas.pixel(17, y), beside) << y;
    EXPECT_EQ(qAlpha(canvas.pixel(60, 40)), 0);

    KeyShadow lifted(4.5, 1.5, 1); // a light key's shadow, one point down
    // The blur of 1.5 is shifted down by 1: the top reach shrinks to 0.5 and the bottom one grows
    // to 2.5, while the sides keep 1.5. The pixels checked next lie inside the bottom reach and
    // outside the top one.
    EXPECT_EQ(lifted.reach(), QMarginsF(1.5, 0.5, 1.5, 2.5));
    const QRectF f = lifted.referenceFace();
    EXPECT_GT(qAlpha(lifted.coverage().pixel(int(f.center().x()), int(f.bottom()) + 1)), 0);
    EXPECT_EQ(qAlpha(lifted.coverage().pixel(int(f.center().x()), int(f.top()) - 2)), 0);
}

TEST(VirtualKeyboardModel, statesFollowTheSetsAndOnlyChangedKeysNotify) {
    ANSIKeyboardLayout layout;
    VirtualKeyboardModel model(layout);
    model.setWidth(812);
    model.setKeyboardStyle(MacKeyboardStyle::light);
    model.setGreen(kGreen);
    // These pointers are kept across all the changes below, so the model has to update its items
    // in place instead of building new ones.
    VirtualKeyItem* a = model.itemForKey(KEY_A);
    VirtualKeyItem* s = model.itemForKey(KEY_S);
    VirtualKeyItem* f1 = model.itemForKey(KEY_F1);
    VirtualKeyItem* shift = model.itemForKey(KEY_LEFTSHIFT);
    ASSERT_TRUE(a && s && f1 && shift);
    EXPECT_EQ(shift->faceColor(), rgb(0.84, 0.84, 0.86));
    EXPECT_EQ(shift->legendColor(), grey(0.08));

    model.setHardwareOnlyKeys({KEY_F1});
    EXPECT_TRUE(f1->isHardwareOnly());
    EXPECT_TRUE(f1->showsBadge());
    EXPECT_EQ(f1->keyOpacity(), 0.55);

    // The spies are attached after the style, the green and the hardware-only set, so they count
    // only what setCleanedKeys() causes.
    QSignalSpy aChanged(a, &VirtualKeyItem::lookChanged);
    QSignalSpy sChanged(s, &VirtualKeyItem::lookChanged);
    model.setCleanedKeys({KEY_A, KEY_F1});
    // One signal is expected although face, legend, border and shadow all change together; S is in
    // neither set and must stay silent.
    EXPECT_EQ(aChanged.count(), 1);
    EXPECT_EQ(sChanged.count(), 0);
    EXPECT_TRUE(a->isCleaned());
    EXPECT_EQ(a->faceColor(), rgb(0.08, 0.28, 0.14));
    // Cleaned and hardware-only: green, full opacity, no bolt.
    EXPECT_EQ(f1->faceColor(), rgb(0.08, 0.28, 0.14));
    EXPECT_EQ(f1->keyOpacity(), 1.0);
    EXPECT_FALSE(f1->showsBadge());

    // Gaps draw nothing: they are items without a key.
    int gaps = 0;
    // Gaps stay in the list because they take up width in their rows, so code that walks
    // keyItems() has to ask isKey() before treating an item as a key.
    for (const VirtualKeyItem* i : model.keyItems())
        gaps += i->isKey() ? 0 : 1;
    EXPECT_EQ(gaps, 3);
}

TEST(VirtualTrackpadLook, captionsIconsAndInksByState) {
    const MacTheme dark{MacChassisColor::spaceGray, MacKeyboardStyle::dark};
    const MacTheme light{MacChassisColor::silver, MacKeyboardStyle::light};
    struct Row {
        MacTheme theme;
        bool touched, active;
        const char* caption;
        const char* icon;
        QColor iconColor, captionColor, border;
    };
    // Touched wins over active: the last two rows differ in theme and in active, yet expect the
    // same caption, icon and green inks. While untouched, active chooses between the plain name
    // and the instruction, and changes the icon's ink but not the caption's.
    const Row rows[] = {
        {dark, false, false, "Trackpad", "hand.point.up.left", withOpacity(whiteAt(0.4), 0.45),
         whiteAt(0.6), whiteAt(0.09)},
        {dark, false, true, "Pasa el dedo sobre el trackpad", "hand.point.up.left", whiteAt(0.4),
         whiteAt(0.6), whiteAt(0.09)},
        {light, false, true, "Pasa el dedo sobre el trackpad", "hand.point.up.left", grey(0.28),
         grey(0.14), blackAt(0.18)},
        {light, true, true, "Trackpad limpio", "hand.point.up.left.fill", kGreen,
         withOpacity(kGreen, 0.9), withOpacity(kGreen, 0.5)},
        {dark, true, false, "Trackpad limpio", "hand.point.up.left.fill", kGreen,
         withOpacity(kGreen, 0.9), withOpacity(kGreen, 0.5)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption);
        const auto l = VirtualTrackpadLook::of(r.theme, r.touched, r.active, kGreen);
        // The expected captions are the Spanish source texts, as this test installs no
        // translation.
        EXPECT_EQ(l.caption, QString::fromUtf8(r.caption));
        EXPECT_EQ(l.iconName, QLatin1String(r.icon));
        EXPECT_EQ(l.iconColor, r.iconColor);
        EXPECT_EQ(l.captionColor, r.captionColor);
        EXPECT_EQ(l.border, r.border);
        EXPECT_EQ(l.glowOpacity, r.touched ? 1 : 0);
        EXPECT_EQ(l.shadowRadius, r.touched ? 8 : 0);
        // The surface comes from the theme alone; a touch shows in the border, glow and inks, not
        // in the surface.
        EXPECT_EQ(l.surface, r.theme.trackpadSurfaceColor());
    }
}

} // namespace
} // namespace pulcro
