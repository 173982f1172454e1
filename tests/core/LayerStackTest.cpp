/*
 * Checks the order and ownership of a layer stack, using named layers that note their detaching
 * and deletion in a shared journal. Layers are inserted at an index that keeps them below the
 * overlays, so popping must move that index for a layer and leave it for an overlay. A popped
 * layer goes back to the caller, who has to delete it.
 */
#include <gtest/gtest.h>

#include "Engine/core/LayerStack.h"
#include "support/TestApplication.h"

using Engine::LayerStack;
using TestSupport::JournalLayer;

namespace {

std::vector<std::string> Names(LayerStack& stack)
{
    std::vector<std::string> names;
    for (Engine::Layer* layer : stack)
        names.push_back(layer->GetName());
    return names;
}

} // namespace

TEST(LayerStack, LayersStayBelowOverlaysAfterAnOverlayIsPopped)
{
    auto journal = std::make_shared<JournalLayer::Journal>();
    auto* world = new JournalLayer("world", journal);
    auto* menu = new JournalLayer("menu", journal);
    auto* hud = new JournalLayer("hud", journal);
    auto* extra = new JournalLayer("extra", journal);
    {
        LayerStack stack;
        stack.PushOverlay(menu);
        stack.PushOverlay(hud);
        stack.PushLayer(world);
        EXPECT_EQ(Names(stack), (std::vector<std::string>{"world", "menu", "hud"}));
        EXPECT_EQ(stack.GetTopLayer(), world);

        EXPECT_TRUE(stack.PopLayer(menu));
        // Only "world" lies below the index, so it stays 1 when the overlay goes. Had it dropped
        // to 0, "extra" would land beneath "world".
        EXPECT_EQ(stack.GetInsertIndex(), 1u);
        stack.PushLayer(extra);
        EXPECT_EQ(Names(stack), (std::vector<std::string>{"world", "extra", "hud"}));
        EXPECT_EQ(stack.GetTopLayer(), extra);

        // With "world" and "extra" pushed the index is 2, and popping a real layer takes it back
        // to 1.
        EXPECT_TRUE(stack.PopLayer(world));
        EXPECT_EQ(stack.GetInsertIndex(), 1u);
        EXPECT_EQ(stack.GetTopLayer(), extra);
        // Popping again, or a layer never pushed, changes nothing.
        EXPECT_FALSE(stack.PopLayer(world));
        EXPECT_EQ(Names(stack), (std::vector<std::string>{"extra", "hud"}));
        // Drops the entries made so far, so the comparison below sees only what the stack's
        // destructor causes.
        journal->clear();
    }
    // The stack detaches and deletes what it still holds, bottom to top; the
    // popped layers are no longer its own.
    EXPECT_EQ(*journal, (std::vector<std::string>{"extra:Detach", "extra:Deleted", "hud:Detach", "hud:Deleted"}));
    delete world;
    delete menu;
}

TEST(LayerStack, TopLayerIsNullWithOnlyOverlays)
{
    auto journal = std::make_shared<JournalLayer::Journal>();
    LayerStack stack;
    EXPECT_EQ(stack.GetTopLayer(), nullptr);
    stack.PushOverlay(new JournalLayer("hud", journal));
    EXPECT_EQ(stack.GetTopLayer(), nullptr);
}
