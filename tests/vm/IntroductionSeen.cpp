/*
 * Records in settings.json that the introduction is done, making the pulcro folder first because
 * the file is written inside it.
 */
#include "IntroductionSeen.h"

#include "model/SettingsKeys.h"
#include "model/SettingsStore.h"

#include <QDir>

namespace pulcro::vmtest {

void writeIntroductionSeen(const QString& configHome) {
    QDir(configHome).mkpath(QStringLiteral("pulcro"));
    SettingsStore(configHome + QStringLiteral("/pulcro/settings.json"))
        .writeBool(QLatin1String(settings::onboardingComplete), true);
}

} // namespace pulcro::vmtest
