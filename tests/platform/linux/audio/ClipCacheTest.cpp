#include "platform/linux/audio/ClipCache.h"
#include "SoundTestSupport.h"
#include "platform/linux/audio/ClipDecoder.h"
#include "platform/linux/audio/DecoderModule.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>

namespace pulcro::testing {
namespace {

constexpr int kRate = 48000;

// A cache in a fresh folder over a copy of a shipped clip, with a decoder that counts its runs.
class ClipCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        source = dir.filePath("click.mp3").toStdString();
        ASSERT_TRUE(QFile::copy(QString::fromStdString(shippedSound("keyboard-click", "mp3")),
                                QString::fromStdString(source)));
        fresh = ClipDecoder::decode(source, kRate);
        ASSERT_TRUE(fresh.has_value());
    }
    std::optional<DecodedClip> load() {
        return ClipCache(folder()).load(source, kRate, [this](const std::string& p, int r) {
            ++decodes;
            return ClipDecoder::decode(p, r);
        });
    }
    std::string folder() const { return dir.filePath("cache").toStdString(); }
    QString entry() const {
        return QString::fromStdString(ClipCache(folder()).entryPath(source, kRate));
    }
    // The entry's bytes changed by edit, written back.
    void alterEntry(const std::function<void(QByteArray&)>& edit) {
        QFile f(entry());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        f.close();
        edit(bytes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QTemporaryDir dir;
    std::string source;
    std::optional<DecodedClip> fresh;
    int decodes = 0;
};

TEST_F(ClipCacheTest, aMissDecodesOnceAndLaterLoadsReadTheSameSoundWithoutDecoding) {
    const auto first = load();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(decodes, 1);
    EXPECT_TRUE(QFile::exists(entry()));
    for (int i = 0; i < 3; ++i) {
        const auto again = load();
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->sampleRate, kRate);
        EXPECT_EQ(again->samples, fresh->samples);
    }
    EXPECT_EQ(decodes, 1);
}

// A damaged entry is never played: it is decoded afresh and written again, whole.
TEST_F(ClipCacheTest, aDamagedEntryIsDecodedAgainAndRewritten) {
    struct Row {
        const char* name;
        std::function<void(QByteArray&)> damage;
    };
    const Row rows[] = {
        {"cut short", [](QByteArray& b) { b.chop(100); }},
        {"cut inside the header", [](QByteArray& b) { b.truncate(20); }},
        {"empty", [](QByteArray& b) { b.clear(); }},
        {"a sample changed", [](QByteArray& b) { b[b.size() - 7] = char(b[b.size() - 7] ^ 0x40); }},
        {"the format mark changed", [](QByteArray& b) { b[0] = 'X'; }},
        {"another version", [](QByteArray& b) { b[8] = char(b[8] + 1); }},
        {"another rate", [](QByteArray& b) { b[12] = char(b[12] ^ 0x01); }},
        {"bytes added", [](QByteArray& b) { b.append(QByteArray(8, '\0')); }},
    };
    ASSERT_TRUE(load().has_value()); // fills the cache
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        alterEntry(row.damage);
        decodes = 0;
        const auto loaded = load();
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(decodes, 1);
        EXPECT_EQ(loaded->samples, fresh->samples);
        ASSERT_TRUE(load().has_value());
        EXPECT_EQ(decodes, 1) << "the entry was not written again";
    }
}

