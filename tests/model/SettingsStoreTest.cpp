/*
 * Exercises the settings file from both sides: through the store's typed reads and writes, and as
 * raw bytes or JSON on disk. A value is kept together with its type, and a read of another type
 * finds nothing, except that an integer also reads as a double. Most of the tests put a file in
 * place or write one, then open a store on the same path to see what survives. The rest cover
 * damaged files, entries the store cannot decode, and writes that fail.
 */
#include "model/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pulcro {
namespace {

// A file that cannot be opened and an empty one both give an empty array, so compare the result
// with known contents.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole file, and closes it on return so that a store opened next sees the data. It
// creates no folders. The ASSERT leaves only this helper, not the test that called it.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Each test gets its own temporary folder. The pulcro folder inside it does not exist at first:
// the store creates it when it writes, but a test that puts a file there itself has to make it.
class Settings : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath("pulcro/settings.json"); }
};

TEST_F(Settings, everyTypeSurvivesAReload) {
    const QDateTime date = QDateTime::fromString("2026-03-04T05:06:07.891Z", Qt::ISODateWithMs);
    {
        // The first store is gone before the second opens, so the values checked below can only
        // have come from the file.
        SettingsStore s(path());
        s.writeBool("b", true);
        s.writeInteger("i", 9007199254740993LL); // not exact as a JSON double
        s.writeDouble("d", 1.7);
        s.writeText("t", QString::fromUtf8("Click metálico"));
        s.writeBytes("y", QByteArray("[122,120,253]"));
        s.writeDate("when", date);
        EXPECT_TRUE(s.lastWriteSucceeded());
    }
    SettingsStore s(path());
    EXPECT_EQ(s.readBool("b"), true);
    // This is 2^53 + 1. A trip through a double would bring back 9007199254740992.
    EXPECT_EQ(s.readInteger("i"), 9007199254740993LL);
    EXPECT_EQ(s.readDouble("d"), 1.7);
    EXPECT_EQ(s.readText("t"), QString::fromUtf8("Click metálico"));
    EXPECT_EQ(s.readBytes("y"), QByteArray("[122,120,253]"));
    EXPECT_EQ(s.readDate("when"), date);
}

TEST_F(Settings, missingKeysAndOtherTypesReadAsAbsent) {
    SettingsStore s(path());
    s.writeText("t", "true");
    s.writeBool("b", true);
    s.writeInteger("i", 3);
    // These reads return an optional, so a false result means that there is no value, not that a
    // false was stored.
    EXPECT_FALSE(s.readBool("nothing"));
    EXPECT_FALSE(s.readBool("t"));
    EXPECT_FALSE(s.readText("b"));
    EXPECT_FALSE(s.readDate("t"));
    EXPECT_FALSE(s.readBytes("t"));
    EXPECT_FALSE(s.readInteger("b"));
    // An integer is readable as a double, not the other way round.
    EXPECT_EQ(s.readDouble("i"), 3.0);
    s.writeDouble("d", 2.0);
    // 2.0 is a whole number, but it was written as a double and stays one.
    EXPECT_FALSE(s.readInteger("d"));
    // QML readers get their own default.
    EXPECT_TRUE(s.boolValue("nothing", true));
    // "b" exists but holds a bool, and the fallback is used just as for a missing key.
    EXPECT_EQ(s.textValue("b", "auto"), "auto");
}

TEST_F(Settings, writesAreVisibleAtOnceAndSignalTheirKey) {
    SettingsStore s(path());
    QStringList changed;
    QObject::connect(&s, &SettingsStore::valueChanged, [&](const QString& k) { changed << k; });
    s.writeText("vt.chassisColor", "gold");
    EXPECT_EQ(s.readText("vt.chassisColor"), "gold");
    s.setBool("onboardingComplete", true);
    s.remove("vt.chassisColor");
    s.remove("never.written");
    // Four calls, three signals: removing a key that was never written announces nothing.
    EXPECT_EQ(changed, (QStringList{"vt.chassisColor", "onboardingComplete", "vt.chassisColor"}));
    EXPECT_FALSE(s.contains("vt.chassisColor"));
}

TEST_F(Settings, aCorruptFileReadsEmptyAndIsKeptUntilTheFirstWrite) {
    // Valid JSON with no object of entries is as unreadable as a torn file.
    for (const QByteArray& corrupt :
         {QByteArray("{not json"), QByteArray("[1,2,3]"), QByteArray("\xff\xfe\x00", 3),
          QByteArray(R"({"values":[1,2,3]})"), QByteArray(R"({"values":"x"})"), QByteArray("{}"),
          QByteArray("null")}) {
        SCOPED_TRACE(corrupt.constData());
        QDir().mkpath(QFileInfo(path()).absolutePath());
        writeFile(path(), corrupt);
        {
            SettingsStore s(path());
            EXPECT_TRUE(s.fileIsBroken());
            EXPECT_FALSE(s.readBool("onboardingComplete"));
            EXPECT_EQ(readFile(path()), corrupt); // untouched by reading
            // The first write moves the store out of the broken state. The old bytes must land in
            // the .broken file, because the write replaces the settings file itself.
            s.writeBool("onboardingComplete", true);
            EXPECT_FALSE(s.fileIsBroken());
        }
        EXPECT_EQ(readFile(path() + ".broken"), corrupt);
        SettingsStore again(path());
        EXPECT_EQ(again.readBool("onboardingComplete"), true);
        // Both files go, so that the next round compares only its own .broken copy.
        QFile::remove(path());
        QFile::remove(path() + ".broken");
    }
}

