/*
 * Keeps layers and overlays in one vector split at m_InsertIndex, which moves when a layer is
 * added or removed but not for an overlay.
 */
#include "Engine/core/LayerStack.h"

#include <algorithm>

namespace Engine {

LayerStack::~LayerStack()
{
    for (Layer* layer : m_Layers) {
        layer->OnDetach();
        delete layer;
    }
}

void LayerStack::PushLayer(Layer* layer)
{
    // With layers A and B below overlay H the index is 2; pushing C gives A, B, C, H and index 3.
    m_Layers.insert(m_Layers.begin() + m_InsertIndex, layer);
    ++m_InsertIndex;
}

void LayerStack::PushOverlay(Layer* overlay)
{
    m_Layers.push_back(overlay);
}

bool LayerStack::PopLayer(Layer* layer)
{
    auto layersEnd = m_Layers.begin() + m_InsertIndex;
    auto it = std::find(m_Layers.begin(), layersEnd, layer);
    if (it != layersEnd) {
        layer->OnDetach();
        m_Layers.erase(it);
        --m_InsertIndex;
        return true;
    }

    // An overlay lies at or above the index, so erasing it leaves the index as it is.
    it = std::find(layersEnd, m_Layers.end(), layer);
    if (it != m_Layers.end()) {
        layer->OnDetach();
        m_Layers.erase(it);
        return true;
    }
    return false;
}

Layer* LayerStack::GetTopLayer() const
{
    if (m_InsertIndex == 0)
        return nullptr;
    return m_Layers[m_InsertIndex - 1];
}

} // namespace Engine
