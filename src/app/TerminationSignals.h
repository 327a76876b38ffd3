#pragma once

#include <QObject>

class QSocketNotifier;

namespace pulcro {

// SIGTERM, SIGINT and SIGHUP delivered on the main loop instead of ending the process where it
// stands: the handler only writes the signal's number into a pipe, and the main loop reads it
// and emits received(), so the program can end a lock as unlock does and then quit normally.
// Each handler is reset to the default once it has fired: a second signal of the same kind,
// while the first one is still being handled, ends the process at once as it would without us.
// One per process; create and destroy on the main thread.
class TerminationSignals final : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    // Gives the three signals back their default action.
    ~TerminationSignals() override;

    // False when the pipe could not be made; the signals then keep their default action.
    bool isInstalled() const { return notifier_ != nullptr; }

signals:
    void received(int signalNumber);

private:
    void drain();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace pulcro
