/*
 * Reads, changes and puts back the numbers in a fixed set of files that decide what the top row
 * sends. read() takes a snapshot of the text of each readable file, writeFunctionKeysFirst()
 * changes those whose number is not a function-key one, and restore() writes a snapshot back. No
 * old value is kept here between calls, so a caller that wants to restore must call read() before
 * it writes.
 */
#include "SysfsTopRowMode.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace pulcro {

namespace {

// The file's text without surrounding white space; none when it cannot be read or is empty.
std::optional<std::string> readValue(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Trimming drops the newline, so that values compare as bare text; writeValue() adds it again.
    const QByteArray text = f.read(64).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text.toStdString();
}

void writeValue(const QString& path, const std::string& value) {
    // A sysfs attribute of root's, or one that takes no writes, refuses the open.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return;
    const std::string line = value + '\n';
    [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
}

} // namespace

std::unique_ptr<SysfsTopRowMode> SysfsTopRowMode::create(const QStringList& candidates,
                                                         Values values) {
    QStringList files;
    // Existence is checked only here: a file that appears later is not picked up.
    for (const QString& file : candidates)
        if (QFileInfo::exists(file))
            files << file;
    if (files.isEmpty())
        return nullptr;
    return std::unique_ptr<SysfsTopRowMode>(new SysfsTopRowMode(files, std::move(values)));
}

SysfsTopRowMode::SysfsTopRowMode(QStringList files, Values values)
    : files_(std::move(files)), values_(std::move(values)) {}

bool SysfsTopRowMode::sendsFunctionKeys(const std::string& value) const {
    int number = 0;
    const char* end = value.data() + value.size();
    const auto [rest, ec] = std::from_chars(value.data(), end, number);
    // The whole text has to be a number: with 2 in functionKeys, "2" counts, while "2x" and "Y" do
    // not.
    return ec == std::errc() && rest == end &&
           std::ranges::find(values_.functionKeys, number) != values_.functionKeys.end();
}

FnKeyModeState SysfsTopRowMode::read() {
    FnKeyModeState state;
    bool allFunctionKeys = true;
    for (const QString& file : files_) {
        const auto value = readValue(file);
        // An unreadable file has no say in the mode and gets no place in the snapshot.
        if (!value)
            continue;
        allFunctionKeys = allFunctionKeys && sendsFunctionKeys(*value);
        state.places.emplace_back(QFile::encodeName(file).toStdString(), *value);
    }
    // The flag starts out true and would stay so if no file could be read, hence the test for
    // places.
    state.functionKeysFirst = !state.places.empty() && allFunctionKeys;
    return state;
}

void SysfsTopRowMode::writeFunctionKeysFirst() {
    const std::string value = std::to_string(values_.functionKeysFirst);
    for (const QString& file : files_) {
        // A value that cannot be read could not be put back: it is left alone.
        const auto now = readValue(file);
        // A file already on another of the function-key numbers keeps it: with functionKeys {0, 2}
        // and functionKeysFirst 2, a "0" stays.
        if (now && !sendsFunctionKeys(*now))
            writeValue(file, value);
    }
}

void SysfsTopRowMode::restore(const FnKeyModeState& saved) {
    for (const auto& [place, value] : saved.places) {
        const QString file = QFile::decodeName(QByteArray::fromStdString(place));
        // A snapshot may name files this object does not handle; those are not written.
        if (!files_.contains(file))
            continue;
        // An unreadable file compares as different, so the write is still tried.
        if (readValue(file) != value)
            writeValue(file, value);
    }
}

} // namespace pulcro
