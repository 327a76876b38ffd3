// Prints the language Pulcro chooses for the environment it was started with, then the
// interface languages Qt read from it (for the failure message of the test that starts it).
#include "i18n/UiLanguage.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::printf("%s\n%s\n", qPrintable(pulcro::systemUiLanguage()),
                qPrintable(QLocale::system().uiLanguages().join(QLatin1Char(','))));
    return 0;
}
