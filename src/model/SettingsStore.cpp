#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>

namespace pulcro {

namespace {

constexpr int kFormatVersion = 1;

const char* typeName(SettingsStore::Type t) {
    switch (t) {
    case SettingsStore::Type::Bool:
        return "bool";
    case SettingsStore::Type::Integer:
        return "integer";
    case SettingsStore::Type::Double:
        return "double";
    case SettingsStore::Type::Text:
        return "text";
    case SettingsStore::Type::Bytes:
        return "bytes";
    case SettingsStore::Type::Date:
        return "date";
    }
    return "";
}

std::optional<SettingsStore::Type> typeFromName(const QString& name) {
    using T = SettingsStore::Type;
    for (T t : {T::Bool, T::Integer, T::Double, T::Text, T::Bytes, T::Date}) {
        if (name == QLatin1String(typeName(t)))
            return t;
    }
    return std::nullopt;
}

} // namespace

SettingsStore::SettingsStore(QString filePath, QObject* parent)
    : QObject(parent), filePath_(std::move(filePath)) {
    load();
}

QString SettingsStore::defaultFilePath() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/pulcro/settings.json");
}

void SettingsStore::load() {
    QFile file(filePath_);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        broken_ = true;
        return;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // Valid JSON without an object of entries is as unreadable as a torn file: writing over it
    // would lose whatever it holds.
    const QJsonValue valuesMember =
        doc.isObject() ? doc.object().value(QStringLiteral("values")) : QJsonValue();
    if (error.error != QJsonParseError::NoError || !valuesMember.isObject()) {
        broken_ = true;
        return;
    }
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() != QLatin1String("values") && it.key() != QLatin1String("version"))
            unreadTopLevel_.insert(it.key(), it.value());
    }
    const QJsonObject entries = valuesMember.toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        const auto type = typeFromName(entry.value(QStringLiteral("type")).toString());
        if (!type) {
            unreadEntries_.insert(it.key(), it.value());
            continue;
        }
        const QJsonValue v = entry.value(QStringLiteral("value"));
        Value value{*type, {}};
        bool ok = false;
        switch (*type) {
        case Type::Bool:
            ok = v.isBool();
            value.data = v.toBool();
            break;
        case Type::Integer:
            value.data = v.toString().toLongLong(&ok);
            break;
        case Type::Double:
            if (v.isDouble()) {
                ok = true;
                value.data = v.toDouble();
            } else if (v.isString()) {
                value.data = v.toString().toDouble(&ok);
            }
            break;
        case Type::Text:
            ok = v.isString();
            value.data = v.toString();
            break;
        case Type::Bytes: {
            ok = v.isString();
            auto decoded = QByteArray::fromBase64Encoding(v.toString().toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
            ok = ok && decoded;
            value.data = *decoded;
            break;
        }
        case Type::Date: {
            const QDateTime d = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
            ok = d.isValid();
            value.data = d;
            break;
        }
        }
        // A value that cannot be decoded reads as absent and is kept as it was.
        if (ok)
            values_.insert(it.key(), value);
        else
            unreadEntries_.insert(it.key(), it.value());
    }
}

