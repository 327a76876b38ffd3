#pragma once

#include "platform/FnKeyMode.h"

#include <memory>
#include <vector>

namespace pulcro {

// Every place of a machine that keeps a top-row mode as one (the keyboard's fn mode and the
// Touch Bar): the top row sends function keys when all of them do, and each puts back its own.
class CompositeFnKeyMode final : public FnKeyMode {
public:
    // The parts that are present (null ones are dropped), or nullptr when none is.
    template <typename... Parts>
    static std::unique_ptr<CompositeFnKeyMode> of(std::unique_ptr<Parts>... parts) {
        std::vector<std::unique_ptr<FnKeyMode>> all;
        (all.push_back(std::move(parts)), ...);
        return create(std::move(all));
    }
    static std::unique_ptr<CompositeFnKeyMode>
    create(std::vector<std::unique_ptr<FnKeyMode>> parts);

    FnKeyModeState read() override;
    void writeFunctionKeysFirst() override;
    void restore(const FnKeyModeState& saved) override;

private:
    explicit CompositeFnKeyMode(std::vector<std::unique_ptr<FnKeyMode>> parts)
        : parts_(std::move(parts)) {}

    std::vector<std::unique_ptr<FnKeyMode>> parts_;
};

} // namespace pulcro
