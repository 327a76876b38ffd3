/*
 * Checks which keyboard layout LinuxKeyboardHardware settles on, and which source it credits, from
 * a temporary sysfs tree and a private D-Bus. For each row of the table, build writes the files
 * and a locale1 object goes on the bus if the row has an XKB model; only then is the hardware
 * object made, so both inputs are there when it looks. The test waits for locale1Answered before
 * comparing facts, since the bus answer arrives later than construction. A last test offers
 * neither a readable tree nor a bus.
 */
#include "MainLoopWait.h"
#include "PrivateBus.h"
#include "platform/linux/hardware/LinuxKeyboardHardware.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace pulcro {
namespace {

using testing::waitUntil;

// org.freedesktop.locale1 with the one property the keyboard detection reads.
class StandInLocale1 : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.locale1")
    Q_PROPERTY(QString X11Model READ x11Model)
public:
    explicit StandInLocale1(QString model) : model_(std::move(model)) {}
    QString x11Model() const { return model_; }

private:
    QString model_;
};

// A sysfs folder of the test's own: relative paths to contents; a content of "<dir>" makes a
// folder where the file would be, which cannot be read as one.
void build(const QString& root, const std::map<std::string, std::string>& files) {
    for (const auto& [path, content] : files) {
        const QString full = QDir(root).filePath(QString::fromStdString(path));
        if (content == "<dir>") {
            // A failed ASSERT returns from build alone, which is why build returns void; the
            // calling test still runs on, already marked as failed.
            ASSERT_TRUE(QDir().mkpath(full));
            continue;
        }
        // Opening a file for writing does not create its folders, so the parent path has to be
        // there first.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(full).path()));
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Empty content still leaves an empty file. The file is closed at the end of each pass, so
        // its bytes are on disk before the detection reads them.
        f.write(content.c_str());
    }
}

struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    const char* x11Model; // nullptr: no locale1 on the bus
    // In order: the layout, the source that decided it, and whether the grave and 102nd keys are
    // exchanged.
    KeyboardHardwareFacts want;
};

// Each prefix ends in a slash so that a file name can be appended. The folder names have the
// kernel's form bus:vendor:product.instance, in hexadecimal.
const std::string kT2 = "bus/hid/devices/0003:05AC:027E.0001/";          // one id for every layout
const std::string kIsoProduct = "bus/hid/devices/0003:05AC:0273.0002/";  // Wellspring 9 ISO
const std::string kJisProduct = "bus/hid/devices/0003:05AC:0292.0003/";  // Wellspring 8 JIS
const std::string kAnsiProduct = "bus/hid/devices/0003:05AC:0290.0004/"; // Wellspring 8 ANSI
const std::string kOtherVendor = "bus/hid/devices/0003:046D:C52B.0005/";
// The first row holds -1 here and expects an exchange on an ISO keyboard; the JIS and US rows hold
// the same -1 and expect none.
const std::string kHidApple = "module/hid_apple/parameters/iso_layout";
const std::string kAppleSpi = "module/applespi/parameters/iso_layout";

