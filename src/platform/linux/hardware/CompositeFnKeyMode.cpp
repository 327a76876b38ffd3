/*
 * Presents several top-row modes as one by passing each call to every part in the order given.
 */
#include "CompositeFnKeyMode.h"

#include <algorithm>

namespace pulcro {

std::unique_ptr<CompositeFnKeyMode>
CompositeFnKeyMode::create(std::vector<std::unique_ptr<FnKeyMode>> parts) {
    // Nulls go before the emptiness check: the other methods call through every part unchecked,
    // and a list holding only nulls must give nullptr.
    std::erase(parts, nullptr);
    if (parts.empty())
        return nullptr;
    return std::unique_ptr<CompositeFnKeyMode>(new CompositeFnKeyMode(std::move(parts)));
}

// One part with media keys first makes the whole answer false, yet the places of every part are
// still collected for restore().
FnKeyModeState CompositeFnKeyMode::read() {
    FnKeyModeState state;
    bool allFunctionKeys = true;
    for (const auto& part : parts_) {
        FnKeyModeState own = part->read();
        allFunctionKeys = allFunctionKeys && own.functionKeysFirst;
        state.places.insert(state.places.end(), own.places.begin(), own.places.end());
    }
    state.functionKeysFirst = allFunctionKeys;
    return state;
}

void CompositeFnKeyMode::writeFunctionKeysFirst() {
    for (const auto& part : parts_)
        part->writeFunctionKeysFirst();
}

void CompositeFnKeyMode::restore(const FnKeyModeState& saved) {
    // Each part writes back only the places that are its own.
    for (const auto& part : parts_)
        part->restore(saved);
}

} // namespace pulcro
