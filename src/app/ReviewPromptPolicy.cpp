/*
 * Passes a completed cleaning through three gates in turn: the count, the version last asked for
 * and the time since the last request. The count is stored on every call, but version and date
 * only when all gates pass, so a refusal does not restart the interval.
 */
#include "ReviewPromptPolicy.h"

#include "model/SettingsKeys.h"

namespace pulcro {

ReviewPromptPolicy::ReviewPromptPolicy(SettingsStore& store, const ResourceLocator& resources)
    : defaults(store), currentVersion(versionOf(resources)) {}

QString ReviewPromptPolicy::versionOf(const ResourceLocator& resources) {
    const QString version = resources.programVersion();
    return version.isEmpty() ? QStringLiteral("0") : version;
}

bool ReviewPromptPolicy::recordCompletedCleaning(const QDateTime& now) {
    const QString countKey = QLatin1String(settings::reviewCompletedCleanings);
    const qint64 count =
        defaults.readInteger(countKey).value_or(settings::reviewCompletedCleanings.fallback) + 1;
    defaults.writeInteger(countKey, count);
    if (count < minimumCompletedCleanings)
        return false;

    const QString versionKey = QLatin1String(settings::reviewLastRequestedVersion);
    if (defaults.readText(versionKey) == currentVersion)
        return false;

    const QString dateKey = QLatin1String(settings::reviewLastRequestDate);
    if (const auto last = defaults.readDate(dateKey)) {
        // Negative when the stored date lies in the future: also too soon.
        const double seconds = double(last->msecsTo(now)) / 1000.0;
        // With the default interval, 59 days give 5097600 s and are refused; exactly 60 days give
        // 5184000 s and pass.
        if (seconds < minimumInterval)
            return false;
    }

    defaults.writeText(versionKey, currentVersion);
    defaults.writeDate(dateKey, now);
    return true;
}

} // namespace pulcro