TEST(KeyboardHardware, countryCodeThenProductIdThenXkbModelElseAnsi) {
    testing::PrivateBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << "dbus-daemon is not available";
    // The rows pin the order of the sources. In the first, country 0d gives iso although locale1
    // says applealu_jis; in the ANSI product row the product id beats applealu_iso. Country 00 or
    // a garbled zz counts as no answer and passes the choice on to the product id. An empty uevent
    // is there only so that the device folder exists.
    const Case cases[] = {
        {"ISO country code, auto exchange",
         {{kT2 + "country", "0d\n"}, {kHidApple, "-1\n"}},
         "applealu_jis",
         {"iso", "country", true}},
        {"JIS country code",
         {{kT2 + "country", "0f\n"}, {kHidApple, "-1\n"}},
         nullptr,
         {"jis", "country", false}},
        {"US country code wins over an ISO product id",
         {{kIsoProduct + "country", "21\n"}, {kHidApple, "-1\n"}},
         nullptr,
         {"ansi", "country", false}},
        {"country code 0 leaves it to the ISO product id, exchange forced on",
         {{kIsoProduct + "country", "00\n"}, {kHidApple, "1\n"}},
         nullptr,
         {"iso", "product", true}},
        {"ISO product id, exchange turned off",
         {{kIsoProduct + "country", "00\n"}, {kHidApple, "0\n"}},
         nullptr,
         {"iso", "product", false}},
        {"JIS product id without a country file",
         {{kJisProduct + "uevent", ""}},
         nullptr,
         {"jis", "product", false}},
        {"ANSI product id",
         {{kAnsiProduct + "uevent", ""}},
         "applealu_iso",
         {"ansi", "product", false}},
        {"applespi's own parameter",
         {{kT2 + "country", "0d\n"}, {kAppleSpi, "1\n"}},
         nullptr,
         {"iso", "country", true}},
        {"another vendor's ISO keyboard is not the built-in one",
         {{kOtherVendor + "country", "0d\n"}},
         "applealu_iso",
         {"iso", "xkb", false}},
        {"XKB model of a MacBook", {}, "macbook79", {"iso", "xkb", false}},
        {"XKB model that names no layout", {}, "pc105", {"ansi", "none", false}},
        {"nothing at all", {}, nullptr, {"ansi", "none", false}},
        {"unreadable and garbled files",
         {{kT2 + "country", "<dir>"}, {kHidApple, "auto\n"}, {kIsoProduct + "country", "zz"}},
         nullptr,
         {"iso", "product", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir sysfs;
        ASSERT_TRUE(sysfs.isValid());
        build(sysfs.path(), c.files);

        // The distance between the two pointers is the row's index, so each row has its own
        // connection name, locale1-0 for the first.
        QDBusConnection service = bus.connect(QStringLiteral("locale1-%1").arg(&c - cases));
        std::unique_ptr<StandInLocale1> locale1;
        if (c.x11Model) {
            locale1 = std::make_unique<StandInLocale1>(QString::fromLatin1(c.x11Model));
            // The object is registered before the name, so a client that finds
            // org.freedesktop.locale1 on the bus also finds its property.
            ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/locale1"),
                                               locale1.get(),
                                               QDBusConnection::ExportAllProperties));
            ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.locale1")));
        }

        LinuxKeyboardHardware hardware(sysfs.path(), bus.address());
        int changes = 0;
        hardware.onChange([&] { ++changes; });
        ASSERT_TRUE(waitUntil([&] { return hardware.locale1Answered(); }));
        EXPECT_EQ(hardware.facts(), c.want)
            << hardware.facts().modelID << " " << hardware.facts().source << " "
            << hardware.facts().graveAnd102ndExchanged;
        // Only a layout taken from the XKB model is reported as a change, and just once. A model
        // that loses to sysfs, or that names no layout such as pc105, reports nothing.
        EXPECT_EQ(changes, c.want.source == "xkb" ? 1 : 0);

        // The bus is shared by the rows, so the name must be given up here; otherwise the second
        // row, which wants no locale1, would still meet the first row's.
        if (c.x11Model) {
            service.unregisterService(QStringLiteral("org.freedesktop.locale1"));
            service.unregisterObject(QStringLiteral("/org/freedesktop/locale1"));
        }
    }
}

TEST(KeyboardHardware, aMissingSysfsAndNoBusMeanAnsi) {
    LinuxKeyboardHardware hardware(QStringLiteral("/nonexistent/sysfs"),
                                   QStringLiteral("unix:path=/nonexistent/bus"));
    // A bus that cannot be reached must count as answered too, or this wait would run out.
    ASSERT_TRUE(waitUntil([&] { return hardware.locale1Answered(); }));
    EXPECT_EQ(hardware.facts(), (KeyboardHardwareFacts{"ansi", "none", false}));
}

} // namespace
} // namespace pulcro

#include "KeyboardHardwareTest.moc"
