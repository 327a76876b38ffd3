#include "EventFilter.h"

#include "KeyboardBlocker.h"
#include "MediaKeyTable.h"

namespace pulcro {

FilterResult keyboardEventFilter(const InputEvent& event, void* userData) {
    using K = DeferredSteps::Kind;
    auto* engine = static_cast<KeyboardBlocker*>(userData);
    if (!engine)
        return FilterResult::pass;

    const std::uint32_t type = event.type;
    if (type == event_type::tapReleasedAfterStall || type == event_type::tapReleasedBySystem) {
        if (engine->eventTap_)
            engine->eventTap_->setEnabled(true);
        return FilterResult::pass;
    }
    if (!engine->isLocked_)
        return FilterResult::pass;
    if (type == 0 || type > 27)
        return FilterResult::drop;

    if (isPointerType(type)) {
        engine->queue(K::trackpad);
        if (type == event_type::leftMouseDown || type == event_type::leftMouseUp)
            return FilterResult::pass;
        // A tap that sees every pointing device cannot tell the pad from a mouse, so an attached
        // mouse lets everything through. A tap that sees the built-in pad alone blocks it
        // whether or not a mouse is attached: the mouse is never intercepted.
        if (engine->hasExternalMouse_ && !engine->builtInPointerOnly_)
            return FilterResult::pass;
        return FilterResult::drop;
    }

    switch (type) {
    case event_type::keyDown: {
        const KeyCode code = static_cast<KeyCode>(event.keyCode);
        engine->queue(K::keyPress, code);
        if (engine->isDetecting_ && engine->topRowKeyCodes_.contains(code))
            engine->queue(K::detection, code);
        // The Escape gesture is counted here, before the filter returns.
        if (code == kEscapeKeyCode) {
            const double now = engine->platform_.clock().absoluteTime();
            if (now - engine->lastEscapeTime_ < kEscapeWindowSeconds)
                engine->setEscapeCount(engine->escapeCount_ + 1);
            else
                engine->setEscapeCount(1);
            engine->setLastEscapeTime(now);
            if (engine->escapeCount_ >= kEscapePressesToUnlock) {
                engine->setEscapeCount(0);
                engine->queue(K::unlock);
            }
        }
        return FilterResult::drop;
    }
    case event_type::flagsChanged:
        engine->queue(K::markOnly, static_cast<KeyCode>(event.keyCode));
        return FilterResult::drop;
    case event_type::systemDefined: {
        if (!event.hasSystemEvent)
            return FilterResult::drop;
        if (media_key::stateOf(event.data1) == media_key::pressed) {
            if (const auto code = MediaKeyTable::keyCodeFor(media_key::keyTypeOf(event.data1)))
                engine->queue(K::media, *code);
        }
        return FilterResult::drop;
    }
    default:
        return FilterResult::drop;
    }
}

} // namespace pulcro
