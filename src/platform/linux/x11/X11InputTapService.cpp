#include "X11InputTapService.h"

#include "X11InputTap.h"
#include "X11KeyTable.h"

namespace pulcro {

std::unique_ptr<InputTap>
X11InputTapService::createTap(std::uint64_t mask, InputFilterCallback callback, void* userData) {
    return X11InputTap::create(connection_, mask, callback, userData);
}

KeyCodeSet X11InputTapService::undeliverableKeys() const {
    return X11KeyTable::undeliverableKeys();
}

} // namespace pulcro
