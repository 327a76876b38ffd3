#include "PulcroApp.h"

#include "AppUpdater.h"
#include "DesktopNotifier.h"
#include "QmlHoldWindow.h"
#include "ReviewPromptPolicy.h"
#include "TrayItem.h"
#include "model/SettingsKeys.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/desktop/PortalSystemAppearance.h"
#include "platform/linux/desktop/SessionKeyboardLegends.h"
#include "ui/components/QmlEngineSetup.h"
#include "ui/hold/FullScreenLockNotice.h"
#include "ui/main/ContentViewModel.h"
#include "ui/onboarding/OnboardingViewModel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <QSystemTrayIcon>
#include <QThreadPool>
#include <QUrl>
#include <cstdio>
#include <utility>

namespace pulcro {

PulcroApp::PulcroApp(QObject* parent) : PulcroApp(std::make_unique<LinuxPlatform>(), parent) {}

PulcroApp::PulcroApp(std::unique_ptr<Platform> platform, QObject* parent)
    : PulcroApp(std::move(platform),
                std::make_unique<SettingsStore>(SettingsStore::defaultFilePath()),
                std::make_unique<PortalSystemAppearance>(), nullptr, parent) {}

PulcroApp::PulcroApp(std::unique_ptr<Platform> platform, std::unique_ptr<SettingsStore> settings,
                     std::unique_ptr<SystemAppearance> appearance, QObject* parent)
    : PulcroApp(std::move(platform), std::move(settings), std::move(appearance),
                std::make_unique<FixedKeyboardLegendSource>(), parent) {}

PulcroApp::PulcroApp(std::unique_ptr<Platform> platform, std::unique_ptr<SettingsStore> settings,
                     std::unique_ptr<SystemAppearance> appearance,
                     std::unique_ptr<KeyboardLegendSource> legends, QObject* parent)
    : QObject(parent), platform_(std::move(platform)), settings_(std::move(settings)),
      appearance_(std::move(appearance)),
      palette_(std::make_unique<ThemePalette>(*settings_, *appearance_)),
      legends_(std::move(legends)) {
    boundSharedThreadPool();
    connect(settings_.get(), &SettingsStore::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String(settings::onboardingComplete))
            emit onboardingCompleteChanged();
    });
    // However Pulcro is asked to end (quit row, shortcut, last window, a signal handled by the
    // main loop), the keyboard is given back before anything else goes.
    if (QCoreApplication::instance()) {
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
            if (blocker_ && blocker_->isLocked())
                blocker_->unlock();
        });
    }
}

PulcroApp::~PulcroApp() {
    // A full-screen lock ends while its window is still there to put away.
    if (blocker_)
        blocker_->unlock();
    platform_->lockModes().setHoldWindow(nullptr);
    // Windows go first so no view reads the engine while it ends its lock.
    trayItem_.reset();
    notifier_.reset();
    holdWindow_.reset();
    qml_.reset();
    delete introduction_;
    contentViewModel_.reset();
    legends_.reset();
    blocker_.reset();
}

void PulcroApp::boundSharedThreadPool() {
    // The raster paint engine of the software scene graph spreads each large fill over Qt's
    // global thread pool, which then keeps a thread per core idle for 30 s after every burst of
    // drawing (a start, a lock). Our views are small: one pool thread draws them as fast, and it
    // goes soon after the drawing stops. Nothing else of Pulcro uses that pool.
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    pool->setExpiryTimeout(kSharedPoolExpiryMs);
}

KeyboardBlocker& PulcroApp::blocker() {
    if (!blocker_) {
        blocker_ = std::make_unique<KeyboardBlocker>(*platform_, *settings_);
        // Every refused lock, however it was asked for, says why in one line.
        connect(blocker_.get(), &KeyboardBlocker::lockRefused, this,
                [](LockRefusal cause, const QString& detail) {
                    std::fprintf(stderr, "%s\n",
                                 refusalLine({cause, detail}).toLocal8Bit().constData());
                });
    }
    return *blocker_;
}

