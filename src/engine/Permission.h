#pragma once

#include <QObject>

namespace pulcro {

class AccessibilityTrust;
class Workspace;

// Whether this session lets Pulcro take the input, as last asked. Main thread only.
class Permission : public QObject {
    Q_OBJECT
public:
    // Reads the trust state without prompting; the first read notifies nothing.
    Permission(AccessibilityTrust& trust, Workspace& workspace, QObject* parent = nullptr);

    bool granted() const { return granted_; }
    // Asks the system again (prompting brings Pulcro to the front first) and records the answer.
    bool refresh(bool prompt);

signals:
    void grantedChanged();

private:
    AccessibilityTrust& trust_;
    Workspace& workspace_;
    bool granted_ = false;
};

} // namespace pulcro
