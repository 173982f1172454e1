/*
 * Checks the Entity handle, which pairs an id with a registry pointer, and the native scripts
 * attached through it. Handles are copied freely, so the tests compare what live, null and stale
 * ones report and make sure that a stale handle never reaches the entity now in its slot. The last
 * test takes scripts through creation, update and destruction; CountingScript writes each step to
 * a shared log, and the order of the lines is the result.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/scene/Entity.h"
#include "Engine/scene/EntityCreation.h"
#include "Engine/scene/ScriptableEntity.h"
#include "support/LogCapture.h"

using namespace Engine;
using namespace Engine::Component::Core;

TEST(Entity, IdentifierAndTextForms)
{
    Registry registry;
    // A const handle can still add components: constness covers the handle, not the registry it
    // points to.
    const Entity tagged{registry.Create(), &registry};
    tagged.AddComponent<TagComponent>("Camera");
    // Larger than 2147483647, so a signed conversion on the way to the text would show as a
    // negative number.
    tagged.AddComponent<Identifier>(3000000000u);
    const Entity untagged{registry.Create(), &registry};
    untagged.AddComponent<Identifier>(7u);
    const Entity bare{registry.Create(), &registry};
    Entity destroyed{registry.Create(), &registry};
    destroyed.AddComponent<Identifier>(9u);
    // Copied before the destroy. Destroy clears only the handle it is called on, so this copy
    // keeps the registry pointer and the old id, and the two make separate cases below.
    Entity copyOfDestroyed = destroyed;
    destroyed.Destroy();
    // Created after the destroy, so it takes the freed slot. A lookup that ignored the version
    // would find this entity's tag through the stale copy. The tag is present but empty, and the
    // text must still show "Tag:".
    const Entity empty{registry.Create(), &registry};
    empty.AddComponent<TagComponent>("");

    struct Case {
        const char* Name;
        Entity Handle;
        std::uint32_t ID;
        std::string Text;
    };
    const Case cases[] = {
        {"tagged", tagged, 3000000000u, "Entity{Tag:Camera,ID:3000000000}"},
        {"untagged", untagged, 7u, "Entity{ID:7}"},
        {"no identifier", bare, 0u, "Entity{ID:0}"},
        {"empty tag", empty, 0u, "Entity{Tag:,ID:0}"},
        {"null handle", Entity{}, 0u, "Entity{ID:0}"},
        {"null id, real registry", Entity{NullEntity, &registry}, 0u, "Entity{ID:0}"},
        {"after Destroy", destroyed, 0u, "Entity{ID:0}"},
        {"stale copy", copyOfDestroyed, 0u, "Entity{ID:0}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Handle.GetID(), c.ID) << c.Name;
        EXPECT_EQ(c.Handle.ToString(), c.Text) << c.Name;
    }
    EXPECT_EQ(destroyed.GetRegistry(), nullptr);
}

TEST(Entity, ParentsComparisonAndValidity)
{
    Registry registry;
    const Entity parent{registry.Create(), &registry};
    const Entity child{registry.Create(), &registry};
    const Entity orphan{registry.Create(), &registry};
    const Entity nullParent{registry.Create(), &registry};
    // The component stores just an id; GetParent pairs it with the child's own registry, which is
    // why the result can equal the parent handle.
    child.AddComponent<ParentComponent>(parent.GetEntityId());
    nullParent.AddComponent<ParentComponent>();

    EXPECT_EQ(child.GetParent(), parent);
    EXPECT_EQ(orphan.GetParent(), Entity{});
    EXPECT_EQ(nullParent.GetParent(), Entity{});
    EXPECT_EQ(Entity{}.GetParent(), Entity{});
    EXPECT_EQ(Entity{}.GetParent().GetEntityId(), NullEntity);

    Registry other;
    // Equality covers the registry as well: the same id in another registry names a different
    // entity.
    EXPECT_NE(parent, (Entity{parent.GetEntityId(), &other}));
    EXPECT_FALSE(Entity{});
    EXPECT_TRUE(parent);
    EXPECT_TRUE(parent.IsValid());

    // Destroying through a copy leaves orphan with its old id and registry pointer, which makes it
    // the stale handle for the checks below.
    Entity gone = orphan;
    gone.Destroy();
    EXPECT_FALSE(orphan.IsValid());
    EXPECT_FALSE(orphan.HasComponent<TagComponent>());
    EXPECT_EQ(orphan.TryGetComponent<TagComponent>(), nullptr);
    orphan.RemoveComponent<TagComponent>();

    // Destroy on null and stale handles does nothing; neither kills the entity
    // that reuses the slot.
    const Entity reuser{registry.Create(), &registry};
    // Without a shared slot the checks below would prove nothing, so the test stops here if the
    // index was not reused.
    ASSERT_EQ(IndexOf(reuser.GetEntityId()), IndexOf(orphan.GetEntityId()));
    Entity stale = orphan;
    stale.Destroy();
    Entity none;
    none.Destroy();
    EXPECT_TRUE(reuser.IsValid());
    // Parent, child, nullParent and reuser are left.
    EXPECT_EQ(registry.Alive(), 4u);
}

TEST(Entity, ComponentAccessOnNullHandleIsRefusedNotFatal)
{
    TestSupport::LogCapture log;
    Entity none;
    // Even a refused add has to return something that can be written to, because callers use the
    // reference without a check.
    none.AddComponent<TagComponent>("lost").Tag = "still lost";
    none.UpdateComponent<TagComponent>();
    none.RemoveComponent<TagComponent>();
    EXPECT_FALSE(none.HasComponent<TagComponent>());
    EXPECT_GT(log.Count("invalid entity"), 0);
}

TEST(Entity, ReplaceComponentReleasesThroughDestroyThenConstructs)
{
    Registry registry;
    std::vector<std::string> heard;
    registry.OnConstruct<TagComponent>().Connect(
        [&](Registry& r, EntityId e) { heard.push_back("construct " + r.Get<TagComponent>(e).Tag); });
    registry.OnUpdate<TagComponent>().Connect(
        [&](Registry& r, EntityId e) { heard.push_back("update " + r.Get<TagComponent>(e).Tag); });
    registry.OnDestroy<TagComponent>().Connect(
        [&](Registry& r, EntityId e) { heard.push_back("destroy " + r.Get<TagComponent>(e).Tag); });
    const Entity e{registry.Create(), &registry};

    e.ReplaceComponent<TagComponent>("a");
    // The argument is a new string built from the old tag before the call, so releasing the old
    // component cannot spoil it. The destroy listener still reads "a", then "ab" is constructed.
    e.ReplaceComponent<TagComponent>(e.GetComponent<TagComponent>().Tag + "b");
    // AddOrReplaceComponent on an existing component changes it in place, so one update is heard
    // and no destroy.
    e.AddOrReplaceComponent<TagComponent>("c");
    EXPECT_EQ(heard, (std::vector<std::string>{"construct a", "destroy a", "construct ab", "update c"}));
}

namespace {

struct ScriptLog {
    std::vector<std::string> Lines;
};

// Logs each callback under the entity's tag, which OnCreate caches in m_Name. OnCreate also adds
// 20 script components without an instance, so the pool grows while the script is being bound. A
// script named "Doomed" destroys its entity from within its own update.
class CountingScript : public ScriptableEntity {
public:
    CountingScript(Entity entity) : ScriptableEntity(entity) {}

    void OnCreate() override
    {
        m_Name = GetComponent<TagComponent>().Tag;
        Log().Lines.push_back("create " + m_Name);
        // OnCreate may add components; the binding must not rely on references.
        for (int i = 0; i < 20; ++i)
            Entity{m_Entity.GetRegistry()->Create(), m_Entity.GetRegistry()}.AddComponent<NativeScriptComponent>();
    }
    // The script pool is the registry's first here, so by now the entity's
    // other components are gone; only members are left to go by.
    void OnDestroy() override { Log().Lines.push_back("destroy " + m_Name); }
    void OnUpdate(float) override
    {
        Log().Lines.push_back("update " + m_Name);
        if (m_Name == "Doomed") {
            // Destroy clears the handle it is called on, and m_Entity lies inside the object that
            // goes away during the call, so a local copy is used.
            Entity self = m_Entity;
            self.Destroy(); // the last act: this object is gone afterwards
        }
    }

    std::string m_Name;

    static ScriptLog& Log()
    {
        // Shared by the scripts and longer lived than they are, so lines written while a script
        // ends can still be read.
        static ScriptLog log;
        return log;
    }
};

} // namespace

TEST(Entity, ScriptsBindUpdateAndOneDestroysItself)
{
    Registry registry;
    // Connecting also makes the script pool before CreateEntityWithID makes the others. Pools
    // publish a destroy last made first, so scripts hear of it last.
    registry.OnDestroy<NativeScriptComponent>().Connect(&DestroyNativeScript);
    auto& lines = CountingScript::Log().Lines;

    std::vector<Entity> scripted;
    for (const char* name : {"First", "Doomed", "Last"}) {
        Entity e = CreateEntityWithID(registry, name, 0);
        CountingScript* script = e.AddNativeScript<CountingScript>();
        ASSERT_NE(script, nullptr);
        EXPECT_TRUE(e.GetComponent<NativeScriptComponent>().Enabled);
        EXPECT_EQ(e.GetComponent<NativeScriptComponent>().Instance, script);
        scripted.push_back(e);
    }
    // One "create" line per script shows that OnCreate has run by the time AddNativeScript
    // returns.
    EXPECT_EQ(lines.size(), 3u);

    TestSupport::LogCapture log;
    EXPECT_EQ(scripted[0].AddNativeScript<CountingScript>(), nullptr);
    EXPECT_GT(log.Count("already has a script"), 0);

    // The scene's loop: the component is fetched anew for every entity and not
    // touched after the script ran.
    lines.clear();
    registry.ViewOf<NativeScriptComponent>().Each([](EntityId, NativeScriptComponent& component) {
        // The 60 components added by the three OnCreate calls have no instance and must be
        // skipped.
        if (component.Instance && component.Enabled)
            component.Instance->OnUpdate(1.0f / 60.0f);
    });
    // The walk runs backwards through the pool, so the script added last is updated first.
    // Destroying the current entity in mid-walk must not keep First from its turn.
    EXPECT_EQ(lines, (std::vector<std::string>{"update Last", "update Doomed", "destroy Doomed", "update First"}));
    EXPECT_FALSE(scripted[1].IsValid());

    // Removing the component ends the script once; later destruction does not
    // call it again.
    lines.clear();
    // Removal ends First, so the Destroy that follows adds no line; Last is ended by Destroy
    // alone.
    scripted[0].RemoveComponent<NativeScriptComponent>();
    scripted[0].Destroy();
    scripted[2].Destroy();
    EXPECT_EQ(lines, (std::vector<std::string>{"destroy First", "destroy Last"}));
}
