// In every test that loads our views, a warning from our QML (a failed binding, a TypeError, a
// component that could not be created) fails the test that was running: such a view goes on
// drawing, so without this a broken binding would pass as long as what the test looks at holds.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <gtest/gtest.h>

namespace {

QtMessageHandler gPrevious = nullptr;

bool fromOurQml(const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("qrc:/Pulcro/")))
        return true;
    return context.file && QByteArray(context.file).startsWith("qrc:/Pulcro/");
}

void failOnQmlWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg && fromOurQml(context, message))
        ADD_FAILURE() << "QML warning: " << message.toStdString();
    if (gPrevious)
        gPrevious(type, context, message);
}

const bool kInstalled = [] {
    gPrevious = qInstallMessageHandler(failOnQmlWarnings);
    return true;
}();

} // namespace
