#pragma once

#include <QVariant>

#include <optional>
#include <string>

namespace pulcro {

// The names of the information entries a bundle carries.
namespace info_entry {
// The program's version as text, "1.0.0".
inline constexpr char version[] = "version";
} // namespace info_entry

// The program's installed resources and information entries.
class Bundle {
public:
    virtual ~Bundle() = default;
    // The file name.extension in subdirectory (empty for the top level), or none if absent.
    virtual std::optional<std::string> resourcePath(const std::string& name,
                                                    const std::string& extension,
                                                    const std::string& subdirectory) const = 0;
    // An information entry (info_entry::version, ...), or an invalid QVariant.
    virtual QVariant infoEntry(const std::string& key) const = 0;
};

} // namespace pulcro
