/*
 * Keeps decoded clips on disk so that a sound file is decoded again only when it or the wanted
 * rate changes. load() fingerprints the source, looks for an entry named after path and rate, and
 * returns its samples if the header and the hashes agree. Otherwise it calls the decoder and
 * stores the result for next time. Failing to store an entry does not affect the clip that is
 * returned.
 */
#include "ClipCache.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstdint>
#include <cstring>
#include <sys/stat.h>

namespace pulcro {

namespace {

constexpr char kMagic[8] = {'P', 'L', 'C', 'R', 'P', 'C', 'M', '1'};
// Raise this when the header or sample layout changes: readEntry() then refuses older entries, and
// load() decodes again and replaces them.
constexpr std::uint32_t kVersion = 1;

// What an entry says about itself and its source; written before the samples.
struct Header {
    char magic[8];
    std::uint32_t version;
    std::int32_t rate;
    std::int32_t channels;
    std::uint32_t reserved;
    std::uint64_t sourceSize;
    std::int64_t sourceModifiedNs;
    std::uint64_t sourceHash;
    std::uint64_t frames;
    std::uint64_t samplesHash;
};
// The header goes to disk as raw bytes, so its size is part of the format. The fields add up to 64
// (8 + 4 * 4 + 5 * 8), which leaves no room for padding.
static_assert(sizeof(Header) == 64);

// FNV-1a, 64 bits: quick over a few hundred kilobytes, and any changed byte changes it.
std::uint64_t hashOf(const char* data, std::size_t n) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < n; ++i) {
        // The cast matters where char is signed: a byte above 0x7f would otherwise be
        // sign-extended and change the upper bits of the hash.
        h ^= static_cast<unsigned char>(data[i]);
        h *= 0x100000001b3ull;
    }
    return h;
}

struct Source {
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t hash = 0;
};

std::optional<Source> readSource(const std::string& path) {
    struct stat st {};
    // A missing path, a folder or a pipe yields no source, and load() then gives up without
    // calling the decoder.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The content is read and hashed on every load, even when the entry turns out valid, so an
    // edit that keeps size and time is still noticed.
    const QByteArray bytes = file.readAll();
    Source s;
    s.size = static_cast<std::uint64_t>(st.st_size);
    s.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.hash = hashOf(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return s;
}

// The clip in an entry, when the entry is whole, of this format and made from this source.
std::optional<DecodedClip> readEntry(const QString& entry, const Source& source, int rate) {
    QFile file(entry);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (static_cast<std::size_t>(bytes.size()) < sizeof(Header))
        return std::nullopt;
    Header h{};
    std::memcpy(&h, bytes.constData(), sizeof h);
    const std::size_t payload = static_cast<std::size_t>(bytes.size()) - sizeof h;
    // The frame count comes from the file, so it is bounded by division before it is multiplied,
    // which keeps the product from overflowing. The last test then demands an exact fit: if a
    // frame took 8 bytes, a payload of 804 would allow 100 frames, but 800 is not 804, so the
    // entry is refused.
    const bool matches =
        std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.version == kVersion &&
        h.rate == rate && h.channels == DecodedClip::channels && h.sourceSize == source.size &&
        h.sourceModifiedNs == source.modifiedNs && h.sourceHash == source.hash && h.frames > 0 &&
        h.frames <= payload / (sizeof(float) * DecodedClip::channels) &&
        payload == h.frames * sizeof(float) * DecodedClip::channels;
    if (!matches)
        return std::nullopt;
    const char* samples = bytes.constData() + sizeof h;
    // Catches samples damaged behind an intact header.
    if (hashOf(samples, payload) != h.samplesHash)
        return std::nullopt;
    DecodedClip clip;
    clip.sampleRate = rate;
    clip.samples.resize(payload / sizeof(float));
    std::memcpy(clip.samples.data(), samples, payload);
    return clip;
}

void writeEntry(const QString& folder, const QString& entry, const Source& source,
                const DecodedClip& clip) {
    if (!QDir().mkpath(folder))
        return;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kVersion;
    h.rate = clip.sampleRate;
    h.channels = DecodedClip::channels;
    h.sourceSize = source.size;
    h.sourceModifiedNs = source.modifiedNs;
    h.sourceHash = source.hash;
    h.frames = clip.frames();
    const auto* samples = reinterpret_cast<const char*>(clip.samples.data());
    const std::size_t payload = clip.frames() * DecodedClip::channels * sizeof(float);
    h.samplesHash = hashOf(samples, payload);
    // Written whole or not at all: a reader never meets half an entry.
    QSaveFile file(entry);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(reinterpret_cast<const char*>(&h), sizeof h);
    file.write(samples, static_cast<qint64>(payload));
    // QSaveFile remembers a failed write, and commit() then drops the temporary file and leaves an
    // earlier entry in place, so the writes above need no checks of their own.
    file.commit();
}

} // namespace

std::string ClipCache::userFolder() {
    return (QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
            QStringLiteral("/pulcro/sounds"))
        .toStdString();
}

std::string ClipCache::entryPath(const std::string& path, int rate) const {
    // The rate is part of the key, so one sound decoded at two rates gets two entries.
    const std::string key = path + '\n' + std::to_string(rate);
    char name[32];
    // 16 hex digits, ".pcm" and the final null take 21 of the 32 bytes.
    std::snprintf(name, sizeof name, "%016llx.pcm",
                  static_cast<unsigned long long>(hashOf(key.data(), key.size())));
    return folder_ + '/' + name;
}

std::optional<DecodedClip> ClipCache::load(const std::string& path, int rate,
                                           const Decode& decode) const {
    const auto source = readSource(path);
    if (!source)
        return std::nullopt;
    const QString entry = QString::fromStdString(entryPath(path, rate));
    if (auto cached = readEntry(entry, *source, rate))
        return cached;
    auto decoded = decode(path, rate);
    // A clip that is empty or at another rate would be refused by readEntry(), so it is not
    // stored, but the caller still gets it.
    if (decoded && decoded->sampleRate == rate && decoded->frames() > 0)
        writeEntry(QString::fromStdString(folder_), entry, *source, *decoded);
    return decoded;
}

} // namespace pulcro
