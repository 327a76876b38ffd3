#pragma once

#include "model/SettingsStore.h"
#include "platform/ResourceLocator.h"

#include <QDateTime>
#include <QString>

namespace pulcro {

// Decides whether a completed cleaning is a good moment to ask for the system's rating prompt:
// it counts every completed cleaning, asks at most once per application version and never
// twice within 60 days. Created afresh for each completed cleaning; main thread only.
class ReviewPromptPolicy {
public:
    ReviewPromptPolicy(SettingsStore& defaults, const ResourceLocator& resources);

    // Counts the cleaning; true means: request the prompt now (and it is remembered).
    bool recordCompletedCleaning(const QDateTime& now);

    // The program's version when it has one, otherwise "0".
    static QString versionOf(const ResourceLocator& resources);

    SettingsStore& defaults;
    qint64 minimumCompletedCleanings = 1;
    double minimumInterval = 5184000.0; // 60 days, in seconds
    QString currentVersion;
};

} // namespace pulcro
