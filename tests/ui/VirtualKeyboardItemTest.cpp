#include "ui/keyboard/VirtualKeyboardItem.h"
#include "model/ANSIKeyboardLayout.h"
#include "model/ISOKeyboardLayout.h"
#include "model/JISKeyboardLayout.h"
#include "ui/keyboard/VirtualKeyboardModel.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <linux/input-event-codes.h>

namespace pulcro {
namespace {

// A paint of the whole keyboard draws the bodies on a second thread and then the legends; a
// repaint of a small area draws the few keys it reaches on this one. Tile by tile, as repaints
// of a few keys each, the keyboard must come out as the whole paint draws it: in the three
// layouts, both key styles, with cleaned, hardware-only and tall keys.
TEST(VirtualKeyboardItem, paintedWholeOrTileByTileItIsTheSamePicture) {
    const ANSIKeyboardLayout ansi;
    const ISOKeyboardLayout iso;
    const JISKeyboardLayout jis;
    for (const KeyboardLayout* layout :
         std::initializer_list<const KeyboardLayout*>{&ansi, &iso, &jis}) {
        for (MacKeyboardStyle style : {MacKeyboardStyle::light, MacKeyboardStyle::dark}) {
            VirtualKeyboardModel model(*layout);
            model.setWidth(812.4); // keys at fractions of a pixel
            model.setKeyboardStyle(style);
            model.setGreen(QColor(48, 209, 88));
            model.setCleanedKeys({KEY_A, KEY_ENTER, KEY_SPACE, KEY_1});
            model.setHardwareOnlyKeys({KEY_F1, KEY_F2, KEY_POWER});
            VirtualKeyboardItem item;
            item.setModel(&model);
            const QSize size(int(std::ceil(812.4 + 2 * item.overhang())),
                             int(std::ceil(model.height() + 2 * item.overhang())));

            QImage whole(size, QImage::Format_ARGB32_Premultiplied);
            whole.fill(Qt::transparent);
            {
                QPainter p(&whole);
                item.paint(&p);
            }
            QImage tiled(size, QImage::Format_ARGB32_Premultiplied);
            tiled.fill(Qt::transparent);
            constexpr int kTile = 60; // a handful of keys each
            for (int y = 0; y < size.height(); y += kTile) {
                for (int x = 0; x < size.width(); x += kTile) {
                    QPainter p(&tiled);
                    p.setClipRect(QRect(x, y, kTile, kTile));
                    item.paint(&p);
                }
            }
            const std::string what =
                layout->displayName() + (style == MacKeyboardStyle::light ? ", light" : ", dark");
            // Clipped, Qt blends some parts by another routine, which may round a channel the
            // other way: two steps apart at most, never a part missing or drawn twice.
            int furthest = 0;
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    const QRgb a = whole.pixel(x, y), b = tiled.pixel(x, y);
                    furthest = std::max(
                        {furthest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                         std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                }
            }
            EXPECT_LE(furthest, 2) << what;
            EXPECT_GT(qAlpha(whole.pixel(size.width() / 2, size.height() / 2)), 0) << what;
        }
    }
}

} // namespace
} // namespace pulcro
