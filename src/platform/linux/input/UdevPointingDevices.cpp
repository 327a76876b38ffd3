/*
 * Lists the mice and touchpads udev knows, with their name, event node and whether they are built
 * in. For each inputN device, list() collects the properties in a map, eventNodeOf() lays those of
 * the event node over them, and describe() judges the merged map without touching udev.
 */
#include "UdevPointingDevices.h"

#include "guard/BuiltInPointingDevice.h"
#include "guard/UdevEnumeration.h"

#include <libudev.h>
#include <linux/input.h>

#include <charconv>

namespace pulcro {

namespace {

// A missing key and an empty value look the same to the caller.
std::string property(const UdevPointingDevices::Properties& p, const char* key) {
    const auto it = p.find(key);
    return it == p.end() ? std::string() : it->second;
}

// PRODUCT is "bus/vendor/product/version" in hexadecimal.
std::optional<unsigned> busTypeOf(const std::string& product) {
    const auto slash = product.find('/');
    // Without a slash the whole text is taken as the bus. "1d/1/2/3" gives 0x1d, that is 29; an
    // empty part or one with other characters in it gives none.
    const std::string bus = product.substr(0, slash);
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(bus.data(), bus.data() + bus.size(), value, 16);
    if (bus.empty() || ec != std::errc() || end != bus.data() + bus.size())
        return std::nullopt;
    return value;
}

// NAME is the kernel's name in double quotes.
std::string unquoted(std::string name) {
    // The length test keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        return name.substr(1, name.size() - 2);
    return name;
}

void addProperties(udev_device* d, UdevPointingDevices::Properties& into) {
    udev_list_entry* p = nullptr;
    udev_list_entry_foreach(p, udev_device_get_properties_list_entry(d)) {
        const char* value = udev_list_entry_get_value(p);
        // Assignment replaces an earlier entry, so the device added last wins. A null value
        // becomes empty text, as a std::string cannot be made from a null pointer.
        into[udev_list_entry_get_name(p)] = value ? value : "";
    }
}

// The eventN node below an inputN device: what X input drivers and the input guard open. Its
// properties go over the input device's: udev's hwdb rules set the integration there only.
std::string eventNodeOf(struct udev* context, udev_device* input,
                        UdevPointingDevices::Properties& properties) {
    std::string node;
    forEachUdevDevice(context, UdevMatch{"input", "event*", input}, [&](udev_device* d) {
        // Only the first event device that has a node counts; later ones change neither the node
        // nor the properties. With none, the result is empty and the properties stay as they were.
        if (const char* devnode = udev_device_get_devnode(d); devnode && node.empty()) {
            node = devnode;
            addProperties(d, properties);
        }
    });
    return node;
}

} // namespace

UdevPointingDevices::~UdevPointingDevices() {
    // Gives back the reference that create() got from udev_new().
    udev_unref(udev_);
}

std::unique_ptr<UdevPointingDevices> UdevPointingDevices::create() {
    struct udev* context = udev_new();
    if (!context)
        return nullptr;
    return std::unique_ptr<UdevPointingDevices>(new UdevPointingDevices(context));
}

std::optional<PointingDevice> UdevPointingDevices::describe(const Properties& properties) {
    // Either property is enough, but only with the value "1".
    if (property(properties, "ID_INPUT_MOUSE") != "1" &&
        property(properties, "ID_INPUT_TOUCHPAD") != "1")
        return std::nullopt;
    PointingDevice device;
    device.product = unquoted(property(properties, "NAME"));
    // A PRODUCT that is missing or cannot be parsed is passed on as bus type 0.
    device.builtIn =
        isBuiltInPointingDevice(properties, busTypeOf(property(properties, "PRODUCT")).value_or(0));
    return device;
}

std::vector<PointingDevice> UdevPointingDevices::list() {
    std::vector<PointingDevice> devices;
    // The inputN devices, one per physical device (not their event and mouse nodes).
    forEachUdevDevice(udev_, UdevMatch{"input", "input*"}, [&](udev_device* d) {
        // A fresh map for each device, so that nothing carries over from the one before.
        Properties properties;
        addProperties(d, properties);
        // Has to come before describe(), which needs the event node's properties in the map.
        const std::string eventNode = eventNodeOf(udev_, d, properties);
        if (auto device = describe(properties)) {
            // A device without an event node is still listed, with this field empty.
            device->eventNode = eventNode;
            devices.push_back(std::move(*device));
        }
    });
    return devices;
}

} // namespace pulcro
