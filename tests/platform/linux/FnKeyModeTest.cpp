#include "platform/linux/HidAppleFnKeyMode.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pulcro::testing {
namespace {

// A sysfs folder with hid_apple's fnmode parameter holding `value`.
class FnModeTree {
public:
    explicit FnModeTree(const char* value) {
        QDir().mkpath(dir_.filePath("module/hid_apple/parameters"));
        setValue(value);
    }
    QString root() const { return dir_.path(); }
    QString path() const { return dir_.filePath("module/hid_apple/parameters/fnmode"); }
    void setValue(const char* value) {
        QFile f(path());
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(value);
    }
    QByteArray value() const {
        QFile f(path());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private:
    QTemporaryDir dir_;
};

TEST(HidAppleFnKeyMode, readsFunctionKeysFirstFromTheModuleParameter) {
    const std::pair<const char*, bool> rows[] = {
        {"0\n", true},  // no translation: the keys send F1..F12
        {"1\n", false}, // media keys first
        {"2\n", true},  // function keys first
        {"3\n", false}, // left to the driver, media first on Apple keyboards
        {"4\n", false}, {"", false}, {"x\n", false},
    };
    for (const auto& [value, expected] : rows) {
        SCOPED_TRACE(value);
        FnModeTree tree(value);
        auto mode = HidAppleFnKeyMode::create(tree.root());
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->readFunctionKeysFirst(), expected);
    }
}

TEST(HidAppleFnKeyMode, declinesWithoutTheModule) {
    QTemporaryDir empty;
    EXPECT_EQ(HidAppleFnKeyMode::create(empty.path()), nullptr);
}

TEST(HidAppleFnKeyMode, lockAndUnlockPutBackTheModeThatWasThere) {
    const std::pair<const char*, const char*> rows[] = {{"1\n", "1\n"}, {"3\n", "3\n"}};
    for (const auto& [before, after] : rows) {
        SCOPED_TRACE(before);
        FnModeTree tree(before);
        auto mode = HidAppleFnKeyMode::create(tree.root());
        ASSERT_FALSE(mode->readFunctionKeysFirst());
        mode->writeFunctionKeysFirst(true);
        EXPECT_EQ(tree.value(), "2\n");
        EXPECT_TRUE(mode->readFunctionKeysFirst());
        mode->writeFunctionKeysFirst(false);
        EXPECT_EQ(tree.value(), after);
    }
    // Never read as media-first: false writes the usual media-first mode.
    FnModeTree tree("2\n");
    auto mode = HidAppleFnKeyMode::create(tree.root());
    mode->writeFunctionKeysFirst(false);
    EXPECT_EQ(tree.value(), "1\n");
}

// The parameter stands for a file that even root may not open for writing: a read-only sysfs
// attribute (the kernel refuses a write open of an attribute that takes no writes, whoever asks),
// so the case runs as root too. Its value, "1", reads as media keys first.
TEST(HidAppleFnKeyMode, withoutWriteAccessTheWriteDoesNothing) {
    const QString readOnlyAttribute = QStringLiteral("/sys/kernel/fscaps");
    QFile attribute(readOnlyAttribute);
    if (!attribute.open(QIODevice::ReadOnly) || attribute.readAll() != "1\n")
        GTEST_SKIP() << "needs sysfs with the read-only attribute /sys/kernel/fscaps holding 1";
    attribute.close();
    FnModeTree tree("1\n");
    ASSERT_TRUE(QFile::remove(tree.path()));
    ASSERT_TRUE(QFile::link(readOnlyAttribute, tree.path()));
    auto mode = HidAppleFnKeyMode::create(tree.root());
    ASSERT_NE(mode, nullptr);
    mode->writeFunctionKeysFirst(true);
    EXPECT_EQ(tree.value(), "1\n");
    EXPECT_FALSE(mode->readFunctionKeysFirst());
}

} // namespace
} // namespace pulcro::testing
