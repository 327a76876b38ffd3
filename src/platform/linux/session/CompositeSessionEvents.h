#pragma once

#include "platform/SessionEvents.h"

#include <map>
#include <memory>
#include <vector>

namespace pulcro {

// Several sources of session events as one: a watch is registered with every source under a
// single token, and unwatching that token removes it from all of them.
class CompositeSessionEvents final : public SessionEvents {
public:
    // The sources that are present (null ones are dropped), or nullptr when none is.
    static std::unique_ptr<CompositeSessionEvents>
    create(std::vector<std::unique_ptr<SessionEvents>> sources);

    template <typename... Sources>
    static std::unique_ptr<CompositeSessionEvents> of(std::unique_ptr<Sources>... sources) {
        std::vector<std::unique_ptr<SessionEvents>> all;
        (all.push_back(std::move(sources)), ...);
        return create(std::move(all));
    }

    WatchToken watch(SessionEvent event, std::function<void()> handler) override;
    void unwatch(WatchToken token) override;

private:
    explicit CompositeSessionEvents(std::vector<std::unique_ptr<SessionEvents>> sources)
        : sources_(std::move(sources)) {}

    std::vector<std::unique_ptr<SessionEvents>> sources_;
    std::map<WatchToken, std::vector<WatchToken>> tokens_; // ours -> each source's, in order
    WatchToken nextToken_ = 1;
};

} // namespace pulcro
