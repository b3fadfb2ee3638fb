#pragma once

#include <QMutex>
#include <QMutexLocker>

#include <map>
#include <utility>
#include <vector>

namespace platform {

// Observers by token, safe from any thread; what the composers tell the tests of each message
// they are asked to compose.
template <class Observer>
class ObserverList
{
public:
    int add(Observer observer)
    {
        QMutexLocker lock(&m_mutex);
        const int token = m_next++;
        m_observers.emplace(token, std::move(observer));
        return token;
    }
    void remove(int token)
    {
        QMutexLocker lock(&m_mutex);
        m_observers.erase(token);
    }
    // Copies, so an observer may add or remove observers while it is told.
    std::vector<Observer> snapshot() const
    {
        QMutexLocker lock(&m_mutex);
        std::vector<Observer> all;
        for (const auto &[token, observer] : m_observers)
            all.push_back(observer);
        return all;
    }

private:
    mutable QMutex m_mutex;
    int m_next = 1;
    std::map<int, Observer> m_observers;
};

} // namespace platform
