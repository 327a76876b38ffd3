/*
 * Asks the locale1 service over D-Bus for the configured X11 layout and variant and compiles them
 * into key legends. The constructor subscribes to property changes and sends the first request;
 * each relevant change sends another. The reply handler compiles the names, stores the result and
 * emits changed() only when the legends differ.
 */
#include "Locale1LegendSource.h"

#include "XkbLegends.h"
#include "platform/linux/session/BusConnection.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include <xkbcommon/xkbcommon.h>

namespace pulcro {

namespace {
const QString kService = QStringLiteral("org.freedesktop.locale1");
const QString kPath = QStringLiteral("/org/freedesktop/locale1");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

QDBusConnection bus(const QString& address) {
    return busConnection(address, QDBusConnection::SystemBus, "locale1-legends");
}

// The first of a comma-separated list ("us,de" is two layouts: the first is the one in force
// when the session starts).
QString first(const QString& list) {
    // Used for variants too: ",nodeadkeys" gives an empty string, so the first layout goes without
    // a variant.
    return list.section(QLatin1Char(','), 0, 0).trimmed();
}
} // namespace

Locale1LegendSource::Locale1LegendSource(const QString& busAddress)
    : busAddress_(busAddress), context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
    // A layout name xkbcommon does not know is an answer (no legends), not a fault to print.
    if (context_)
        xkb_context_set_log_level(context_, XKB_LOG_LEVEL_CRITICAL);
    QDBusConnection connection = bus(busAddress_);
    if (!connection.isConnected() || !context_) {
        // No reply will come without a bus or a context, so the question counts as answered, with
        // empty legends.
        answered_ = true;
        return;
    }
    // Subscribed before the first request, so that a change made in between is not missed.
    connection.connect(kService, kPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                       SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    ask();
}

Locale1LegendSource::~Locale1LegendSource() {
    xkb_context_unref(context_);
}

KeyLegends Locale1LegendSource::compile(xkb_context* context, const QString& layout,
                                        const QString& variant) {
    // xkbcommon would take its default layout for an empty name, and legends nobody configured
    // would be shown.
    if (!context || layout.isEmpty())
        return {};
    // These arrays own the text that names points into, so they must live until the keymap is
    // compiled.
    const QByteArray l = layout.toUtf8();
    const QByteArray v = variant.toUtf8();
    xkb_rule_names names{};
    names.layout = l.constData();
    names.variant = v.constData();
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap)
        return {};
    // Only one layout was compiled, so its index is 0.
    KeyLegends legends = XkbLegends::of(keymap, 0);
    xkb_keymap_unref(keymap);
    return legends;
}

void Locale1LegendSource::ask() {
    QDBusMessage get =
        QDBusMessage::createMethodCall(kService, kPath, kProperties, QStringLiteral("GetAll"));
    get << kService;
    // The call gives up after 2000 ms and then finishes with an error. The watcher is a child of
    // this object, so no reply is handled once the object is gone.
    auto* watcher = new QDBusPendingCallWatcher(bus(busAddress_).asyncCall(get, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        answered_ = true;
        const QDBusPendingReply<QVariantMap> reply = *w;
        // A failed request keeps the legends of the last good reply.
        if (reply.isError())
            return;
        const QVariantMap values = reply.value();
        const QString layout = first(values.value(QStringLiteral("X11Layout")).toString());
        const QString variant = first(values.value(QStringLiteral("X11Variant")).toString());
        const KeyLegends legends = compile(context_, layout, variant);
        if (legends == legends_)
            return;
        // Stored before the signal, so that a slot calling legends() gets the new ones.
        legends_ = legends;
        emit changed();
    });
}

void Locale1LegendSource::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                            const QStringList& invalidated) {
    if (interface != kService)
        return;
    const auto names = {QStringLiteral("X11Layout"), QStringLiteral("X11Variant")};
    for (const QString& name : names) {
        // A property may arrive with its value or only be named as invalidated. Either way both
        // are read afresh, so one request is enough when layout and variant change together.
        if (changed.contains(name) || invalidated.contains(name)) {
            ask();
            return;
        }
    }
}

} // namespace pulcro
