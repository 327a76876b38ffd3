#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>

namespace pulcro {

// The keyboard shortcuts of the panel: the platform's standard quit shortcut, or Ctrl+Q where
// the platform names none.
class MenuShortcuts : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString quitSequence READ quitSequence CONSTANT)
    Q_PROPERTY(QString quitText READ quitText CONSTANT)
public:
    using QObject::QObject;

    static QKeySequence quit();
    // Portable form, for a Shortcut's sequence.
    static QString quitSequence() { return quit().toString(QKeySequence::PortableText); }
    // The form the platform shows in menus ("Ctrl+Q").
    static QString quitText() { return quit().toString(QKeySequence::NativeText); }
};

} // namespace pulcro