ContentViewModel& PulcroApp::contentViewModel() {
    if (!contentViewModel_) {
        SettingsStore* store = settings_.get();
        Platform* platform = platform_.get();
        auto consult = [store, platform](const QDateTime& now) {
            return ReviewPromptPolicy(*store, platform->resourceLocator())
                .recordCompletedCleaning(now);
        };
        if (!legends_)
            legends_ = sessionKeyboardLegends();
        contentViewModel_ = std::make_unique<ContentViewModel>(
            blocker(), *settings_, *palette_,
            ContentViewModel::Services{platform_->workspace(), platform_->timers(),
                                       platform_->clock(), legends_.get()},
            consult);
        connect(contentViewModel_.get(), &ContentViewModel::introductionRequested, this,
                [this] { setOnboardingComplete(false); });
    }
    return *contentViewModel_;
}

OnboardingViewModel* PulcroApp::newIntroduction() {
    if (introduction_)
        introduction_->deleteLater();
    introduction_ = new OnboardingViewModel(
        blocker(),
        OnboardingViewModel::Services{platform_->inputAccess(), platform_->clock(),
                                      platform_->timers(), platform_->resourceLocator()},
        settings_.get(), this);
    return introduction_;
}

AppUpdater& PulcroApp::updater() {
    if (!updater_)
        updater_ = std::make_unique<AppUpdater>(platform_->updateFramework());
    return *updater_;
}

bool PulcroApp::onboardingComplete() const {
    return settings_->boolValue(QLatin1String(settings::onboardingComplete), false);
}

void PulcroApp::setOnboardingComplete(bool complete) {
    if (complete == onboardingComplete() &&
        settings_->contains(QLatin1String(settings::onboardingComplete)))
        return;
    settings_->writeBool(QLatin1String(settings::onboardingComplete), complete);
}

