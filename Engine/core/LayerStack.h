#pragma once

#include <cstdint>
#include <vector>

#include "Engine/core/Layer.h"

namespace Engine {

// Layers below the insert index, overlays from it upward; index 0 is the bottom.
// The stack owns what it holds; a popped layer is detached and handed back to
// the caller's keeping.
class LayerStack {
public:
    LayerStack() = default;
    ~LayerStack();

    LayerStack(const LayerStack&) = delete;
    LayerStack& operator=(const LayerStack&) = delete;

    void PushLayer(Layer* layer);
    void PushOverlay(Layer* overlay);

    // Detaches and removes the layer; returns whether it was found. The stack
    // no longer owns a removed layer.
    bool PopLayer(Layer* layer);

    // The topmost layer below the overlays, or null when there is none.
    Layer* GetTopLayer() const;

    uint32_t GetInsertIndex() const { return m_InsertIndex; }
    size_t Size() const { return m_Layers.size(); }
    Layer* operator[](size_t index) const { return m_Layers[index]; }

    std::vector<Layer*>::iterator begin() { return m_Layers.begin(); }
    std::vector<Layer*>::iterator end() { return m_Layers.end(); }
    std::vector<Layer*>::reverse_iterator rbegin() { return m_Layers.rbegin(); }
    std::vector<Layer*>::reverse_iterator rend() { return m_Layers.rend(); }

private:
    std::vector<Layer*> m_Layers;
    uint32_t m_InsertIndex = 0;
};

} // namespace Engine
