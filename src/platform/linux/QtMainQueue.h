#pragma once

#include "platform/MainQueue.h"

#include <QObject>

class QSocketNotifier;

namespace pulcro {

// Wakes the Qt main loop through an eventfd: wake() is one write() system call, no allocation,
// and wakes coalesce until the main loop drains.
class QtMainQueue final : public QObject, public MainQueue {
    Q_OBJECT
public:
    explicit QtMainQueue(QObject* parent = nullptr);
    ~QtMainQueue() override;

    void setDrainCallback(Callback callback, void* userData) override;
    void wake() override;

private:
    void onReadable();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    Callback callback_ = nullptr;
    void* userData_ = nullptr;
};

} // namespace pulcro
