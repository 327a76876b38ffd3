// The real device layer: udev lists the nodes and reports hotplug; only the nodes udev names, and
// only character devices of the input subsystem, are ever opened.
#pragma once

#include "guard/DeviceLayer.h"

#include <optional>
#include <string>

struct udev;
struct udev_device;
struct udev_monitor;

namespace pulcro::guard {

class UdevDeviceLayer : public DeviceLayer {
public:
    static std::unique_ptr<UdevDeviceLayer> create();
    ~UdevDeviceLayer() override;

    std::vector<DeviceCandidate> list() override;
    int hotplugFd() override;
    std::vector<Hotplug> readHotplug() override;
    std::unique_ptr<InputDevice> open(const DeviceCandidate& device) override;
    std::unique_ptr<ResendDevice> makeResendDevice() override;
    std::int64_t nowUs() override;

private:
    UdevDeviceLayer(udev* context, udev_monitor* monitor) : udev_(context), monitor_(monitor) {}
    std::optional<DeviceCandidate> candidateOf(udev_device* device) const;

    udev* udev_;
    udev_monitor* monitor_;
    std::string resendSyspath_;
};

} // namespace pulcro::guard
