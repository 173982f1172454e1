#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace Engine {

// The draws of one frame, appended to as they are submitted and sorted once
// when the frame is drawn. `Key` is its own strict weak order: a default key
// is the comparison object.
template <typename Key>
class DrawQueue {
public:
    void Push(const Key& key) { m_Keys.push_back(key); }
    void Clear() { m_Keys.clear(); }

    // Sorts the keys and calls `draw(key, previous)` once for each key not
    // equal under the order to the one before it; `previous` is the key drawn
    // before (null for the first), so that the caller binds only what changed.
    // The sort is stable: of keys equal under the order the first submitted is
    // the one drawn.
    template <typename Draw>
    void SortAndDraw(Draw&& draw)
    {
        const Key order;
        std::stable_sort(m_Keys.begin(), m_Keys.end(), order);
        const Key* previous = nullptr;
        for (const Key& key : m_Keys) {
            if (previous && !order(*previous, key))
                continue; // the same draw again
            draw(key, previous);
            previous = &key;
        }
    }

private:
    std::vector<Key> m_Keys;
};

// Keeps a shared reference to what a queued key points at until the frame
// ends, even if a library lets go of it meanwhile. Submissions come in runs
// of the same object, so a repeat of the last one is not stored again; an
// older repeat is harmless.
template <typename T>
void KeepForFrame(std::vector<std::shared_ptr<T>>& kept, const std::shared_ptr<T>& object)
{
    if (kept.empty() || kept.back() != object)
        kept.push_back(object);
}

} // namespace Engine
