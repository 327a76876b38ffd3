/*
 * Finds where a named item lies by opening the program's own windows inside the calling process,
 * waiting for a frame and asking the item for its rectangle. Both public functions go through one
 * helper, which runs the app on a temporary configuration folder and returns nothing if the app,
 * the window or the item is not there.
 */
#include "LockButton.h"

#include "MainLoopWait.h"
#include "PulcroProcess.h"
#include "QuickItemTree.h"

#include "app/PulcroApp.h"
#include "app/TrayItem.h"
#include "platform/linux/LinuxPlatform.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>

namespace pulcro::testing {

namespace {
// Opens the program's windows in this process and measures one item of the chosen window.
std::optional<QRect> measure(const QString& itemName, bool inPanel) {
    QTemporaryDir config;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // Set before the app is built, so that it starts with the temporary folder and not the user's
    // own.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    PulcroProcess::writeIntroductionSeen(config.path());
    std::optional<QRect> rect;
    // Layout does not depend on the renderer; the software one loads no GL driver into the test.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    {
        PulcroApp app(std::make_unique<LinuxPlatform>(QStringLiteral(PULCRO_RESOURCE_DIR)));
        if (app.showWindows()) {
            QQuickWindow* window = nullptr;
            if (inPanel) {
                if (app.trayItem()) {
                    app.trayItem()->showPanel(QRect(), QPoint(100, 10));
                    window = app.trayItem()->panel();
                }
            } else {
                window = app.mainWindow();
            }
            bool drawn = false;
            if (window) {
                QObject::connect(window, &QQuickWindow::frameSwapped, window,
                                 [&drawn] { drawn = true; });
                // A swapped frame means the scene has been laid out and rendered, so the item has
                // its final place.
                waitUntil([&] { return drawn; }, 30000);
            }
            if (QQuickItem* b = window ? itemNamed(window->contentItem(), itemName) : nullptr) {
                rect = b->mapRectToScene(QRectF(0, 0, b->width(), b->height())).toRect();
            }
        }
    }
    // The block above has ended, so the app is destroyed before the variable changes back.
    qputenv("XDG_CONFIG_HOME", saved);
    return rect;
}
} // namespace

std::optional<QRect> lockButtonRect() {
    return measure(QStringLiteral("lockButton"), false);
}

std::optional<QRect> panelLockRowRect() {
    return measure(QStringLiteral("menuLockRow"), true);
}

} // namespace pulcro::testing