TEST_F(Settings, undecodableEntriesAreAbsentAndTheRestIsKept) {
    QDir().mkpath(QFileInfo(path()).absolutePath());
    writeFile(path(), R"({"version":1,"values":{
        "good":{"type":"bool","value":true},
        "badBytes":{"type":"bytes","value":"!!not base64!!"},
        "badDate":{"type":"date","value":"yesterday"},
        "badInt":{"type":"integer","value":"12x"},
        "unknownType":{"type":"color","value":"red"},
        "mismatch":{"type":"bool","value":"yes"}}})");
    SettingsStore s(path());
    // One bad entry does not make the file broken. That takes a file without an object under
    // "values".
    EXPECT_FALSE(s.fileIsBroken());
    EXPECT_EQ(s.readBool("good"), true);
    for (const char* k : {"badBytes", "badDate", "badInt", "unknownType", "mismatch"})
        EXPECT_FALSE(s.contains(k)) << k;
}

TEST_F(Settings, entriesItCannotReadAreWrittenBackVerbatimUntilReplaced) {
    QDir().mkpath(QFileInfo(path()).absolutePath());
    // A newer version's keys and types, wrong value types, and members this version ignores.
    writeFile(path(), R"({"version":1,"future":{"x":[1,2]},"values":{
        "good":{"type":"bool","value":true},
        "vt.keySoundEnabled":{"type":"bool","value":"yes"},
        "vt.keySoundVolume":{"type":"double","value":[0.5]},
        "vt.undetectableKeys":{"type":"bytes","value":"!!not base64!!"},
        "review.lastRequestDate":{"type":"date","value":"yesterday"},
        "review.completedCleanings":{"type":"integer","value":3},
        "vt.chassisColor":{"type":"color","value":{"r":1}},
        "vt.newerFeature":{"type":"set","value":[1,2,3],"since":2},
        "vt.bare":42,
        "vt.nothing":null,
        "vt.keyboardStyle":{"type":"text","value":false}}})");
    // Taken before the store opens the file, and compared as parsed JSON, so a rewrite may change
    // spacing and member order but not a value.
    const QJsonObject before =
        QJsonDocument::fromJson(readFile(path())).object().value("values").toObject();
    SettingsStore s(path());
    EXPECT_FALSE(s.fileIsBroken());
    // The typed reads do not change: each of them is absent.
    EXPECT_FALSE(s.readBool("vt.keySoundEnabled"));
    EXPECT_FALSE(s.readDouble("vt.keySoundVolume"));
    EXPECT_FALSE(s.readBytes("vt.undetectableKeys"));
    EXPECT_FALSE(s.readDate("review.lastRequestDate"));
    // The entry holds a bare JSON number, 3, under the type "integer", and that form reads as
    // absent too.
    EXPECT_FALSE(s.readInteger("review.completedCleanings"));
    EXPECT_FALSE(s.readText("vt.keyboardStyle"));

    s.writeText("vt.menu.optionsOpen", "written"); // an unrelated write
    s.writeBool("vt.keySoundEnabled", true);       // replaces one of them
    s.remove("vt.bare");                           // removes another
    const QJsonObject root = QJsonDocument::fromJson(readFile(path())).object();
    // Members outside "values" have to survive a rewrite as well.
    EXPECT_EQ(root.value("future"), QJsonDocument::fromJson(R"({"x":[1,2]})").object());
    const QJsonObject after = root.value("values").toObject();
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (it.key() == "vt.keySoundEnabled" || it.key() == "vt.bare")
            continue;
        // An entry that was dropped would read as undefined, which is not equal to null, so even
        // "vt.nothing" is really checked. Nine of the eleven entries are compared.
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    }
    EXPECT_FALSE(after.contains("vt.bare"));
    EXPECT_FALSE(QFile::exists(path() + ".broken"));

    SettingsStore again(path());
    EXPECT_EQ(again.readBool("vt.keySoundEnabled"), true);
    EXPECT_EQ(again.readBool("good"), true);
    EXPECT_EQ(again.readText("vt.menu.optionsOpen"), "written");
    EXPECT_FALSE(again.readDouble("vt.keySoundVolume"));
}

TEST_F(Settings, aWriteInterruptedBeforeTheRenameLeavesTheOldFile) {
    {
        SettingsStore s(path());
        s.writeText("vt.keyboardStyle", "dark");
    }
    const QByteArray before = readFile(path());
    SettingsStore s(path());
    // The hook makes the commit fail. It is set only now, after the first store has written the
    // good file that must survive.
    s.setCommitHookForTesting([] { return false; });
    s.writeText("vt.keyboardStyle", "light");
    EXPECT_FALSE(s.lastWriteSucceeded());
    EXPECT_EQ(s.readText("vt.keyboardStyle"), "light"); // still visible in this process
    EXPECT_EQ(readFile(path()), before);
    // Hidden files are listed too, so a temporary file left behind under a dotted name would show.
    const QStringList litter =
        QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(litter, QStringList{"settings.json"});
}

TEST_F(Settings, anUnwritableFolderKeepsValuesInMemory) {
    // A plain file where the folder should be stops the write for any user. Permission bits would
    // not stop root.
    const QString blocked = dir.filePath("file-not-folder");
    writeFile(blocked, "x");
    SettingsStore s(blocked + "/settings.json");
    s.writeBool("vt.keySoundEnabled", true);
    EXPECT_FALSE(s.lastWriteSucceeded());
    EXPECT_EQ(s.readBool("vt.keySoundEnabled"), true);
}

} // namespace
} // namespace pulcro
