#include "appearance/ColorNotation.h"
#include "model/ANSIKeyboardLayout.h"
#include "ui/keyboard/KeyboardGeometry.h"
#include "ui/keyboard/VirtualKeyLook.h"
#include "ui/keyboard/VirtualKeyboardModel.h"
#include "ui/keyboard/VirtualTrackpadLook.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <numeric>

namespace pulcro {
namespace {

using namespace color;
namespace geo = keyboard_geometry;

const QColor kGreen(48, 209, 88);

TEST(KeyboardGeometry, heightIsFixedAndEveryRowFillsTheWidth) {
    const KeyboardMetrics m; // the main window's 28 / 40 / 5 / 5
    EXPECT_DOUBLE_EQ(geo::height(6, m), 253);
    EXPECT_DOUBLE_EQ(geo::rowTop(1, m), 33);
    EXPECT_DOUBLE_EQ(geo::rowTop(5, m), 213);
    EXPECT_DOUBLE_EQ(geo::rowTop(5, m) + geo::rowHeight(5, m), 253);

    ANSIKeyboardLayout layout;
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
            const std::size_t n = layout.rows()[r].size();
            const VirtualKeyItem* last = model.keyItems()[first + n - 1];
            EXPECT_NEAR(last->x() + last->width(), width, 1e-9) << "row " << r;
            EXPECT_DOUBLE_EQ(model.keyItems()[first]->height(), r == 0 ? 28 : 40);
            first += n;
        }
    }
}

TEST(KeyboardGeometry, oneUnitOfAFifteenUnitRowOfFourteenItemsAt600) {
    std::vector<double> units(14, 1.0);
    units[0] = 2.0; // 13 × 1 + 2 = 15 units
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
    const Row rows[] = {
        {S::dark, true, false, cleanedFace, grey(0.96), greyAt(0.96, 0.65), whiteAt(0.18),
         withOpacity(kGreen, 0.45), 6, 0},
        {S::light, true, true, cleanedFace, grey(0.96), greyAt(0.96, 0.65), whiteAt(0.18),
         withOpacity(kGreen, 0.45), 6, 0},
        {S::dark, false, false, rgb(0.22, 0.22, 0.24), grey(0.88), grey(0.52), whiteAt(0.07),
         clear(), 0, 1},
        {S::dark, false, true, rgb(0.17, 0.17, 0.19), grey(0.88), grey(0.52), whiteAt(0.07),
         clear(), 0, 1},
        {S::light, false, false, rgb(0.92, 0.92, 0.94), grey(0.08), grey(0.38), blackAt(0.12),
         blackAt(0.12), 1.5, 1},
        {S::light, false, true, rgb(0.84, 0.84, 0.86), grey(0.08), grey(0.38), blackAt(0.12),
         blackAt(0.12), 1.5, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(rawValue(r.style)) + (r.cleaned ? " cleaned" : "") +
                     (r.modifier ? " modifier" : ""));
        const VirtualKeyLook l =
            VirtualKeyLook::of(r.style, r.cleaned, false, r.modifier, 40, kGreen);
        EXPECT_EQ(l.face, r.face);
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

TEST(VirtualKeyLook, hardwareOnlyKeysAreDimmedAndBadgedUnlessCleanedOrTooSmall) {
    struct Row {
        bool cleaned;
        double height;
        double opacity;
        bool badge;
    };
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
    EXPECT_EQ(light.badge, withOpacity(grey(0.08), 0.35));
}

TEST(VirtualKeyboardModel, statesFollowTheSetsAndOnlyChangedKeysNotify) {
    ANSIKeyboardLayout layout;
    VirtualKeyboardModel model(layout);
    model.setWidth(812);
    model.setKeyboardStyle(MacKeyboardStyle::light);
    model.setGreen(kGreen);
    VirtualKeyItem* a = model.itemForKey(0);
    VirtualKeyItem* s = model.itemForKey(1);
    VirtualKeyItem* f1 = model.itemForKey(122);
    VirtualKeyItem* shift = model.itemForKey(56);
    ASSERT_TRUE(a && s && f1 && shift);
    EXPECT_EQ(shift->faceColor(), rgb(0.84, 0.84, 0.86));
    EXPECT_EQ(shift->legendColor(), grey(0.08));

    model.setHardwareOnlyKeys({122});
    EXPECT_TRUE(f1->isHardwareOnly());
    EXPECT_TRUE(f1->showsBadge());
    EXPECT_EQ(f1->keyOpacity(), 0.55);

    QSignalSpy aChanged(a, &VirtualKeyItem::lookChanged);
    QSignalSpy sChanged(s, &VirtualKeyItem::lookChanged);
    model.setCleanedKeys({0, 122});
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
    const Row rows[] = {
        {dark, false, false, "Trackpad", "hand.point.up.left", withOpacity(whiteAt(0.4), 0.45),
         withOpacity(whiteAt(0.35), 0.45), whiteAt(0.09)},
        {dark, false, true, "Pasa el dedo sobre el trackpad", "hand.point.up.left", whiteAt(0.4),
         whiteAt(0.35), whiteAt(0.09)},
        {light, false, true, "Pasa el dedo sobre el trackpad", "hand.point.up.left", grey(0.28),
         grey(0.22), blackAt(0.18)},
        {light, true, true, "Trackpad limpio", "hand.point.up.left.fill", kGreen,
         withOpacity(kGreen, 0.9), withOpacity(kGreen, 0.5)},
        {dark, true, false, "Trackpad limpio", "hand.point.up.left.fill", kGreen,
         withOpacity(kGreen, 0.9), withOpacity(kGreen, 0.5)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption);
        const auto l = VirtualTrackpadLook::of(r.theme, r.touched, r.active, kGreen);
        EXPECT_EQ(l.caption, QString::fromUtf8(r.caption));
        EXPECT_EQ(l.iconName, QLatin1String(r.icon));
        EXPECT_EQ(l.iconColor, r.iconColor);
        EXPECT_EQ(l.captionColor, r.captionColor);
        EXPECT_EQ(l.border, r.border);
        EXPECT_EQ(l.glowOpacity, r.touched ? 1 : 0);
        EXPECT_EQ(l.shadowRadius, r.touched ? 8 : 0);
        EXPECT_EQ(l.surface, r.theme.trackpadSurfaceColor());
    }
}

} // namespace
} // namespace pulcro