// An entry made from an earlier version of the file is stale: the new file's sound is decoded.
TEST_F(ClipCacheTest, aChangedSourceMakesTheEntryStale) {
    const auto metal = ClipDecoder::decode(shippedSound("metal-click", "mp3"), kRate);
    ASSERT_TRUE(metal.has_value());
    const auto modified = [&] {
        struct stat st {};
        EXPECT_EQ(::stat(source.c_str(), &st), 0);
        return st.st_mtim;
    };
    const auto setModified = [&](timespec when) {
        const timespec times[2] = {when, when};
        ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
    };
    struct Row {
        const char* name;
        std::function<void()> change;
        const DecodedClip* expected;
    };
    const Row rows[] = {
        {"only touched",
         [&] {
             setModified(timespec{1000, 0});
         },
         &*fresh},
        {"another sound",
         [&] {
             QFile::remove(QString::fromStdString(source));
             ASSERT_TRUE(QFile::copy(QString::fromStdString(shippedSound("metal-click", "mp3")),
                                     QString::fromStdString(source)));
         },
         &*metal},
        // Same size and time as the entry knows, other bytes: the hash tells.
        {"same size and time, other bytes",
         [&] {
             const timespec before = modified();
             QFile f(QString::fromStdString(source));
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             QByteArray b = f.readAll();
             b[b.size() - 10] = char(b[b.size() - 10] ^ 0x55);
             f.seek(0);
             f.write(b);
             f.close();
             setModified(before);
         },
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(load().has_value());
        row.change();
        decodes = 0;
        const auto loaded = load();
        EXPECT_EQ(decodes, 1);
        if (row.expected && loaded) {
            EXPECT_EQ(loaded->samples, row.expected->samples);
        }
    }
}

TEST_F(ClipCacheTest, withAFolderThatCannotBeWrittenEveryLoadDecodes) {
    QFile blocker(dir.filePath("cache"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(load().has_value());
    EXPECT_EQ(decodes, 2);
}

TEST_F(ClipCacheTest, aMissingSourceGivesNothingAndDecodesNothing) {
    source = dir.filePath("absent.mp3").toStdString();
    EXPECT_FALSE(load().has_value());
    EXPECT_EQ(decodes, 0);
}

// Whether this process has mapped a shared object whose path contains name.
bool mapped(const std::string& name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name.c_str());
}

// The decoder module built beside the program decodes as FFmpeg does here, in one child process
// for the decodes until finish(): this process never maps the module.
TEST(DecoderModuleTest, theBuiltModuleDecodesInAChildLikeTheDecoderItself) {
    DecoderModule module(PULCRO_DECODER_MODULE);
    for (const auto& [name, ext] :
         {std::pair{"level-up", "m4a"}, std::pair{"metal-click", "mp3"}}) {
        SCOPED_TRACE(name);
        const std::string file = shippedSound(name, ext);
        const auto viaModule = module.decode(file, kRate);
        ASSERT_TRUE(viaModule.has_value());
        EXPECT_EQ(viaModule->sampleRate, kRate);
        EXPECT_EQ(viaModule->samples, ClipDecoder::decode(file, kRate)->samples);
    }
    EXPECT_EQ(module.childrenStarted(), 1);
    EXPECT_FALSE(mapped(DecoderModule::kFileName));
    EXPECT_TRUE(module.childRunning());
    module.finish();
    EXPECT_FALSE(module.childRunning());
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1); // reaped
    EXPECT_EQ(errno, ECHILD);
    // The next decode starts a new child.
    EXPECT_TRUE(module.decode(shippedSound("keyboard-click", "mp3"), kRate).has_value());
    EXPECT_EQ(module.childrenStarted(), 2);
}

// A module that is not there, a child that cannot load it or a file that is not audio gives
// silence, never a failure, and no child is left behind.

TEST(DecoderModuleTest, whatCannotBeDecodedGivesNothingAndLeavesNoChildBehind) {
    QTemporaryDir dir;
    QFile text(dir.filePath("text.mp3"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a sound\n");
    text.close();
    const std::string sound = shippedSound("keyboard-click", "mp3");
    struct Case {
        const char* name;
        std::string module;
        std::string file;
    };
    const Case cases[] = {
        {"not audio", PULCRO_DECODER_MODULE, text.fileName().toStdString()},
        {"absent file", PULCRO_DECODER_MODULE, dir.filePath("absent.m4a").toStdString()},
        {"no module", "/nonexistent/pulcro-clip-decoder.so", sound},
        // A file that is there but is no module: the child cannot load it.
        {"not a module", text.fileName().toStdString(), sound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecoderModule module(c.module);
        EXPECT_FALSE(module.decode(c.file, kRate).has_value());
        // A file it cannot decode leaves the child able to decode the next one.
        if (c.module == PULCRO_DECODER_MODULE) {
            EXPECT_TRUE(module.decode(sound, kRate).has_value());
        }
    }
    // Every child was reaped.
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

} // namespace
} // namespace pulcro::testing
