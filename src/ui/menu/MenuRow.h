#pragma once

#include "MenuRowEntry.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

namespace pulcro {

// One row of the panel's composition as the panel QML draws it. The set of rows is fixed when
// the panel is built; update() changes what a row shows, so the view keeps each row's item.
class MenuRow : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(QString rowId READ rowId CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool on READ on NOTIFY changed)
    Q_PROPERTY(QColor tint READ tint NOTIFY changed)
    Q_PROPERTY(QString control READ control CONSTANT)
    Q_PROPERTY(QString controlId READ controlId CONSTANT)
    Q_PROPERTY(QVariantList choices READ choices NOTIFY changed)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed)
    Q_PROPERTY(double value READ value NOTIFY changed)
    // The rows of a section or of the action group.
    Q_PROPERTY(QList<QObject*> rows READ rows CONSTANT)

public:
    explicit MenuRow(const MenuRowEntry& entry, QObject* parent = nullptr);

    QString kind() const { return QString::fromLatin1(kindName(entry_.kind)); }
    QString rowId() const { return entry_.id; }
    QString title() const { return entry_.title; }
    QString symbol() const { return entry_.symbol; }
    bool enabled() const { return entry_.enabled; }
    bool shown() const { return entry_.shown; }
    bool on() const { return entry_.on; }
    QColor tint() const { return entry_.tint; }
    QString control() const { return entry_.control; }
    QString controlId() const { return entry_.controlId; }
    QVariantList choices() const { return entry_.choices; }
    int currentIndex() const { return entry_.currentIndex; }
    double value() const { return entry_.value; }
    QList<QObject*> rows() const { return rows_; }

    // Takes what the same row of a newer composition shows; notifies only when it differs.
    void update(const MenuRowEntry& entry);

signals:
    void changed();

private:
    // The row without its nested rows, which live in rows_.
    MenuRowEntry entry_;
    QList<QObject*> rows_;
};

} // namespace pulcro
