#pragma once

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace pulcro::testing {

// A tray item's menu read as the desktop's panel reads it (com.canonical.dbusmenu), through a
// caller that delivers a method call and returns its reply.
class TrayMenuClient {
public:
    using Caller = std::function<QDBusMessage(const QDBusMessage&)>;
    struct Entry {
        int id = 0;
        QString label;
        bool enabled = true;
    };

    TrayMenuClient(QString service, QString path, Caller call)
        : service_(std::move(service)), path_(std::move(path)), call_(std::move(call)) {}

    // The entries of the menu's top level, separators included (with an empty label).
    std::vector<Entry> entries() const {
        QDBusMessage m = message(QStringLiteral("GetLayout"));
        m << 0 << 1 << QStringList();
        const QDBusMessage reply = call_(m);
        std::vector<Entry> out;
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2)
            return out;
        const QDBusArgument layout = reply.arguments().at(1).value<QDBusArgument>();
        int id = 0;
        QVariantMap properties;
        layout.beginStructure();
        layout >> id >> properties;
        layout.beginArray();
        while (!layout.atEnd()) {
            QDBusVariant child;
            layout >> child;
            out.push_back(entryOf(child.variant().value<QDBusArgument>()));
        }
        layout.endArray();
        layout.endStructure();
        return out;
    }
    // Clicks the entry with that label; false when there is none or the click was refused.
    bool click(const QString& label) const {
        for (const Entry& e : entries()) {
            if (e.label != label)
                continue;
            QDBusMessage m = message(QStringLiteral("Event"));
            m << e.id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0)) << 0u;
            return call_(m).type() == QDBusMessage::ReplyMessage;
        }
        return false;
    }

private:
    QDBusMessage message(const QString& method) const {
        return QDBusMessage::createMethodCall(service_, path_,
                                              QStringLiteral("com.canonical.dbusmenu"), method);
    }
    static Entry entryOf(const QDBusArgument& arg) {
        Entry e;
        QVariantMap properties;
        arg.beginStructure();
        arg >> e.id >> properties;
        arg.beginArray();
        while (!arg.atEnd()) {
            QDBusVariant grandChild;
            arg >> grandChild;
        }
        arg.endArray();
        arg.endStructure();
        e.label = properties.value(QStringLiteral("label")).toString();
        e.enabled = properties.value(QStringLiteral("enabled"), true).toBool();
        return e;
    }

    QString service_;
    QString path_;
    Caller call_;
};

} // namespace pulcro::testing
