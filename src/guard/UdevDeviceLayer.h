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
    int nodeWatchFd() override { return nodeWatch_; }
    std::vector<DeviceCandidate> readNewNodes() override;
    std::unique_ptr<InputDevice> open(const DeviceCandidate& device) override;
    std::unique_ptr<ResendDevice> makeResendDevice() override;
    std::int64_t nowUs() override;

private:
    UdevDeviceLayer(udev* context, udev_monitor* monitor, int nodeWatch)
        : udev_(context), monitor_(monitor), nodeWatch_(nodeWatch) {}
    std::optional<DeviceCandidate> candidateOf(udev_device* device) const;
    // The node /dev/input/<name> described from its own capabilities.
    std::optional<DeviceCandidate> candidateFromCapabilities(const std::string& name) const;

    udev* udev_;
    udev_monitor* monitor_;
    int nodeWatch_; // inotify on /dev/input, or -1
    std::string resendSyspath_;
};

} // namespace pulcro::guard
