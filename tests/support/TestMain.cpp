// The main of every test program that needs a Qt application object: the kind of application
// is chosen when the program is built (PULCRO_TEST_APPLICATION 0 core, 1 GUI, 2 widgets). GUI
// programs draw offscreen unless the environment names another platform. Tests see Pulcro in
// Spanish, its source language, with the Spanish plural forms, whatever the machine's locale.
#include "i18n/Translations.h"

#include <gtest/gtest.h>

#if PULCRO_TEST_APPLICATION == 2
#include <QApplication>
using TestApplication = QApplication;
#elif PULCRO_TEST_APPLICATION == 1
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv) {
#if PULCRO_TEST_APPLICATION != 0
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    const pulcro::Translations spanish(QStringLiteral("es"));
    return RUN_ALL_TESTS();
}
