#pragma once

#include <utility>

namespace pulcro {

// The engine's notification rule in one place: a field takes a new value and its owner emits
// the field's signal only when the value differs; assigning an equal value is silent.
template <typename T, typename U, typename Owner, typename Signal>
bool assignNotifying(T& field, U&& value, Owner* owner, Signal signal) {
    if (field == value)
        return false;
    field = std::forward<U>(value);
    emit(owner->*signal)();
    return true;
}

} // namespace pulcro