QQuickWindow* PulcroApp::mainWindow() const {
    if (!qml_ || qml_->rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow*>(qml_->rootObjects().constFirst());
}

bool PulcroApp::showWindows() {
    qml_ = std::make_unique<QQmlApplicationEngine>();
    preparePulcroQmlEngine(*qml_);
    updater();
    qml_->setInitialProperties(
        {{QStringLiteral("viewModel"), QVariant::fromValue(&contentViewModel())},
         {QStringLiteral("shell"), QVariant::fromValue<QObject*>(this)}});
    qml_->load(QUrl(QStringLiteral("qrc:/Pulcro/Main.qml")));
    if (!mainWindow())
        return false;
    holdWindow_ = std::make_unique<QmlHoldWindow>(
        *qml_, contentViewModel(),
        FullScreenLockNotice::text(qEnvironmentVariable("XDG_CURRENT_DESKTOP")), mainWindow());
    platform_->lockModes().setHoldWindow(holdWindow_.get());
    trayItem_ =
        std::make_unique<TrayItem>(blocker(), *settings_, *palette_, *appearance_, updater(),
                                   platform_->workspace(), platform_->resourceLocator(), *qml_);
    connect(trayItem_.get(), &TrayItem::openWindowRequested, this, &PulcroApp::activateMainWindow);
    trayItem_->show();
    // Closing is decided per close (the tray may come and go); the hidden panel or an about box
    // never ends the program on its own.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        gui->setQuitOnLastWindowClosed(false);
    mainWindow()->installEventFilter(this);
    // A lock started with the window closed (from the panel) brings it back: it shows the lock's
    // progress and holds the unlock button.
    KeyboardBlocker* engine = &blocker();
    connect(engine, &KeyboardBlocker::isLockedChanged, this, [this, engine] {
        if (engine->isLocked())
            showMainWindowForLock();
    });
    return true;
}

void PulcroApp::showMainWindowForLock() {
    QQuickWindow* window = mainWindow();
    if (!window || window->isVisible())
        return;
    // A full-screen lock shows its own view of the lock.
    if (holdWindow_ && holdWindow_->window() && holdWindow_->window()->isVisible())
        return;
    // Shown without taking the focus: the panel the lock came from stays open in its locked
    // form.
    window->setProperty("_q_showWithoutActivating", true);
    window->show();
    window->setProperty("_q_showWithoutActivating", QVariant());
}

bool PulcroApp::closesToTray() const {
    return trayItem_ && trayItem_->trayIcon().isVisible() &&
           QSystemTrayIcon::isSystemTrayAvailable();
}

bool PulcroApp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && watched == mainWindow()) {
        if (blocker_ && (blocker_->isLocked() || blocker_->isTakingLock())) {
            // The window stays: it shows the lock and how to end it, and holds the unlock
            // button, which a window closed into the tray (or a quit) would take away.
            event->ignore();
            return true;
        }
        if (closesToTray()) {
            tellKeepsRunningInTray();
            return false; // the window hides; Pulcro stays in the tray
        }
        // Queued: the window finishes its close first; the quit then ends the lock.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

DesktopNotifier& PulcroApp::notifier() {
    if (!notifier_) {
        notifier_ = std::make_unique<DesktopNotifier>();
        connect(notifier_.get(), &DesktopNotifier::answered, this, [this](bool shown) {
            noticePending_ = false;
            // Without a notification server the user was told nothing: a later close tries again.
            if (shown)
                settings_->writeBool(settings::trayNoticeShown, true);
        });
    }
    return *notifier_;
}

void PulcroApp::tellKeepsRunningInTray() {
    if (noticePending_ ||
        settings_->boolValue(settings::trayNoticeShown, settings::trayNoticeShown.fallback))
        return;
    noticePending_ = true;
    notifier().notify(tr("Pulcro sigue en la bandeja del sistema"),
                      tr("Cerrar la ventana no cierra Pulcro. Haz clic en su icono de la bandeja "
                         "para volver a abrirla o para salir."));
}

void PulcroApp::activateMainWindow() {
    QQuickWindow* window = mainWindow();
    if (!window)
        return;
    window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->requestActivate();
}

bool PulcroApp::runAction(const QString& name, ActionDone done) {
    if (name != QLatin1String("lock"))
        return false;
    activateMainWindow();
    KeyboardBlocker& engine = blocker();
    if (engine.isLocked()) {
        if (done)
            done(std::nullopt);
        return true;
    }
    // The outcome is heard, not read after lock(): the input may be taken later (a password
    // dialog), and a lock already being taken answers this request too.
    struct Waiting {
        ActionDone done;
        QMetaObject::Connection refused, locked, taking;
    };
    auto waiting = std::make_shared<Waiting>();
    waiting->done = std::move(done);
    auto finish = [waiting](const std::optional<TapRefusal>& refusal) {
        QObject::disconnect(waiting->refused);
        QObject::disconnect(waiting->locked);
        QObject::disconnect(waiting->taking);
        if (ActionDone d = std::exchange(waiting->done, {}))
            d(refusal);
    };
    waiting->refused = connect(&engine, &KeyboardBlocker::lockRefused, this,
                               [finish](LockRefusal cause, const QString& detail) {
                                   finish(TapRefusal{cause, detail});
                               });
    waiting->locked = connect(&engine, &KeyboardBlocker::isLockedChanged, this, [finish, &engine] {
        if (engine.isLocked())
            finish(std::nullopt);
    });
    // An attempt that ends neither locked nor refused was cancelled (the user, a session
    // event); a refusal, heard right after the attempt ends, comes first.
    waiting->taking =
        connect(&engine, &KeyboardBlocker::isTakingLockChanged, this, [this, finish, &engine] {
            if (engine.isTakingLock())
                return;
            QMetaObject::invokeMethod(
                this,
                [finish, &engine] {
                    if (!engine.isLocked())
                        finish(TapRefusal{LockRefusal::failed,
                                          QStringLiteral("the lock was cancelled before it held "
                                                         "the input")});
                },
                Qt::QueuedConnection);
        });
    if (!engine.isTakingLock())
        engine.lock();
    return true;
}

} // namespace pulcro
