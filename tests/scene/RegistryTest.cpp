/*
 * Checks the entity registry: packed ids, component pools, signals and views. Tests connect
 * listeners that record what they hear, or walk views and note the indices, then compare the order
 * with a list. Several rules recur: a freed index comes back with a raised version, a destroy is
 * published to the pools last made first, a removed component's place is filled by the last one,
 * and walks run from the end of a pool to its start.
 */
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/scene/Registry.h"
#include "support/LogCapture.h"

using namespace Engine;

namespace {

struct Position {
    int X = 0;
};
struct Velocity {
    int V = 0;
};
struct Camera {
    float Aspect = 1.0f;
};
// Has no data, so it serves as a mere mark for exclusion, and as a type whose pool was never made.
struct Hidden {};
// Holds a string, so a component that is moved or copied wrongly shows up in its text.
struct Name {
    std::string Text;
};

// Records "<label>:<index>" for each signal it hears.
struct Recorder {
    std::vector<std::string> Calls;
    // The returned listener keeps a pointer to this recorder, so the recorder must stay at its
    // address while signals can reach it.
    Signal::Listener Listen(std::string label)
    {
        return [this, label](Registry&, EntityId e) { Calls.push_back(label + ":" + std::to_string(IndexOf(e))); };
    }
};

// Drops the versions: two ids that used the same slot at different times look alike here.
std::vector<std::uint32_t> Indices(const std::vector<EntityId>& ids)
{
    std::vector<std::uint32_t> result;
    for (EntityId id : ids)
        result.push_back(IndexOf(id));
    return result;
}

// Walks the view once with range-for and once with Each, expects both to agree, and returns the
// indices in the order visited.
template <typename ViewT>
std::vector<std::uint32_t> Walk(ViewT view)
{
    std::vector<std::uint32_t> result;
    for (EntityId e : view)
        result.push_back(IndexOf(e));
    // Each has a walk of its own for every choice of walked pool.
    std::vector<std::uint32_t> each;
    view.Each([&](EntityId e) { each.push_back(IndexOf(e)); });
    EXPECT_EQ(each, result);
    return result;
}

} // namespace

TEST(Registry, IdPacking)
{
    struct Case {
        std::uint32_t Index, Version, Integral;
    };
    // The index takes the low 20 bits and the version the high 12: index 0x12345 with version
    // 0xABC packs to 0xABC12345. The largest usable index is 0xFFFFE, since 0xFFFFF is kept for
    // null.
    const Case cases[] = {
        {0, 0, 0x00000000u},
        {1, 0, 0x00000001u},
        {0, 1, 0x00100000u},
        {0xFFFFE, 0xFFF, 0xFFFFFFFEu},
        {0x12345, 0xABC, 0xABC12345u},
    };
    for (const Case& c : cases) {
        const EntityId id = MakeEntityId(c.Index, c.Version);
        EXPECT_EQ(ToIntegral(id), c.Integral);
        EXPECT_EQ(IndexOf(id), c.Index);
        EXPECT_EQ(VersionOf(id), c.Version);
        EXPECT_FALSE(IsNull(id));
    }
    EXPECT_EQ(ToIntegral(NullEntity), 0xFFFFFu);
    // The index alone decides whether an id is null; version 7 makes no difference.
    EXPECT_TRUE(IsNull(MakeEntityId(0xFFFFF, 7)));
}

TEST(Registry, CreateReusesLastFreedIndexWithRaisedVersion)
{
    Registry registry;
    const EntityId a = registry.Create();
    const EntityId b = registry.Create();
    const EntityId c = registry.Create();
    EXPECT_EQ(Indices({a, b, c}), (std::vector<std::uint32_t>{0, 1, 2}));

    // Freed indices come back last freed first, so after a and then c are destroyed, index 2 is
    // handed out before index 0. With none left to reuse, the third Create opens index 3 at
    // version 0.
    registry.Destroy(a);
    registry.Destroy(c);
    const EntityId reusedC = registry.Create();
    const EntityId reusedA = registry.Create();
    const EntityId fresh = registry.Create();
    EXPECT_EQ(reusedC, MakeEntityId(2, 1));
    EXPECT_EQ(reusedA, MakeEntityId(0, 1));
    EXPECT_EQ(fresh, MakeEntityId(3, 0));
    EXPECT_FALSE(registry.Valid(a));
    EXPECT_TRUE(registry.Valid(b));
    // The four are b, the two reused slots and the fresh one.
    EXPECT_EQ(registry.Alive(), 4u);

    // Entities are listed from the highest index down, freed ones left out.
    registry.Destroy(b);
    EXPECT_EQ(Indices(registry.Entities()), (std::vector<std::uint32_t>{3, 2, 0}));
}

