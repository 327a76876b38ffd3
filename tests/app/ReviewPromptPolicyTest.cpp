/*
 * Checks when a completed cleaning may lead to a review request and what is stored afterwards. A
 * cleaning adds to the stored count whether or not it asks; asking also stores the version and the
 * date, and later decisions compare against those two. Times are offsets from a fixed UTC moment,
 * so results don't depend on the real clock.
 */
#include "app/ReviewPromptPolicy.h"
#include "model/SettingsKeys.h"
#include "platform/testing/SimulatedPlatform.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pulcro {
namespace {

constexpr qint64 kDay = 86400;

class ReviewPolicy : public ::testing::Test {
protected:
    void SetUp() override { platform.programVersion = QStringLiteral("1.0.0"); }
    // Builds a new policy per call, so what it remembers must come from the settings, and a
    // changed program version is picked up.
    bool record(const QDateTime& when) {
        return ReviewPromptPolicy(settings, platform.resourceLocator())
            .recordCompletedCleaning(when);
    }
    // Gives -1 when no integer is stored, which can't be mistaken for a real count.
    qint64 count() const {
        return settings.readInteger(settings::reviewCompletedCleanings).value_or(-1);
    }

    QTemporaryDir dir;
    SettingsStore settings{dir.filePath("settings.json")};
    SimulatedPlatform platform;
    const QDateTime t0 = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
};

TEST_F(ReviewPolicy, creationTakesTheFixedThresholdsAndTheProgramVersion) {
    ReviewPromptPolicy policy(settings, platform.resourceLocator());
    EXPECT_EQ(policy.minimumCompletedCleanings, 1);
    // 60 days in seconds: 60 × 86400.
    EXPECT_EQ(policy.minimumInterval, 5184000.0);
    EXPECT_EQ(policy.currentVersion, "1.0.0");
}

TEST_F(ReviewPolicy, firstCompletedCleaningAsksAndRemembersVersionAndDate) {
    EXPECT_TRUE(record(t0));
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(settings.readText(settings::reviewLastRequestedVersion), QString("1.0.0"));
    EXPECT_EQ(settings.readDate(settings::reviewLastRequestDate), t0);
}

TEST_F(ReviewPolicy, sameVersionNeverAsksAgainButAlwaysCounts) {
    ASSERT_TRUE(record(t0));
    // 400 days is far past the interval, so it is the unchanged version that refuses.
    EXPECT_FALSE(record(t0.addSecs(400 * kDay)));
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(settings.readDate(settings::reviewLastRequestDate), t0);
}

TEST_F(ReviewPolicy, aNewVersionWaitsSixtyDaysFromTheLastRequest) {
    ASSERT_TRUE(record(t0));
    platform.programVersion = QStringLiteral("1.1.0");
    struct Row {
        qint64 seconds;
        bool asks;
    };
    // The limit is inclusive: 5183999 seconds refuses, 5184000 asks. Refusals must leave the
    // stored date alone, or the third row would be measured from one second earlier instead of
    // from t0.
    const Row rows[] = {{10 * kDay, false}, {60 * kDay - 1, false}, {60 * kDay, true}};
    qint64 expected = 1;
    for (const Row& r : rows) {
        EXPECT_EQ(record(t0.addSecs(r.seconds)), r.asks) << r.seconds;
        EXPECT_EQ(count(), ++expected);
    }
    EXPECT_EQ(settings.readText(settings::reviewLastRequestedVersion), QString("1.1.0"));
    EXPECT_EQ(settings.readDate(settings::reviewLastRequestDate), t0.addSecs(60 * kDay));
}

TEST_F(ReviewPolicy, aStoredDateInTheFutureRefuses) {
    settings.writeText(settings::reviewLastRequestedVersion, "0.9");
    // Version 0.9 differs from 1.0.0, so the date alone refuses: the elapsed time is -86400
    // seconds, below the interval.
    settings.writeDate(settings::reviewLastRequestDate, t0.addSecs(kDay));
    EXPECT_FALSE(record(t0));
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(settings.readText(settings::reviewLastRequestedVersion), QString("0.9"));
}

TEST_F(ReviewPolicy, storedValuesOfTheWrongTypeCountAsAbsent) {
    // Read as a date, this would lie 36 hours before t0 and the interval would refuse.
    settings.writeText(settings::reviewLastRequestDate, "2026-02-28T00:00:00Z"); // not a date
    settings.writeInteger(settings::reviewLastRequestedVersion, 1);              // not a text
    settings.writeText(settings::reviewCompletedCleanings, "7");                 // not an integer
    EXPECT_TRUE(record(t0));
    // 1 rather than 8: the text "7" is not taken as a starting count.
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(settings.readDate(settings::reviewLastRequestDate), t0);
}

TEST_F(ReviewPolicy, aProgramWithoutAVersionUsesZeroAndAsksOnce) {
    platform.programVersion.clear();
    EXPECT_EQ(ReviewPromptPolicy::versionOf(platform.resourceLocator()), "0");
    EXPECT_TRUE(record(t0));
    EXPECT_EQ(settings.readText(settings::reviewLastRequestedVersion), QString("0"));
    // 100 days satisfies the interval, but the stored "0" equals the current "0", so it counts as
    // the same version.
    EXPECT_FALSE(record(t0.addSecs(100 * kDay)));
}

} // namespace
} // namespace pulcro
