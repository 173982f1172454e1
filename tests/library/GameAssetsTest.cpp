// The library entries the game asks for by name, as the application reads
// them from assets/: each is there (not the default stand-in) and is fit for
// what the game does with it.
#include <algorithm>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "Engine/library/MaterialLibrary.h"
#include "Engine/library/MeshLibrary.h"
#include "Engine/library/SoundLibrary.h"
#include "Engine/library/Texture2DLibrary.h"
#include "Engine/physics/PsCookedMesh.h"
#include "Engine/physics/PsMesh.h"
#include "Engine/renderer/Material.h"
#include "Engine/renderer/Mesh.h"
#include "support/TestApplication.h"

namespace {

// The corners start inside out, Low at 1e9 and High at -1e9, so the first point folded in replaces
// both. Without a point Size() stays at -2e9 on each axis, which the lower limits in the tests
// reject.
struct Bounds {
    glm::vec3 Low{1e9f};
    glm::vec3 High{-1e9f};
    glm::vec3 Size() const { return High - Low; }
    glm::vec3 Centre() const { return (High + Low) * 0.5f; }
};

Bounds BoundsOf(const Engine::Mesh& mesh)
{
    Bounds bounds;
    for (const glm::vec3& p : mesh.GetPositions()) {
        bounds.Low = glm::min(bounds.Low, p);
        bounds.High = glm::max(bounds.High, p);
    }
    return bounds;
}

// Counts a face of n vertices as the n - 2 triangles of a fan: a quad gives 2, a pentagon 3. The
// sum holds for faces of three vertices or more.
size_t Triangles(const Engine::Mesh& mesh)
{
    size_t count = 0;
    for (const auto& shape : mesh.GetShapes())
        for (const auto& face : shape)
            count += face.VertexCount - 2;
    return count;
}

// The Rec. 709 weights for linear colour add up to 1, so a grey of 0.5 gives 0.5. Nothing is
// clamped, so colours brighter than 1 keep their full value.
float Luminance(const glm::vec3& c)
{
    return glm::dot(c, glm::vec3(0.2126f, 0.7152f, 0.0722f));
}

class GameAssetsTest : public ::testing::Test {
protected:
    // Searches the map itself, so only an entry stored under that very name counts. gtest's ASSERT
    // macros need a function returning void, so a missing name is recorded with EXPECT and
    // returned as null; the caller asserts on the pointer before using it.
    static std::shared_ptr<Engine::Mesh> MeshNamed(const std::string& name)
    {
        const auto found = MeshLibrary::s_Meshes.find(name);
        EXPECT_NE(found, MeshLibrary::s_Meshes.end()) << name;
        return found == MeshLibrary::s_Meshes.end() ? nullptr : found->second;
    }
    static std::shared_ptr<Engine::Material> MaterialNamed(const std::string& name)
    {
        const auto found = MaterialLibrary::s_Materials.find(name);
        EXPECT_NE(found, MaterialLibrary::s_Materials.end()) << name;
        return found == MaterialLibrary::s_Materials.end() ? nullptr : found->second;
    }

    // gtest makes a new fixture object for each test, so the application is built before the test
    // body and destroyed after it. The static lookups read the library maps while it lives.
    TestSupport::TestApplication m_App;
};

} // namespace

TEST_F(GameAssetsTest, BothBallSpheresHaveRadiusOneInDifferentTessellations)
{
    // A full ball is scaled to 0.1 and its trigger sized from that scale, so
    // the meshes must be unit spheres.
    const auto ico = MeshNamed("Sphere");
    const auto uv = MeshNamed("Sphere UV");
    ASSERT_TRUE(ico && uv);
    for (const auto& sphere : {ico, uv}) {
        SCOPED_TRACE(sphere->GetName());
        ASSERT_TRUE(sphere->GetGlMesh());
        // The start values lie on either side of the wanted radius of 1, so a mesh without
        // positions keeps 2 and 0 and fails both checks.
        float nearest = 2.0f, farthest = 0.0f;
        for (const glm::vec3& p : sphere->GetPositions()) {
            nearest = std::min(nearest, glm::length(p));
            farthest = std::max(farthest, glm::length(p));
        }
        EXPECT_NEAR(nearest, 1.0f, 1e-4f);
        EXPECT_NEAR(farthest, 1.0f, 1e-4f);
        EXPECT_GE(Triangles(*sphere), 300u) << "round enough to read as a ball up close";
        for (const glm::vec3& n : sphere->GetNormals())
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-3f);
    }
    // With equal radii, the differing count is what shows that the two names lead to different
    // meshes.
    EXPECT_NE(Triangles(*ico), Triangles(*uv));
}

