#include "ui/keyboard/VirtualKeyboardItem.h"
#include "model/ANSIKeyboardLayout.h"
#include "model/ISOKeyboardLayout.h"
#include "model/JISKeyboardLayout.h"
#include "ui/keyboard/VirtualKeyboardModel.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <linux/input-event-codes.h>

namespace pulcro {
namespace {

// The furthest apart two pictures of one size are in any channel.
int furthestApart(const QImage& a, const QImage& b) {
    int furthest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            furthest =
                std::max({furthest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return furthest;
}

void setUpKeyboard(VirtualKeyboardModel& model, double width) {
    model.setWidth(width);
    model.setKeyboardStyle(MacKeyboardStyle::light);
    model.setGreen(QColor(48, 209, 88));
    model.setCleanedKeys({KEY_A, KEY_ENTER, KEY_SPACE, KEY_1});
    model.setHardwareOnlyKeys({KEY_F1, KEY_F2, KEY_POWER});
}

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
            EXPECT_LE(furthestApart(whole, tiled), 2) << what;
            EXPECT_GT(qAlpha(whole.pixel(size.width() / 2, size.height() / 2)), 0) << what;
        }
    }
}

// A picture painted whole is begun on another thread when the window polishes the item. The frame
// must show the keyboard as it is then: as a paint here draws it, with the legends (JIS: words
// the fallback fonts draw) laid out on that thread, and never a picture begun before a change of
// the keys.
TEST(VirtualKeyboardItem, thePicturePreparedOnAnotherThreadIsTheKeyboardAsTheFrameFindsIt) {
    const QSGRendererInterface::GraphicsApi api = QQuickWindow::graphicsApi();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickWindow window;
    QQuickWindow::setGraphicsApi(api);
    window.setColor(Qt::white);
    window.resize(900, 320);

    const JISKeyboardLayout jis;
    VirtualKeyboardModel model(jis);
    VirtualKeyboardItem item;
    const double overhang = item.overhang();
    setUpKeyboard(model, 812.4);
    item.setParentItem(window.contentItem());
    item.setModel(&model);
    item.setSize(QSizeF(812.4 + 2 * overhang, model.height() + 2 * overhang));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // What the window must show with the keyboard `width` wide: the keys painted here, over the
    // window's colour.
    const auto expected = [&](double width) {
        VirtualKeyboardModel sameModel(jis);
        setUpKeyboard(sameModel, width);
        VirtualKeyboardItem same;
        same.setModel(&sameModel);
        QImage keys(int(std::ceil(width + 2 * overhang)),
                    int(std::ceil(sameModel.height() + 2 * overhang)),
                    QImage::Format_ARGB32_Premultiplied);
        keys.fill(Qt::transparent);
        {
            QPainter p(&keys);
            same.paint(&p);
        }
        QImage picture(window.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        QPainter p(&picture);
        p.drawImage(0, 0, keys);
        return picture;
    };
    const auto shown = [&] {
        return window.grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };

    // A new size, prepared from the keys at it.
    item.setWidth(760 + 2 * overhang);
    model.setWidth(760);
    ASSERT_TRUE(item.preparePicture());
    EXPECT_EQ(furthestApart(shown(), expected(760)), 0);

    // Begun while the keys still stand where they were, then the keys move: the frame draws them
    // where they are now.
    item.setWidth(700 + 2 * overhang);
    ASSERT_TRUE(item.preparePicture());
    model.setWidth(700);
    EXPECT_EQ(furthestApart(shown(), expected(700)), 0);
}

} // namespace
} // namespace pulcro