bool SettingsStore::save() {
    QJsonObject entries = unreadEntries_;
    for (auto it = values_.cbegin(); it != values_.cend(); ++it) {
        QJsonObject entry;
        entry.insert(QStringLiteral("type"), QLatin1String(typeName(it->type)));
        QJsonValue v;
        switch (it->type) {
        case Type::Bool:
            v = it->data.toBool();
            break;
        case Type::Integer:
            // As text: a JSON number cannot hold every 64-bit integer exactly.
            v = QString::number(it->data.toLongLong());
            break;
        case Type::Double: {
            const double d = it->data.toDouble();
            v = std::isfinite(d) ? QJsonValue(d) : QJsonValue(QString::number(d));
            break;
        }
        case Type::Text:
            v = it->data.toString();
            break;
        case Type::Bytes:
            v = QString::fromLatin1(it->data.toByteArray().toBase64());
            break;
        case Type::Date:
            v = it->data.toDateTime().toUTC().toString(Qt::ISODateWithMs);
            break;
        }
        entry.insert(QStringLiteral("value"), v);
        entries.insert(it.key(), entry);
    }
    QJsonObject root = unreadTopLevel_;
    root.insert(QStringLiteral("version"), kFormatVersion);
    root.insert(QStringLiteral("values"), entries);

    QDir().mkpath(QFileInfo(filePath_).absolutePath());
    if (broken_) {
        // Keep what could not be read instead of losing it with the first write.
        const QString keep = filePath_ + QStringLiteral(".broken");
        QFile::remove(keep);
        QFile::copy(filePath_, keep);
    }
    QSaveFile file(filePath_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    if (commitHook_ && !commitHook_()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (!file.commit())
        return false;
    broken_ = false;
    return true;
}

void SettingsStore::put(const QString& key, Value value) {
    unreadEntries_.remove(key);
    values_.insert(key, std::move(value));
    lastWriteOk_ = save();
    emit valueChanged(key);
}

void SettingsStore::remove(const QString& key) {
    const bool hadUnread = unreadEntries_.contains(key);
    unreadEntries_.remove(key);
    if (values_.remove(key) == 0 && !hadUnread)
        return;
    lastWriteOk_ = save();
    emit valueChanged(key);
}

std::optional<bool> SettingsStore::readBool(const QString& key) const {
    auto it = values_.constFind(key);
    if (it == values_.cend() || it->type != Type::Bool)
        return std::nullopt;
    return it->data.toBool();
}

std::optional<qint64> SettingsStore::readInteger(const QString& key) const {
    auto it = values_.constFind(key);
    if (it == values_.cend() || it->type != Type::Integer)
        return std::nullopt;
    return it->data.toLongLong();
}

std::optional<double> SettingsStore::readDouble(const QString& key) const {
    auto it = values_.constFind(key);
    if (it == values_.cend())
        return std::nullopt;
    if (it->type == Type::Double)
        return it->data.toDouble();
    if (it->type == Type::Integer)
        return static_cast<double>(it->data.toLongLong());
    return std::nullopt;
}

std::optional<QString> SettingsStore::readText(const QString& key) const {
    auto it = values_.constFind(key);
    if (it == values_.cend() || it->type != Type::Text)
        return std::nullopt;
    return it->data.toString();
}

std::optional<QByteArray> SettingsStore::readBytes(const QString& key) const {
    auto it = values_.constFind(key);
    if (it == values_.cend() || it->type != Type::Bytes)
        return std::nullopt;
    return it->data.toByteArray();
}

std::optional<QDateTime> SettingsStore::readDate(const QString& key) const {
    auto it = values_.constFind(key);
    if (it == values_.cend() || it->type != Type::Date)
        return std::nullopt;
    return it->data.toDateTime();
}

void SettingsStore::writeBool(const QString& key, bool value) {
    put(key, {Type::Bool, value});
}
void SettingsStore::writeInteger(const QString& key, qint64 value) {
    put(key, {Type::Integer, value});
}
void SettingsStore::writeDouble(const QString& key, double value) {
    put(key, {Type::Double, value});
}
void SettingsStore::writeText(const QString& key, const QString& value) {
    put(key, {Type::Text, value});
}
void SettingsStore::writeBytes(const QString& key, const QByteArray& value) {
    put(key, {Type::Bytes, value});
}
void SettingsStore::writeDate(const QString& key, const QDateTime& value) {
    put(key, {Type::Date, value.toUTC()});
}

bool SettingsStore::boolValue(const QString& key, bool fallback) const {
    return readBool(key).value_or(fallback);
}

QString SettingsStore::textValue(const QString& key, const QString& fallback) const {
    return readText(key).value_or(fallback);
}

} // namespace pulcro
