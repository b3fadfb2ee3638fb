#pragma once

#include <atomic>
#include <memory>

// A page's "stop" flag, shared with every job and model it hands out: the page sets it when it
// goes, and work that has not started yet (or whose result has not been applied) sees it at once.
// It is shared, never copied, so a model made before the page went still learns of it.
using CancelToken = std::shared_ptr<std::atomic_bool>;

inline CancelToken makeCancelToken()
{
    return std::make_shared<std::atomic_bool>(false);
}

// No token counts as not cancelled, as a model that was never filled reads.
inline bool isCancelled(const CancelToken &token)
{
    return token && token->load(std::memory_order_acquire);
}

inline void cancel(const CancelToken &token)
{
    if (token)
        token->store(true, std::memory_order_release);
}
