/*
 * Works out an Apple keyboard's layout and whether its grave and 102nd keys are exchanged. The
 * constructor reads sysfs at once; if that leaves the source at "none", it asks locale1 for the
 * X11 keyboard model, and the reply arrives later through the event loop. locale1Answered_ turns
 * true once there is no reply to wait for, whatever the outcome.
 */
#include "LinuxKeyboardHardware.h"

#include "AppleKeyboardIds.h"
#include "platform/linux/session/BusConnection.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <optional>

namespace pulcro {

namespace {
constexpr int kCountryIso = 13;

std::optional<QString> readLine(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromLatin1(file.readLine(64)).trimmed();
}

// Text that is not wholly a number gives nullopt, just like an unreadable file. The base matters:
// "21" is 33 in base 16.
std::optional<int> readInt(const QString& path, int base) {
    const std::optional<QString> text = readLine(path);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int value = text->toInt(&ok, base);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// hid_apple: 1 always, 0 never, -1 (the default of newer kernels) when the country code is ISO.
// applespi: 1 always, else never. Older hid_apple kernels had 1 meaning "on ISO product ids",
// which is the same answer for the keyboards whose layout we learn from the product id.
bool exchanged(const QString& root, std::optional<int> country) {
    const QDir sys(root);
    // A readable hid_apple value settles the answer, even 0, and applespi is then not consulted.
    // With -1, an unset country compares unequal to 13 and gives false.
    if (const auto hidApple = readInt(sys.filePath("module/hid_apple/parameters/iso_layout"), 10))
        return *hidApple > 0 || (*hidApple < 0 && country == kCountryIso);
    if (const auto spi = readInt(sys.filePath("module/applespi/parameters/iso_layout"), 10))
        return *spi > 0;
    return false;
}
} // namespace

LinuxKeyboardHardware::LinuxKeyboardHardware(const QString& sysfsRoot, const QString& busAddress) {
    readSysfs(sysfsRoot);
    if (facts_.source == "none")
        askLocale1(busAddress);
    else
        locale1Answered_ = true;
}

void LinuxKeyboardHardware::readSysfs(const QString& root) {
    // For "0003:05AC:0221.0004" the captures are vendor 05AC and product 0221, which names the
    // "iso" layout.
    static const QRegularExpression name(
        QStringLiteral("^[0-9A-Fa-f]{4}:([0-9A-Fa-f]{4}):([0-9A-Fa-f]{4})\\.[0-9A-Fa-f]+$"));
    const QDir devices(QDir(root).filePath(QStringLiteral("bus/hid/devices")));
    std::optional<int> country;
    std::string byCountry, byProduct;
    for (const QString& entry : devices.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QRegularExpressionMatch m = name.match(entry);
        if (!m.hasMatch() || m.captured(1).toUInt(nullptr, 16) != apple_keyboard::kVendor)
            continue;
        // The kernel writes the country code as two hex digits.
        if (const auto code = readInt(devices.filePath(entry + QStringLiteral("/country")), 16)) {
            // The first device in name order whose code names a layout wins. The code is kept only
            // together with its layout, so exchanged() sees the country that was chosen, and
            // nullopt if none was.
            const std::string layout = apple_keyboard::layoutOfCountryCode(*code);
            if (!layout.empty() && byCountry.empty()) {
                byCountry = layout;
                country = code;
            }
        }
        const std::string layout =
            apple_keyboard::layoutOfProduct(m.captured(2).toUInt(nullptr, 16));
        if (!layout.empty() && byProduct.empty())
            byProduct = layout;
    }
    // A country code outranks a product id, even when the two come from different devices.
    if (!byCountry.empty()) {
        facts_.modelID = byCountry;
        facts_.source = "country";
    } else if (!byProduct.empty()) {
        facts_.modelID = byProduct;
        facts_.source = "product";
    }
    facts_.graveAnd102ndExchanged = exchanged(root, country);
}

void LinuxKeyboardHardware::askLocale1(const QString& busAddress) {
    QDBusConnection bus = busConnection(busAddress, QDBusConnection::SystemBus, "locale1");
    if (!bus.isConnected()) {
        locale1Answered_ = true;
        return;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.locale1"), QStringLiteral("/org/freedesktop/locale1"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.locale1") << QStringLiteral("X11Model");
    // The call does not block and gives up after 2 seconds. The watcher is a child of this object,
    // so it goes away with it and the handler cannot run on a destroyed one.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(get, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        // Set before the error check, so a failed or timed-out call also ends the wait.
        locale1Answered_ = true;
        const QDBusPendingReply<QDBusVariant> reply = *w;
        if (reply.isError())
            return;
        const std::string layout =
            apple_keyboard::layoutOfXkbModel(reply.value().variant().toString().toStdString());
        // An unknown model leaves the facts as they were, and changed_ is not called. A known one
        // such as "macbook79" stores "iso" before changed_ runs, so the callback sees the new
        // facts.
        if (layout.empty() || facts_.source != "none")
            return;
        facts_.modelID = layout;
        facts_.source = "xkb";
        if (changed_)
            changed_();
    });
}

} // namespace pulcro
