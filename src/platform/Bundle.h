#pragma once

#include <QVariant>

#include <optional>
#include <string>

namespace pulcro {

// The program's installed resources and information entries.
class Bundle {
public:
    virtual ~Bundle() = default;
    // The file name.extension in subdirectory (empty for the top level), or none if absent.
    virtual std::optional<std::string> resourcePath(const std::string& name,
                                                    const std::string& extension,
                                                    const std::string& subdirectory) const = 0;
    // An information entry ("CFBundleShortVersionString", ...), or an invalid QVariant.
    virtual QVariant infoEntry(const std::string& key) const = 0;
};

} // namespace pulcro
