/*
 * Decides between a dark and a light appearance, and picks a label colour to match, from the
 * desktop portal's colour setting, with the application palette as the fallback. Construction
 * subscribes to the portal's changes and asks for the current value; that answer and later signals
 * are unwrapped to a plain number and stored. Palette changes come in through an event filter on
 * the application object. Both routes end in one re-evaluation, which compares the result with the
 * last one announced and emits changed() only when they differ.
 */
#include "PortalSystemAppearance.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>

namespace pulcro {

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");
// A running portal answers in milliseconds; one that must be started answers later, by signal.
constexpr int kRunningPortalTimeoutMs = 250;

// Read() answers a variant holding a variant holding the uint; unwrap every layer.
std::optional<uint> unwrapUint(QVariant v) {
    // For a variant inside a variant holding 1, two passes peel one layer each and the third stops
    // at the plain uint. The limit of four bounds the work; anything nested deeper is still a
    // variant afterwards and fails the type check below.
    for (int depth = 0; depth < 4; ++depth) {
        if (v.canConvert<QDBusVariant>() && v.metaType() == QMetaType::fromType<QDBusVariant>()) {
            v = v.value<QDBusVariant>().variant();
            continue;
        }
        if (v.metaType() == QMetaType::fromType<QDBusArgument>()) {
            const QDBusArgument arg = v.value<QDBusArgument>();
            QDBusVariant inner;
            arg >> inner;
            v = inner.variant();
            continue;
        }
        break;
    }
    // toUInt() would also accept a text such as "1" or a bool, so the type is checked as well as
    // the conversion.
    bool ok = false;
    const uint value = v.toUInt(&ok);
    if (!ok ||
        (v.metaType() != QMetaType::fromType<uint>() && v.metaType() != QMetaType::fromType<int>()))
        return std::nullopt;
    return value;
}

// An invalid colour without a GUI application; primaryLabelColor() tests for that before using it.
QColor paletteLabel() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    return QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText);
}
} // namespace

PortalSystemAppearance::PortalSystemAppearance(QObject* parent)
    : PortalSystemAppearance(QDBusConnection::sessionBus(), parent) {}

PortalSystemAppearance::PortalSystemAppearance(const QDBusConnection& bus, QObject* parent)
    : SystemAppearance(parent), bus_(bus) {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    // These must be set before start(): a running portal's answer is handled inside that call, and
    // reevaluate() compares against them.
    last_ = colorScheme();
    lastLabel_ = primaryLabelColor();
    start();
}

ColorScheme PortalSystemAppearance::schemeFromPalette(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Active, QPalette::Window);
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    // Equal lightness counts as light, because the window must be strictly darker: black (0.0)
    // under white text (1.0) gives dark.
    return window.lightnessF() < text.lightnessF() ? ColorScheme::dark : ColorScheme::light;
}

std::optional<ColorScheme> PortalSystemAppearance::schemeFromPortalValue(uint value) {
    switch (value) {
    case 1:
        return ColorScheme::dark;
    case 2:
        return ColorScheme::light;
    default:
        return std::nullopt;
    }
}

ColorScheme PortalSystemAppearance::colorScheme() const {
    // A stored 0 yields no scheme, so it falls through to the palette just as a missing answer
    // does.
    if (portalValue_) {
        if (auto scheme = schemeFromPortalValue(*portalValue_))
            return *scheme;
    }
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return ColorScheme::light;
    return schemeFromPalette(QGuiApplication::palette());
}

QColor PortalSystemAppearance::primaryLabelColor() const {
    const ColorScheme scheme = colorScheme();
    const QColor fromPalette = paletteLabel();
    // The palette's text colour when it suits the appearance; otherwise the usual label ink.
    if (fromPalette.isValid()) {
        // The portal and the palette can disagree: with a portal value of 1 and black palette
        // text, lightText is false while the scheme is dark, so the text is rejected and white at
        // 85% opacity is returned.
        const bool lightText = fromPalette.lightnessF() > 0.5;
        if (lightText == (scheme == ColorScheme::dark))
            return fromPalette;
    }
    QColor ink = scheme == ColorScheme::dark ? QColor(Qt::white) : QColor(Qt::black);
    ink.setAlphaF(0.85f);
    return ink;
}

void PortalSystemAppearance::start() {
    // Without a bus portalValue_ stays empty and the palette alone decides.
    if (!bus_.isConnected())
        return;
    // Needed once before connecting a slot that takes a QDBusVariant.
    QDBusMetaType::typeToSignature(QMetaType::fromType<QDBusVariant>());
    // Subscribed before reading, so that a change made between the two is not missed.
    bus_.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                 SLOT(onSettingChanged(QString, QString, QDBusVariant)));

    QDBusMessage read =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    read << kNamespace << kKey;
    // Shared by the blocking and the asynchronous read. An error reply, a timeout among them,
    // leaves portalValue_ as it was.
    const auto handle = [this](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return;
        if (auto value = unwrapUint(reply.arguments().constFirst()))
            setPortalValue(*value);
    };
    const QDBusConnectionInterface* names = bus_.interface();
    // When the query itself fails, value() is false and the asynchronous route is taken.
    if (names && names->isServiceRegistered(kService).value()) {
        handle(bus_.call(read, QDBus::Block, kRunningPortalTimeoutMs));
        return;
    }
    // Not running yet: let the bus start it and take the answer whenever it comes.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(read), this);
    // The watcher is a child of this object and the connection is bound to it, so the captured
    // this is not used if the object goes away before the answer comes.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [handle](QDBusPendingCallWatcher* w) {
                handle(w->reply());
                w->deleteLater();
            });
}

void PortalSystemAppearance::onSettingChanged(const QString& nameSpace, const QString& key,
                                              const QDBusVariant& value) {
    // The signal is emitted for the portal's other settings too.
    if (nameSpace != kNamespace || key != kKey)
        return;
    if (auto v = unwrapUint(value.variant()))
        setPortalValue(*v);
}

void PortalSystemAppearance::setPortalValue(uint value) {
    portalValue_ = value;
    reevaluate();
}

void PortalSystemAppearance::reevaluate() {
    const ColorScheme scheme = colorScheme();
    const QColor label = primaryLabelColor();
    // The label is compared as well, since a new palette can change the text colour without
    // changing the scheme.
    if (scheme == last_ && label == lastLabel_)
        return;
    // Stored before the signal, so a listener that causes another evaluation is measured against
    // the new values and does not set off the same announcement again.
    last_ = scheme;
    lastLabel_ = label;
    emit changed();
}

bool PortalSystemAppearance::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application object also sees events meant for other objects, hence the test
    // on watched. The event is passed on either way.
    if (watched == QCoreApplication::instance() &&
        event->type() == QEvent::ApplicationPaletteChange)
        reevaluate();
    return SystemAppearance::eventFilter(watched, event);
}

} // namespace pulcro
