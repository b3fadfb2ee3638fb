#pragma once

#include <memory>
#include <utility>

namespace kit {

// Screen controllers and the objects that screens share (bar items, segues, transitions) are held
// by shared ownership; delegates, data sources and captured selves are held weakly.
template <class T>
using Ref = std::shared_ptr<T>;
template <class T>
using WeakRef = std::weak_ptr<T>;

// An object held by shared reference that hands out parts of itself as plain delegate pointers
// (a screen that is its own table's data source). A delegate reference to such a part follows
// the whole object's shared lifetime, which ends when its last shared reference goes: before any
// of its destructors run, so nothing calls into it while its members are being destroyed.
class SharedLifetime
{
public:
    // Empty while the object is not yet held by a shared reference (inside its constructor).
    virtual std::weak_ptr<const void> sharedLifetime() const = 0;

protected:
    ~SharedLifetime() = default;
};

namespace detail {
// Lets `last` go on a later turn of the main queue.
void releaseOnLaterTurn(std::shared_ptr<const void> last);
// True when `lifetime` came from a shared reference (it may have expired since); false for one
// taken before the object had any.
inline bool hasSharedOwner(const std::weak_ptr<const void> &lifetime)
{
    const std::weak_ptr<const void> none;
    return lifetime.owner_before(none) || none.owner_before(lifetime);
}
} // namespace detail

// A delegate (or data source) held for one call. When the call has let go of every other
// reference (a screen that pops itself when its own table's row is chosen), the delegate goes
// on a later turn, after the caller has unwound, not under its feet.
template <class T>
class DelegateLock
{
public:
    DelegateLock() = default;
    explicit DelegateLock(std::shared_ptr<T> delegate) : m_delegate(std::move(delegate)) {}
    DelegateLock(DelegateLock &&) noexcept = default;
    DelegateLock &operator=(DelegateLock &&) = delete;
    DelegateLock(const DelegateLock &) = delete;
    DelegateLock &operator=(const DelegateLock &) = delete;
    ~DelegateLock()
    {
        if (m_delegate.use_count() == 1)
            detail::releaseOnLaterTurn(std::move(m_delegate));
    }

    T *get() const { return m_delegate.get(); }
    T *operator->() const { return m_delegate.get(); }
    T &operator*() const { return *m_delegate; }
    explicit operator bool() const { return bool(m_delegate); }

private:
    std::shared_ptr<T> m_delegate;
};

// How every kit object holds its delegates and data sources: never owning, and never calling one
// that has gone.
// - Given as a shared reference: weak.
// - Given as a plain pointer to a part of a `SharedLifetime` object (a screen): weak through that
//   object's lifetime.
// - Given as a plain pointer to anything else: the holder's own part or its owner, which outlives
//   the holder (a table that is its own recognizers' delegate).
// Callers call through lock(), which answers nothing once the delegate has gone.
template <class T>
class DelegateRef
{
public:
    void set(const Ref<T> &delegate)
    {
        m_delegate = delegate.get();
        m_lifetime = delegate;
        m_owner = nullptr;
        m_mode = delegate ? Mode::Followed : Mode::None;
    }
    void set(T *delegate)
    {
        m_delegate = delegate;
        m_lifetime.reset();
        m_owner = delegate ? dynamic_cast<const SharedLifetime *>(delegate) : nullptr;
        m_mode = !delegate ? Mode::None : m_owner ? Mode::Unresolved : Mode::Plain;
        resolve();
    }
    void reset() { set(static_cast<T *>(nullptr)); }

    DelegateLock<T> lock() const
    {
        resolve();
        switch (m_mode) {
        case Mode::None:
            return {};
        case Mode::Plain:
        case Mode::Unresolved:
            // Not shared (yet): alive, as the holder's owner or as a screen still being built.
            return DelegateLock<T>(std::shared_ptr<T>(std::shared_ptr<T>(), m_delegate));
        case Mode::Followed:
            if (std::shared_ptr<const void> alive = m_lifetime.lock())
                return DelegateLock<T>(std::shared_ptr<T>(alive, m_delegate));
            return {};
        }
        return {};
    }
    // The delegate while it lives, for getters; call through lock().
    T *get() const
    {
        resolve();
        if (m_mode == Mode::Followed)
            return m_lifetime.expired() ? nullptr : m_delegate;
        return m_delegate;
    }
    explicit operator bool() const { return get() != nullptr; }
    // A delegate was given and has been destroyed since.
    bool hasGone() const
    {
        resolve();
        return m_mode == Mode::Followed && m_lifetime.expired();
    }

private:
    enum class Mode { None, Plain, Unresolved, Followed };

    // A screen that set itself as a delegate in its constructor is followed from its first use.
    void resolve() const
    {
        if (m_mode != Mode::Unresolved)
            return;
        std::weak_ptr<const void> lifetime = m_owner->sharedLifetime();
        if (!detail::hasSharedOwner(lifetime))
            return;
        m_lifetime = std::move(lifetime);
        m_mode = Mode::Followed;
    }

    T *m_delegate = nullptr;
    mutable std::weak_ptr<const void> m_lifetime;
    const SharedLifetime *m_owner = nullptr;
    mutable Mode m_mode = Mode::None;
};

} // namespace kit