TEST_F(GameAssetsTest, TheStoneCooksIntoAConvexHullAndTheCreaturesAndPickUpsHaveTheirSizes)
{
    const auto rock = MeshNamed("Rock_1");
    ASSERT_TRUE(rock && rock->GetPsMesh());
    // The whole position list is held to the hull's limit, not just the corners the hull would
    // keep.
    EXPECT_LE(rock->GetPositions().size(), Engine::Physics::PsConvexMesh::MaxVertices);
    EXPECT_TRUE(rock->GetPsMesh()->GetConvexMesh()) << "a thrown stone needs its convex body";
    EXPECT_NEAR(BoundsOf(*rock).Size().x, 2.0f, 0.5f);

    const auto monster = MeshNamed("Monster");
    ASSERT_TRUE(monster);
    // The facing check below weighs the reach on both sides of the origin: with Low.z at -0.3,
    // High.z must pass 0.5, so a body symmetric about z = 0 fails.
    const Bounds body = BoundsOf(*monster);
    EXPECT_NEAR(body.Size().y, 2.0f, 0.25f);
    EXPECT_LE(Triangles(*monster), 800u);
    EXPECT_LE(body.Size().x, 1.6f);
    // It faces +Z: the arms reach out in front of it.
    EXPECT_GT(body.High.z, -body.Low.z + 0.2f);
    EXPECT_TRUE(monster->GetPsMesh()->GetTriangleMesh()) << "monsters move as kinematic triangle meshes";

    for (const char* name : {"HealthItem", "ManaItem"}) {
        SCOPED_TRACE(name);
        const auto item = MeshNamed(name);
        ASSERT_TRUE(item);
        const Bounds bounds = BoundsOf(*item);
        // The shortest side is held to the lower limit and the longest to the upper one, so all
        // three sides lie between 0.15 and 0.6.
        EXPECT_GE(std::min({bounds.Size().x, bounds.Size().y, bounds.Size().z}), 0.15f) << "visible";
        EXPECT_LE(std::max({bounds.Size().x, bounds.Size().y, bounds.Size().z}), 0.6f) << "small";
        // Centre() is measured from the mesh's own origin: bounds from -0.1 to 0.5 on one axis put
        // it 0.2 away, which fails.
        EXPECT_LT(glm::length(bounds.Centre()), 0.1f) << "centred where the pick-up distance is measured";
    }
}

TEST_F(GameAssetsTest, BallMaterialsGlowAndTheirReadyFormsGlowBrighter)
{
    for (const char* name : {"MagicBall_Light", "MagicBall_Heal", "MagicBall_Fire", "MagicBall_Lightning",
                             "MagicBall_Fire_ready", "MagicBall_Lightning_ready"}) {
        const auto material = MaterialNamed(name);
        ASSERT_TRUE(material);
        EXPECT_EQ(material->ShaderName, "EmissiveShader") << name;
    }
    // The loop above has asserted all four names used here, so the pointers are used without a
    // check.
    for (const char* plain : {"MagicBall_Fire", "MagicBall_Lightning"}) {
        SCOPED_TRACE(plain);
        const glm::vec3 before = MaterialNamed(plain)->GetDiffuse();
        const glm::vec3 ready = MaterialNamed(std::string(plain) + "_ready")->GetDiffuse();
        // A plain luminance of 0.6 asks for 1.2 here. Below 0.5 the next check, above 1, is the
        // stricter one.
        EXPECT_GE(Luminance(ready), 2.0f * Luminance(before));
        EXPECT_GT(Luminance(ready), 1.0f) << "bright enough for the bloom";
        // Luminance alone would let a colour shift through: from (1, 0.2, 0) to (0.5, 1.5, 0) it
        // rises from about 0.36 to 1.18, yet red has fallen.
        for (int c = 0; c < 3; ++c)
            EXPECT_GE(ready[c], before[c]) << "the same hue, only brighter";
    }

    for (const char* name : {"RockMaterial", "MonsterMaterial", "ItemMaterial"}) {
        SCOPED_TRACE(name);
        const auto material = MaterialNamed(name);
        ASSERT_TRUE(material);
        EXPECT_EQ(material->ShaderName, "LitShader");
        // Fatal, because at(0) in the next check throws when the slot is empty.
        ASSERT_TRUE(material->Textures.count(0));
        EXPECT_TRUE(Texture2DLibrary::s_Textures.count(material->Textures.at(0))) << material->Textures.at(0);
        EXPECT_EQ(material->Textures.count(1) ? material->Textures.at(1) : "", "ShadowMap");
    }
}

TEST_F(GameAssetsTest, EverySoundTheGameNamesIsInTheSoundLibrary)
{
    for (const char* name : {"CollectItem", "FireballCast", "FireballShoot", "Impact", "LightningCast", "LightningShoot",
                             "Thunder", "LightCast", "Healing", "Footsteps", "MonsterLive", "MonsterDeath"})
        EXPECT_TRUE(SoundLibrary::s_Sounds.count(name)) << name;
}
