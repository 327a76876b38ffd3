#include "EvdevInputTapService.h"

#include <cstdio>

namespace pulcro {

EvdevInputTapService::EvdevInputTapService(std::optional<GuardLaunch> launch,
                                           EvdevInputTap::Timing timing)
    : launch_(std::move(launch)), timing_(timing) {}

std::unique_ptr<InputTap>
EvdevInputTapService::createTap(TapScope scope, InputFilterCallback callback, void* userData) {
    lastRefusal_.clear();
    if (!launch_) {
        lastRefusal_ = QStringLiteral("the input guard (%1) is not installed beside Pulcro")
                           .arg(QString::fromLatin1(GuardLocator::kProgramName));
        std::fprintf(stderr, "Pulcro: the lock was refused: %s\n",
                     lastRefusal_.toLocal8Bit().constData());
        return nullptr;
    }
    return EvdevInputTap::create(*launch_, scope, callback, userData, timing_, &lastRefusal_);
}

} // namespace pulcro
