#pragma once

#include <QString>

#include <optional>
#include <string>

namespace pulcro {

// Finds the program's installed resources (sounds, icons, help pages) and knows its version.
class ResourceLocator {
public:
    virtual ~ResourceLocator() = default;
    // The file name.extension in subdirectory (empty for the top level), or none if absent.
    virtual std::optional<std::string> resourcePath(const std::string& name,
                                                    const std::string& extension,
                                                    const std::string& subdirectory) const = 0;
    // The program's version as text ("1.0.0"); empty when it has none.
    virtual QString programVersion() const = 0;
};

} // namespace pulcro
