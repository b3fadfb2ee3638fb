#pragma once

#include <atomic>
#include <cstddef>
#include <utility>

namespace platform::store {

// Intrusive strong reference to a store object (anything with retain()/release()).
// A null Ref is the "nothing" a lookup answers.
template <class T>
class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T *object) : m_object(object) { retain(); }
    Ref(const Ref &other) : m_object(other.m_object) { retain(); }
    Ref(Ref &&other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <class U>
    Ref(const Ref<U> &other) : m_object(other.get()) { retain(); }
    ~Ref() { release(); }

    Ref &operator=(const Ref &other)
    {
        Ref(other).swap(*this);
        return *this;
    }
    Ref &operator=(Ref &&other) noexcept
    {
        Ref(std::move(other)).swap(*this);
        return *this;
    }
    Ref &operator=(std::nullptr_t)
    {
        Ref().swap(*this);
        return *this;
    }

    void swap(Ref &other) noexcept { std::swap(m_object, other.m_object); }

    T *get() const { return m_object; }
    T *operator->() const { return m_object; }
    T &operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    template <class U>
    bool operator==(const Ref<U> &other) const { return m_object == other.get(); }
    bool operator==(std::nullptr_t) const { return m_object == nullptr; }
    bool operator==(const T *other) const { return m_object == other; }

private:
    void retain()
    {
        if (m_object)
            m_object->retain();
    }
    void release()
    {
        if (m_object)
            m_object->release();
    }
    T *m_object = nullptr;
};

// Casts a reference to a derived class; null when the object is not one.
template <class T, class U>
Ref<T> ref_cast(const Ref<U> &ref)
{
    return Ref<T>(dynamic_cast<T *>(ref.get()));
}

} // namespace platform::store
