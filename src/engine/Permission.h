#pragma once

#include "platform/InputAccess.h"

#include <QObject>

namespace pulcro {

class Workspace;

// Whether this session lets Pulcro take the input, as last asked. Main thread only.
class Permission : public QObject {
    Q_OBJECT
public:
    // Reads the input access without prompting; the first read notifies nothing.
    Permission(InputAccess& access, Workspace& workspace, QObject* parent = nullptr);

    bool granted() const { return granted_; }
    // The way a lock takes the input, as the last refresh found it.
    InputAccessRoute route() const;
    // Asks the system again (prompting brings Pulcro to the front first) and records the answer.
    bool refresh(bool prompt);

signals:
    void grantedChanged();

private:
    InputAccess& access_;
    Workspace& workspace_;
    bool granted_ = false;
};

} // namespace pulcro
