#pragma once

#include "platform/kit/Ref.h"

#include <QObject>
#include <QPointer>

// A delegate or data source held weakly: a shared one through a weak reference, one that is a
// QObject (a cell, a screen's view) through a guarded pointer, so a view that outlives its
// owner never calls into a deleted object. Any other plain pointer must outlive the holder.
template <class T>
class WeakDelegate
{
public:
    void set(const kit::Ref<T> &delegate)
    {
        m_weak = delegate;
        m_raw = nullptr;
        m_guard = nullptr;
        m_shared = bool(delegate);
    }
    void set(T *delegate)
    {
        m_weak.reset();
        m_shared = false;
        m_raw = delegate;
        m_object = dynamic_cast<QObject *>(delegate);
        m_guard = m_object;
    }
    T *get() const
    {
        if (m_shared)
            return m_weak.lock().get();
        if (m_object && !m_guard)
            return nullptr;
        return m_raw;
    }

private:
    kit::WeakRef<T> m_weak;
    T *m_raw = nullptr;
    QObject *m_object = nullptr;
    QPointer<QObject> m_guard;
    bool m_shared = false;
};