TEST(Registry, VersionWrapsFrom0xFFFTo0)
{
    Registry registry;
    EntityId e = registry.Create();
    const EntityId first = e;
    // Each round raises the version of slot 0 by one, so 4095 rounds lead from 0 to 0xFFF. The
    // next destroy passes the 12-bit limit and starts again at 0.
    for (int i = 0; i < 0xFFF; ++i) {
        registry.Destroy(e);
        e = registry.Create();
    }
    EXPECT_EQ(e, MakeEntityId(0, 0xFFF));
    registry.Destroy(e);
    const EntityId wrapped = registry.Create();
    EXPECT_EQ(wrapped, MakeEntityId(0, 0));
    EXPECT_FALSE(registry.Valid(e));
    // After a full wrap the very first id names the slot again, as in any
    // 12-bit versioned registry.
    EXPECT_TRUE(registry.Valid(first));
}

TEST(Registry, DestroyPublishesPoolsLastMadeFirstWhileComponentReadable)
{
    Registry registry;
    Recorder recorder;
    std::vector<int> seenValues;
    // Pools are made in the order Position, Velocity, Name by connecting.
    registry.OnDestroy<Position>().Connect([&](Registry& r, EntityId e) {
        recorder.Calls.push_back("Position");
        seenValues.push_back(r.Get<Position>(e).X);
    });
    registry.OnDestroy<Velocity>().Connect([&](Registry& r, EntityId e) {
        recorder.Calls.push_back("Velocity");
        seenValues.push_back(r.Get<Velocity>(e).V);
    });
    registry.OnDestroy<Name>().Connect(recorder.Listen("Name"));

    const EntityId e = registry.Create();
    // Components are added in an order other than that of the pools. The expected calls can thus
    // only come from the pools' order reversed, not from the order of adding.
    registry.Emplace<Name>(e, "n");
    registry.Emplace<Position>(e, 7);
    registry.Emplace<Velocity>(e, 9);
    registry.Destroy(e);

    EXPECT_EQ(recorder.Calls, (std::vector<std::string>{"Name:0", "Velocity", "Position"}));
    // Each listener could still read its value: 9 from Velocity, then 7 from Position.
    EXPECT_EQ(seenValues, (std::vector<int>{9, 7}));
    EXPECT_FALSE(registry.Valid(e));
    EXPECT_TRUE(registry.Pool<Position>().Empty());
}

TEST(Registry, SignalsRunInConnectionOrderAndEmplaceReturnsFreshReference)
{
    Registry registry;
    Recorder recorder;
    registry.OnConstruct<Position>().Connect(recorder.Listen("first"));
    // A construct listener that grows this very pool and another one.
    registry.OnConstruct<Position>().Connect([&](Registry& r, EntityId e) {
        recorder.Calls.push_back("second:" + std::to_string(IndexOf(e)));
        // Each nested Emplace runs this listener again, so the calls nest until the pool holds 40
        // and then unwind. Without the limit the recursion would not end.
        if (r.Pool<Position>().Size() < 40) {
            const EntityId other = r.Create();
            r.Emplace<Velocity>(other, 1);
            r.Emplace<Position>(other, -1);
        }
        // Looked up only after the nested adds, so no reference is held while the pool grows.
        r.Get<Position>(e).X += 100;
    });

    const EntityId e = registry.Create();
    Position& p = registry.Emplace<Position>(e, 5);
    // The 5 passed in plus 100 from the one listener call for this entity. The caller sees the
    // listener's change because the reference is to the component in the pool.
    EXPECT_EQ(p.X, 105);
    EXPECT_EQ(&p, &registry.Get<Position>(e));
    EXPECT_EQ(registry.Pool<Position>().Size(), 40u);
    ASSERT_GE(recorder.Calls.size(), 2u);
    EXPECT_EQ(recorder.Calls[0], "first:0");
    EXPECT_EQ(recorder.Calls[1], "second:0");
}

