#include "X11InputTapService.h"

#include "X11EventTranslator.h"
#include "X11InputTap.h"
#include "platform/PointingDevices.h"

#include <set>

namespace pulcro {

std::unique_ptr<InputTap>
X11InputTapService::createTap(TapScope scope, InputFilterCallback callback, void* userData) {
    std::set<std::string> builtInNodes;
    std::set<std::string> builtInNames;
    if (scope == TapScope::keyboardAndPointer) {
        for (const PointingDevice& d : devices_.list()) {
            if (!d.builtIn)
                continue;
            if (!d.eventNode.empty())
                builtInNodes.insert(d.eventNode);
            builtInNames.insert(d.product);
        }
    }
    // X input drivers name the device node they read; a driver that does not is matched by the
    // kernel's device name. XTest's devices have no node and no kernel name.
    const X11PadChooser isPad = [&](const X11PointerDevice& d) {
        if (!d.node.empty())
            return builtInNodes.count(d.node) > 0;
        return !d.name.empty() && builtInNames.count(d.name) > 0;
    };
    lastRefusal_ = {};
    return X11InputTap::create(connection_, scope, callback, userData, isPad, watchdogProgram_,
                               &lastRefusal_);
}

KeyCodeSet X11InputTapService::undeliverableKeys() const {
    return X11EventTranslator::undeliverableKeys();
}

} // namespace pulcro
