#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace pulcro {

// The per-user typed key-value store. One JSON file, replaced atomically on every write.
// Writes are visible to every later read at once; a read of a missing key or of a value of
// another type answers "absent" and the reader applies its own default. An entry this version
// cannot decode (a newer version's type, a malformed value) reads as absent too, but is written
// back verbatim at every write until a write of the same key replaces it. A file that cannot be
// parsed, or that holds no object of entries, reads as empty and stays on disk untouched until the
// first write, which keeps a copy of it beside the new file (".broken").
class SettingsStore : public QObject {
    Q_OBJECT
public:
    enum class Type { Bool, Integer, Double, Text, Bytes, Date };

    explicit SettingsStore(QString filePath, QObject* parent = nullptr);

    // ~/.config/pulcro/settings.json (or the XDG equivalent).
    static QString defaultFilePath();

    QString filePath() const { return filePath_; }

    std::optional<bool> readBool(const QString& key) const;
    std::optional<qint64> readInteger(const QString& key) const;
    // An integer value reads as a double too.
    std::optional<double> readDouble(const QString& key) const;
    std::optional<QString> readText(const QString& key) const;
    std::optional<QByteArray> readBytes(const QString& key) const;
    std::optional<QDateTime> readDate(const QString& key) const;
    // True when a readable value is stored under the key (entries kept only verbatim do not count).
    bool contains(const QString& key) const { return values_.contains(key); }

    void writeBool(const QString& key, bool value);
    void writeInteger(const QString& key, qint64 value);
    void writeDouble(const QString& key, double value);
    void writeText(const QString& key, const QString& value);
    void writeBytes(const QString& key, const QByteArray& value);
    void writeDate(const QString& key, const QDateTime& value);
    void remove(const QString& key);

    // QML access: the stored value if it has the asked type, else the given default.
    Q_INVOKABLE bool boolValue(const QString& key, bool fallback) const;
    Q_INVOKABLE QString textValue(const QString& key, const QString& fallback) const;
    Q_INVOKABLE void setBool(const QString& key, bool value) { writeBool(key, value); }
    Q_INVOKABLE void setText(const QString& key, const QString& value) { writeText(key, value); }

    // True when the last write reached the disk.
    bool lastWriteSucceeded() const { return lastWriteOk_; }
    // True while the file on disk could not be parsed and has not been replaced yet.
    bool fileIsBroken() const { return broken_; }

    // Tests only: called after the new contents are written and before the rename; returning
    // false abandons the write as if the process had stopped there.
    void setCommitHookForTesting(std::function<bool()> hook) { commitHook_ = std::move(hook); }

signals:
    void valueChanged(const QString& key);

private:
    struct Value {
        Type type;
        QVariant data;
        bool operator==(const Value& o) const { return type == o.type && data == o.data; }
    };

    void load();
    void put(const QString& key, Value value);
    bool save();

    QString filePath_;
    QHash<QString, Value> values_;
    // Entries and top-level members this version does not understand, as they were in the file.
    QJsonObject unreadEntries_;
    QJsonObject unreadTopLevel_;
    bool broken_ = false;
    bool lastWriteOk_ = true;
    std::function<bool()> commitHook_;
};

} // namespace pulcro