TEST(Registry, EmplaceCopiesAnElementOfTheSamePoolWhileItGrows)
{
    Registry registry;
    const EntityId source = registry.Create();
    // A hundred characters do not fit the usual small-string storage, so the text lives on the
    // heap and a copy from a released source would be likely to show.
    registry.Emplace<Name>(source, std::string(100, 'x'));
    for (int i = 0; i < 100; ++i) {
        const EntityId copy = registry.Create();
        // The argument refers to an element of the pool being grown, so it has to stay readable
        // until the copy is made.
        registry.Emplace<Name>(copy, registry.Get<Name>(source));
        ASSERT_EQ(registry.Get<Name>(copy).Text, std::string(100, 'x'));
    }
}

TEST(Registry, AddingTwiceIsRefusedAndRemovingAbsentDoesNothing)
{
    Registry registry;
    Recorder recorder;
    registry.OnConstruct<Position>().Connect(recorder.Listen("construct"));
    registry.OnDestroy<Position>().Connect(recorder.Listen("destroy"));
    const EntityId e = registry.Create();
    registry.Emplace<Position>(e, 1);

    TestSupport::LogCapture log;
    // The refused add returns the component already there, so X is still 1 and not 2, and no
    // second construct is published.
    Position& again = registry.Emplace<Position>(e, 2);
    EXPECT_EQ(again.X, 1);
    EXPECT_GT(log.Count("already has"), 0);

    registry.Remove<Velocity>(e); // no pool yet
    registry.Remove<Position>(e);
    // The second removal finds nothing and must stay silent, which leaves one destroy in the
    // record.
    registry.Remove<Position>(e);
    EXPECT_EQ(recorder.Calls, (std::vector<std::string>{"construct:0", "destroy:0"}));
}

TEST(Registry, StaleNullAndOutOfRangeIdsAreSafe)
{
    Registry registry;
    Recorder recorder;
    registry.OnDestroy<Position>().Connect(recorder.Listen("destroy"));
    const EntityId old = registry.Create();
    registry.Emplace<Position>(old, 1);
    registry.Destroy(old);
    const EntityId reused = registry.Create(); // same index, next version
    registry.Emplace<Position>(reused, 2);
    // Destroying old was rightly heard; from here on, any entry would come from a bad id.
    recorder.Calls.clear();

    // In turn: an earlier version of a live slot, the null id, an index never created, and a
    // version that slot 0 has not reached.
    const EntityId ids[] = {old, NullEntity, MakeEntityId(5000, 0), MakeEntityId(0, 9)};
    for (EntityId id : ids) {
        SCOPED_TRACE(ToIntegral(id));
        EXPECT_FALSE(registry.Valid(id));
        EXPECT_FALSE(registry.Has<Position>(id));
        EXPECT_FALSE(registry.Has<Velocity>(id));
        EXPECT_EQ(registry.TryGet<Position>(id), nullptr);
        registry.Remove<Position>(id);
        registry.Update<Position>(id);
        registry.Destroy(id);
        // A new capture for each id, so a message caused by one cannot satisfy the check for the
        // next.
        TestSupport::LogCapture log;
        registry.Emplace<Velocity>(id, 3);
        EXPECT_GT(log.Count("invalid entity"), 0);
        // The refused add may make the pool but must put nothing in it.
        EXPECT_TRUE(registry.Pool<Velocity>().Empty());
    }
    EXPECT_TRUE(recorder.Calls.empty());
    // The entity that shares its index with two of the bad ids keeps its component untouched.
    EXPECT_EQ(registry.Get<Position>(reused).X, 2);
    EXPECT_EQ(registry.Alive(), 1u);
}

