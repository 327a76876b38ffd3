/*
 * Fans one watch out to several event sources and keeps their tokens, by position, under a token
 * of its own; sources_ must therefore keep its order and size after construction.
 */
#include "CompositeSessionEvents.h"

#include <algorithm>

namespace pulcro {

std::unique_ptr<CompositeSessionEvents>
CompositeSessionEvents::create(std::vector<std::unique_ptr<SessionEvents>> sources) {
    std::erase_if(sources, [](const auto& source) { return !source; });
    if (sources.empty())
        return nullptr;
    return std::unique_ptr<CompositeSessionEvents>(new CompositeSessionEvents(std::move(sources)));
}

WatchToken CompositeSessionEvents::watch(SessionEvent event, std::function<void()> handler) {
    std::vector<WatchToken> theirs;
    theirs.reserve(sources_.size());
    for (const auto& source : sources_)
        theirs.push_back(source->watch(event, handler));
    const WatchToken token = nextToken_++;
    tokens_.emplace(token, std::move(theirs));
    return token;
}

void CompositeSessionEvents::unwatch(WatchToken token) {
    auto it = tokens_.find(token);
    if (it == tokens_.end())
        return;
    // The entry is taken out before the sources are called, so a repeated unwatch of the same
    // token finds nothing and returns.
    const std::vector<WatchToken> theirs = std::move(it->second);
    tokens_.erase(it);
    for (std::size_t i = 0; i < sources_.size(); ++i)
        sources_[i]->unwatch(theirs[i]);
}

} // namespace pulcro
