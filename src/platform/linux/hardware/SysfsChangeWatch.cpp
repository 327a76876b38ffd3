#include "SysfsChangeWatch.h"

#include <QFile>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace pulcro {

namespace {
// Reading the attribute from its start takes the pending report and arms the next one.
void takeReport(int fd) {
    char buf[64];
    if (::lseek(fd, 0, SEEK_SET) == 0) {
        [[maybe_unused]] const ssize_t n = ::read(fd, buf, sizeof buf);
    }
}
} // namespace

std::unique_ptr<SysfsChangeWatch> SysfsChangeWatch::create(const QStringList& files,
                                                           std::function<void()> onChange) {
    if (files.isEmpty())
        return nullptr;
    std::unique_ptr<SysfsChangeWatch> watch(new SysfsChangeWatch(std::move(onChange)));
    for (const QString& file : files) {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        watch->fds_.push_back(fd);
        takeReport(fd);
        // POLLPRI is what Qt's event loop asks for on an exception notifier.
        auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Exception);
        SysfsChangeWatch* self = watch.get();
        QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                         [self, fd] { self->reported(fd); });
        watch->notifiers_.push_back(std::move(notifier));
    }
    return watch;
}

SysfsChangeWatch::~SysfsChangeWatch() {
    notifiers_.clear();
    for (const int fd : fds_)
        ::close(fd);
}

void SysfsChangeWatch::reported(int fd) {
    takeReport(fd);
    onChange_();
}

} // namespace pulcro
