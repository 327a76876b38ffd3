#include "platform/linux/HidAppleFnKeyMode.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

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

TEST(HidAppleFnKeyMode, withoutWriteAccessTheWriteDoesNothing) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file; run as a user to check this";
    FnModeTree tree("1\n");
    QFile::setPermissions(tree.path(),
                          QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    auto mode = HidAppleFnKeyMode::create(tree.root());
    mode->writeFunctionKeysFirst(true);
    EXPECT_EQ(tree.value(), "1\n");
    EXPECT_FALSE(mode->readFunctionKeysFirst());
}

} // namespace
} // namespace pulcro::testing
