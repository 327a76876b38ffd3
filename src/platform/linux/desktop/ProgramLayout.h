#pragma once

#include <QString>

namespace pulcro {

// The installed tree seen from the folder that holds the running program (its bin/): where the
// resources and Pulcro's helper programs are. The build tree is laid out the same way, so one
// rule serves both and no path of the build machine is compiled in.
class ProgramLayout {
public:
    explicit ProgramLayout(QString programDir);
    // The layout around the running executable. Needs the Qt application object.
    static ProgramLayout ofRunningProgram();

    // share/pulcro/resources beside bin/, as a clean absolute path (it may not exist).
    QString resourceDir() const;
    // libexec/pulcro/<name> when that is an executable file; empty otherwise, or when the name
    // is not a plain file name.
    QString helperProgram(const QString& name) const;
    // lib/pulcro/<name> (a module Pulcro loads), as a clean absolute path; empty when the name
    // is not a plain file name. It may not exist.
    QString module(const QString& name) const;

private:
    QString programDir_;
};

} // namespace pulcro
