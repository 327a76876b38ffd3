#pragma once

#include "platform/ResourceLocator.h"

#include <QString>

namespace pulcro {

// Resources in a folder on disk (the build tree's resources/ or the installed share folder);
// the version is the build's own (the project's version).
class InstalledResources final : public ResourceLocator {
public:
    explicit InstalledResources(QString root);

    // The resources folder of the installed tree around the running program (share/pulcro/
    // resources beside its bin/); empty without a Qt application object.
    static QString locateResources();

    std::optional<std::string> resourcePath(const std::string& name, const std::string& extension,
                                            const std::string& subdirectory) const override;
    QString programVersion() const override;
    QString root() const { return root_; }

private:
    QString root_;
};

} // namespace pulcro
