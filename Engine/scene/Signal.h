#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "Engine/scene/EntityId.h"

namespace Engine {

class Registry;

// The listeners of one component event of one pool (construct, update or
// destroy). Listeners run in the order they were connected.
class Signal {
public:
    using Listener = std::function<void(Registry&, EntityId)>;
    using Connection = std::size_t;

    // Returns a key that Disconnect accepts.
    Connection Connect(Listener listener)
    {
        m_Listeners.push_back({m_NextKey, std::move(listener)});
        return m_NextKey++;
    }

    void Disconnect(Connection key)
    {
        for (auto it = m_Listeners.begin(); it != m_Listeners.end(); ++it) {
            if (it->Key == key) {
                m_Listeners.erase(it);
                return;
            }
        }
    }

    bool Empty() const { return m_Listeners.empty(); }
    std::size_t Size() const { return m_Listeners.size(); }

    // Indexed so that a listener connecting another one meanwhile is safe; the
    // newcomer runs in this same publication.
    void Publish(Registry& registry, EntityId entity) const
    {
        for (std::size_t i = 0; i < m_Listeners.size(); ++i) {
            Listener listener = m_Listeners[i].Callback;
            listener(registry, entity);
        }
    }

private:
    struct Entry {
        Connection Key;
        Listener Callback;
    };
    std::vector<Entry> m_Listeners;
    Connection m_NextKey = 1;
};

} // namespace Engine
