#pragma once

#include "platform/Bundle.h"

#include <QString>
#include <QVariantMap>

namespace pulcro {

// Resources in a folder on disk (the build tree's resources/ or the installed share folder);
// information entries from the build (the project's version).
class DirectoryBundle final : public Bundle {
public:
    explicit DirectoryBundle(QString root);

    // The resources folder of the installed tree around the running program (share/pulcro/
    // resources beside its bin/); empty without a Qt application object.
    static QString locateResources();

    std::optional<std::string> resourcePath(const std::string& name, const std::string& extension,
                                            const std::string& subdirectory) const override;
    QVariant infoEntry(const std::string& key) const override;
    QString root() const { return root_; }

private:
    QString root_;
    QVariantMap info_;
};

} // namespace pulcro
