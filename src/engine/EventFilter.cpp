#include "EventFilter.h"

#include "LockSession.h"
#include "MediaKeyTable.h"

namespace pulcro {

FilterResult keyboardEventFilter(const InputEvent& event, void* userData) {
    using K = DeferredSteps::Kind;
    auto* session = static_cast<LockSession*>(userData);
    if (!session)
        return FilterResult::pass;

    const std::uint32_t type = event.type;
    if (type == event_type::tapReleasedAfterStall || type == event_type::tapReleasedBySystem) {
        session->reenableTap();
        return FilterResult::pass;
    }
    // Nothing holds the input any more: showing a lock would tell the user the keyboard is safe
    // to wipe while every key reaches the desktop.
    // The tap can end while the lock is still being taken, so the unlock is queued either way;
    // it does nothing where no lock is held by the time it runs.
    if (type == event_type::tapEnded) {
        session->queue(K::unlock);
        return FilterResult::pass;
    }
    if (!session->isLocked())
        return FilterResult::pass;
    if (type == 0 || type > 27)
        return FilterResult::drop;

    if (isPointerType(type)) {
        session->queue(K::trackpad);
        if (type == event_type::leftMouseDown || type == event_type::leftMouseUp)
            return FilterResult::pass;
        // A tap that sees every pointing device cannot tell the pad from a mouse, so an attached
        // mouse lets everything through. A tap that sees the built-in pad alone blocks it
        // whether or not a mouse is attached: the mouse is never intercepted.
        if (session->passesPointer())
            return FilterResult::pass;
        return FilterResult::drop;
    }

    switch (type) {
    case event_type::keyDown: {
        const KeyCode code = static_cast<KeyCode>(event.keyCode);
        if (code == kTouchIdKeyCode && !session->deliversPowerKey())
            return FilterResult::drop;
        session->queue(K::keyPress, code);
        if (session->wantsDetection(code))
            session->queue(K::detection, code);
        // The Escape gesture is counted here, before the filter returns.
        if (code == kEscapeKeyCode && session->countEscape())
            session->queue(K::unlock);
        return FilterResult::drop;
    }
    case event_type::flagsChanged:
        session->queue(K::markOnly, static_cast<KeyCode>(event.keyCode));
        return FilterResult::drop;
    case event_type::systemDefined: {
        if (!event.hasSystemEvent)
            return FilterResult::drop;
        if (media_key::stateOf(event.data1) == media_key::pressed) {
            if (const auto code = MediaKeyTable::keyCodeFor(media_key::keyTypeOf(event.data1)))
                session->queue(K::media, *code);
        }
        return FilterResult::drop;
    }
    default:
        return FilterResult::drop;
    }
}

} // namespace pulcro