// The same in every build type: an error naming the type and the entity, and
// a component that belongs to the entity asked about (or to nobody when the
// entity is dead), never one that two registries or two entities share.
TEST(Registry, GetOfAbsentComponentLogsAndGivesTheEntityItsOwn)
{
    Registry registry;
    Recorder recorder;
    registry.OnConstruct<Position>().Connect(recorder.Listen("construct"));
    // Takes index 0, so the entity asked about gets index 1 and the message has to name 0x1. It
    // also puts one Velocity in the pool, the one counted at the end.
    registry.Emplace<Velocity>(registry.Create()); // index 0: not the one asked about
    const EntityId live = registry.Create();
    {
        TestSupport::LogCapture log;
        // For a live entity the missing component is really added, with default values. It is
        // heard as a construct, and the 42 written below is still there at the next Get.
        Position& position = registry.Get<Position>(live);
        EXPECT_EQ(position.X, 0);
        position.X = 42;
        const std::vector<std::string> errors = log.Errors();
        ASSERT_EQ(errors.size(), 1u) << log.Text();
        EXPECT_NE(errors[0].find("entity 0x1 has no"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("Position"), std::string::npos) << errors[0];
    }
    EXPECT_TRUE(registry.Has<Position>(live));
    EXPECT_EQ(registry.Get<Position>(live).X, 42);
    EXPECT_EQ(recorder.Calls, (std::vector<std::string>{"construct:1"}));

    const EntityId dead = registry.Create();
    registry.Destroy(dead);
    Registry other;
    const EntityId otherDead = other.Create();
    other.Destroy(otherDead);
    TestSupport::LogCapture log;
    Velocity& stray = registry.Get<Velocity>(dead);
    // This value must not turn up anywhere else: not in the other registry's stray, nor in the
    // next one this registry gives out.
    stray.V = 7;
    Velocity& otherStray = other.Get<Velocity>(otherDead);
    EXPECT_NE(&stray, &otherStray);
    EXPECT_EQ(otherStray.V, 0);
    EXPECT_EQ(registry.Get<Velocity>(dead).V, 0) << "fresh at every request";
    // Three requests on dead entities, two here and one in the other registry, log one error each.
    EXPECT_EQ(log.Errors().size(), 3u) << log.Text();
    EXPECT_EQ(log.Count("Velocity"), 3);
    EXPECT_FALSE(registry.Valid(dead));
    // The one left belongs to index 0; the strays never entered a pool.
    EXPECT_EQ(registry.Pool<Velocity>().Size(), 1u);
    EXPECT_TRUE(other.Pool<Velocity>().Empty());
}

TEST(Registry, FirstOfAViewFollowsSwapAndPop)
{
    Registry registry;
    const EntityId a = registry.Create();
    const EntityId b = registry.Create();
    const EntityId c = registry.Create();
    for (EntityId e : {a, b, c})
        registry.Emplace<Camera>(e);
    // A view starts at the end of its pool, so the front is the component added last.
    EXPECT_EQ(registry.ViewOf<Camera>().Front(), c);
    EXPECT_EQ(Walk(registry.ViewOf<Camera>()), (std::vector<std::uint32_t>{2, 1, 0}));

    registry.Remove<Camera>(a); // c moves into a's place
    EXPECT_EQ(registry.ViewOf<Camera>().Front(), b);
    // The pool held a, b, c; with c moved into the first place it holds c, b, which reads b, c
    // from the end.
    EXPECT_EQ(Walk(registry.ViewOf<Camera>()), (std::vector<std::uint32_t>{1, 2}));

    registry.Remove<Camera>(b);
    registry.Remove<Camera>(c);
    EXPECT_EQ(registry.ViewOf<Camera>().Front(), NullEntity);
    EXPECT_TRUE(registry.ViewOf<Hidden>().Empty()); // no pool at all
}

TEST(Registry, MultiTypeViewsWalkTheSmallestPoolAndExclude)
{
    Registry registry;
    std::vector<EntityId> e;
    for (int i = 0; i < 5; ++i)
        e.push_back(registry.Create());
    // Position on 0..4, Velocity on 3, 1, 4 (in that order), Hidden on 4.
    for (int i = 0; i < 5; ++i)
        registry.Emplace<Position>(e[i], i);
    // The pool holds 3, 1, 4 in this order, so walking it backwards gives 4, 1, 3, an order that
    // the Position pool could not produce.
    for (int i : {3, 1, 4})
        registry.Emplace<Velocity>(e[i], i * 10);
    registry.Emplace<Hidden>(e[4]);

    struct Case {
        const char* Name;
        std::vector<std::uint32_t> Got, Expected;
    };
    const Case cases[] = {
        {"walks the smaller Velocity pool backwards", Walk(registry.ViewOf<Position, Velocity>()), {4, 1, 3}},
        {"order does not depend on listing", Walk(registry.ViewOf<Velocity, Position>()), {4, 1, 3}},
        {"excluded type left out", Walk(registry.ViewOf<Position, Velocity>(Exclude<Hidden>)), {1, 3}},
        {"single type walks its pool backwards", Walk(registry.ViewOf<Position>(Exclude<Hidden>)), {3, 2, 1, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Got, c.Expected) << c.Name;

    // On a tie the first listed pool is walked.
    Registry tie;
    const EntityId x = tie.Create();
    const EntityId y = tie.Create();
    tie.Emplace<Position>(x);
    tie.Emplace<Position>(y);
    tie.Emplace<Velocity>(y);
    tie.Emplace<Velocity>(x);
    EXPECT_EQ(Walk(tie.ViewOf<Position, Velocity>()), (std::vector<std::uint32_t>{1, 0}));
    EXPECT_EQ(Walk(tie.ViewOf<Velocity, Position>()), (std::vector<std::uint32_t>{0, 1}));

    int sum = 0;
    registry.ViewOf<Position, Velocity>().Each([&](EntityId, Position& p, Velocity& v) { sum += p.X + v.V; });
    // Only entities 1, 3 and 4 have both types; each adds its index and ten times its index.
    EXPECT_EQ(sum, (1 + 10) + (3 + 30) + (4 + 40));
}

TEST(Registry, IterationSurvivesDestroyingAndAppending)
{
    // Each case runs one walk over cameras 0..4 (visited 4, 3, 2, 1, 0) with a
    // body that acts when it reaches entity 3.
    struct Case {
        const char* Name;
        std::function<void(Registry&, std::vector<EntityId>&)> AtThree;
        std::vector<std::uint32_t> Visited;
        std::size_t CamerasAfter;
    };
    // When entity 1 is destroyed, a plain move of the last component into its place would bring
    // entity 4 up a second time, yet it must be visited once. Appended components lie beyond the
    // walk's start and are left out, so the pool ends at 5 + 50 = 55. A slot freed and reused in
    // mid-walk counts as appended too, which is why index 2 is missing from the last list.
    const Case cases[] = {
        {"destroy the current", [](Registry& r, std::vector<EntityId>& e) { r.Destroy(e[3]); },
         {4, 3, 2, 1, 0}, 4},
        {"destroy an unvisited one", [](Registry& r, std::vector<EntityId>& e) { r.Destroy(e[1]); },
         {4, 3, 2, 0}, 4},
        {"destroy a visited one", [](Registry& r, std::vector<EntityId>& e) { r.Destroy(e[4]); },
         {4, 3, 2, 1, 0}, 4},
        {"append to the walked pool",
         [](Registry& r, std::vector<EntityId>&) {
             for (int i = 0; i < 50; ++i)
                 r.Emplace<Camera>(r.Create());
         },
         {4, 3, 2, 1, 0}, 55},
        {"destroy an unvisited one and reuse its slot",
         [](Registry& r, std::vector<EntityId>& e) {
             r.Destroy(e[2]);
             r.Emplace<Camera>(r.Create());
         },
         {4, 3, 1, 0}, 5},
    };
    for (const Case& c : cases) {
        // Both forms are tried because Each has a walk of its own, apart from the iterators.
        for (const bool rangeFor : {false, true}) {
            SCOPED_TRACE(rangeFor ? "range-for" : "Each");
            Registry registry;
            std::vector<EntityId> e;
            for (int i = 0; i < 5; ++i) {
                e.push_back(registry.Create());
                // The value equals the entity's index, so visit can tell whether it was given the
                // component that belongs to the id.
                registry.Emplace<Camera>(e.back(), static_cast<float>(i));
            }
            std::vector<std::uint32_t> visited;
            auto visit = [&](EntityId id, Camera& camera) {
                visited.push_back(IndexOf(id));
                EXPECT_EQ(camera.Aspect, static_cast<float>(IndexOf(id))) << c.Name;
                // Compares the whole id and not just the index, so a new entity in the same slot
                // would not set the action off again.
                if (id == e[3])
                    c.AtThree(registry, e);
            };
            if (rangeFor) {
                for (EntityId id : registry.ViewOf<Camera>())
                    visit(id, registry.Get<Camera>(id));
            } else {
                registry.ViewOf<Camera>().Each(visit);
            }
            EXPECT_EQ(visited, c.Visited) << c.Name;
            EXPECT_EQ(registry.Pool<Camera>().Size(), c.CamerasAfter) << c.Name;
        }
    }

    // Walks within walks of one pool, each destroying an entity the other has
    // still to visit.
    Registry registry;
    std::vector<EntityId> e;
    // emplace_back returns a reference to the stored id, which is passed straight on to Emplace.
    for (int i = 0; i < 6; ++i)
        registry.Emplace<Camera>(e.emplace_back(registry.Create()));
    std::vector<std::uint32_t> outer, inner;
    registry.ViewOf<Camera>().Each([&](EntityId id) {
        outer.push_back(IndexOf(id));
        if (id != e[5])
            return;
        // Started while the outer walk stands at 5. It removes 1, which neither walk has reached,
        // so both must skip it.
        registry.ViewOf<Camera>().Each([&](EntityId innerId) {
            inner.push_back(IndexOf(innerId));
            if (innerId == e[4])
                registry.Destroy(e[1]);
        });
        // Runs after the inner walk has ended, so the inner list still has 3 and only the outer
        // one lacks it.
        registry.Destroy(e[3]);
    });
    EXPECT_EQ(inner, (std::vector<std::uint32_t>{5, 4, 3, 2, 0}));
    EXPECT_EQ(outer, (std::vector<std::uint32_t>{5, 4, 2, 0}));
}

TEST(Registry, ComponentsStayInPlaceWhileOthersAreAdded)
{
    Registry registry;
    const EntityId first = registry.Create();
    // Held across 5000 further adds. Growing the pool must not move existing components, or this
    // reference would dangle.
    Name& name = registry.Emplace<Name>(first, "first");
    std::vector<EntityId> more;
    for (int i = 0; i < 5000; ++i) {
        more.push_back(registry.Create());
        registry.Emplace<Name>(more.back(), std::to_string(i));
    }
    EXPECT_EQ(&name, &registry.Get<Name>(first));
    EXPECT_EQ(name.Text, "first");
    // Removing one moves the last into its place, by value.
    registry.Destroy(first);
    EXPECT_EQ(registry.Get<Name>(more.back()).Text, "4999");
    // The last component now sits in the first place, so the end of the pool is the one added
    // before it, more[4998].
    EXPECT_EQ(registry.ViewOf<Name>().Front(), more[4998]);
    EXPECT_EQ(registry.Pool<Name>().Size(), 5000u);
}

TEST(Registry, ReplaceAndUpdatePublishUpdateWithTheNewValue)
{
    Registry registry;
    std::vector<std::tuple<std::string, int>> heard;
    registry.OnConstruct<Position>().Connect(
        [&](Registry& r, EntityId e) { heard.emplace_back("construct", r.Get<Position>(e).X); });
    // The listener reads the value back through the registry, so the record shows that the new
    // value is stored before the signal goes out.
    registry.OnUpdate<Position>().Connect(
        [&](Registry& r, EntityId e) { heard.emplace_back("update", r.Get<Position>(e).X); });

    const EntityId e = registry.Create();
    // With no component yet this counts as a construct; the same call on the next line finds one
    // and publishes an update instead.
    registry.EmplaceOrReplace<Position>(e, 1);
    registry.EmplaceOrReplace<Position>(e, 2);
    registry.Get<Position>(e).X = 3; // in place: nothing published
    registry.Update<Position>(e);
    EXPECT_EQ(heard, (std::vector<std::tuple<std::string, int>>{{"construct", 1}, {"update", 2}, {"update", 3}}));
}

TEST(Registry, ListenersBelongToOneRegistry)
{
    Registry withListeners;
    Registry plain;
    Recorder recorder;
    withListeners.OnConstruct<Position>().Connect(recorder.Listen("construct"));
    withListeners.OnDestroy<Position>().Connect(recorder.Listen("destroy"));

    // The other registry goes through construct, update and destroy of the same type, and none of
    // it may reach listeners connected elsewhere.
    const EntityId e = plain.Create();
    plain.Emplace<Position>(e, 4);
    plain.EmplaceOrReplace<Position>(e, 5);
    plain.Destroy(e);
    EXPECT_TRUE(recorder.Calls.empty());

    // Connect returns a key that Disconnect takes on the same signal. The add that follows must
    // then go unheard.
    const Signal::Connection key = withListeners.OnConstruct<Velocity>().Connect(recorder.Listen("velocity"));
    withListeners.OnConstruct<Velocity>().Disconnect(key);
    withListeners.Emplace<Velocity>(withListeners.Create());
    EXPECT_TRUE(recorder.Calls.empty());
}

TEST(Registry, DestroyListenerThatDestroysOrReAddsIsSafe)
{
    Registry registry;
    // Asks for a destroy that is already under way; the nested call must not free the slot a
    // second time.
    registry.OnDestroy<Position>().Connect([](Registry& r, EntityId e) { r.Destroy(e); });
    // Adds a component while the entity is dying. For a, this makes the Name pool in the middle of
    // the destroy. For b, that pool exists and, being the last made, has already had its turn.
    // Either way nothing may be left behind.
    registry.OnDestroy<Velocity>().Connect([](Registry& r, EntityId e) {
        if (!r.Has<Name>(e))
            r.Emplace<Name>(e, "late");
    });
    const EntityId a = registry.Create();
    registry.Emplace<Position>(a);
    registry.Emplace<Velocity>(a);
    registry.Destroy(a);
    const EntityId b = registry.Create();
    registry.Emplace<Velocity>(b);
    registry.Destroy(b);
    EXPECT_EQ(registry.Alive(), 0u);
    EXPECT_TRUE(registry.Pool<Name>().Empty());
    // Slot 0 was used by a at version 0 and by b at version 1. A slot freed twice would show here
    // as a higher version.
    EXPECT_EQ(registry.Create(), MakeEntityId(0, 2)); // each destroy raised the version once
}

TEST(Registry, ListenersThatTakeTheEntityAwayLeaveTheRegistrySound)
{
    // A construct or update listener that takes the component away again: the
    // caller gets a usable object, not the pool's memory at a stale position.
    {
        Registry registry;
        registry.OnConstruct<Position>().Connect([](Registry& r, EntityId e) { r.Destroy(e); });
        registry.OnUpdate<Velocity>().Connect([](Registry& r, EntityId e) { r.Remove<Velocity>(e); });
        const EntityId e = registry.Create();
        registry.Emplace<Velocity>(e, 1);
        TestSupport::LogCapture log;
        // The component exists, so this publishes an update, and the listener removes it before
        // the call returns. The write to V must still land in a valid object.
        registry.EmplaceOrReplace<Velocity>(e, 2).V = 3;
        EXPECT_FALSE(registry.Has<Velocity>(e));
        // Here the construct listener destroys the whole entity, so the returned object belongs to
        // no pool by the time X is set.
        registry.Emplace<Position>(e, 5).X = 6;
        EXPECT_FALSE(registry.Valid(e));
        EXPECT_TRUE(registry.Pool<Position>().Empty());
    }
    // A destroy listener that destroys its entity (again, or during a Remove)
    // and makes a new one with the same component: the new one must not take
    // the dying entity's slot while that entity still sits in the pool.
    for (const bool byRemove : {false, true}) {
        SCOPED_TRACE(byRemove ? "during Remove" : "during Destroy");
        Registry registry;
        bool spawned = false;
        EntityId spawn = NullEntity;
        registry.OnDestroy<Position>().Connect([&](Registry& r, EntityId e) {
            // Acts once only. Without this guard each later destroy, such as that of spawn at the
            // end, would make yet another entity.
            if (spawned)
                return;
            spawned = true;
            r.Destroy(e);
            spawn = r.Create();
            r.Emplace<Position>(spawn, 9);
        });
        const EntityId e = registry.Create();
        registry.Emplace<Position>(e, 1);
        if (byRemove)
            registry.Remove<Position>(e);
        else
            registry.Destroy(e);
        EXPECT_FALSE(registry.Valid(e));
        EXPECT_TRUE(registry.Valid(spawn));
        EXPECT_EQ(registry.Alive(), 1u);
        // The index is taken from spawn and not written out, so the test does not fix which slot
        // it gets. The pool must hold spawn alone: the dying entity's entry is the one to go, even
        // though spawn was added after it.
        EXPECT_EQ(Indices(registry.Pool<Position>().Entities()), (std::vector<std::uint32_t>{IndexOf(spawn)}));
        EXPECT_EQ(registry.Get<Position>(spawn).X, 9);
        // An ordinary destroy must still work afterwards and leave the pool empty.
        registry.Destroy(spawn);
        EXPECT_TRUE(registry.Pool<Position>().Empty());
    }
}
