#pragma once

#include <memory>

namespace kit {

// Screen controllers and the objects that screens share (bar items, segues, transitions) are held
// by shared ownership; delegates, data sources and captured selves are held weakly.
template <class T>
using Ref = std::shared_ptr<T>;
template <class T>
using WeakRef = std::weak_ptr<T>;

// A delegate reference: weak when given as a shared reference; a plain pointer when the
// delegate is the owner itself (or lives as long as it), which the owner cannot hand out as a
// shared reference while it is being built.
template <class T>
class DelegateRef
{
public:
    void set(const Ref<T> &delegate)
    {
        m_weak = delegate;
        m_raw = nullptr;
        m_shared = bool(delegate);
    }
    void set(T *delegate)
    {
        m_weak.reset();
        m_raw = delegate;
        m_shared = false;
    }
    T *get() const { return m_shared ? m_weak.lock().get() : m_raw; }
    explicit operator bool() const { return get() != nullptr; }

private:
    WeakRef<T> m_weak;
    T *m_raw = nullptr;
    bool m_shared = false;
};

} // namespace kit
