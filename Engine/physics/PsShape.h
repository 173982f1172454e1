#pragma once

#include <memory>

#include <glm/vec3.hpp>

namespace Engine::Physics {

class PsConvexMesh;
class PsMaterial;
class PsRigidActor;
class PsTriangleMesh;

enum class PsGeometryType { Sphere, ConvexMesh, TriangleMesh };

// One collision shape: a geometry with its material and its role flags
// (simulation, trigger, scene query). Made by the PhysicsAPI shape factories
// and handed out as std::shared_ptr; attaching it to an actor makes the actor
// share it, so the maker may drop its pointer at once. A shape belongs to one
// actor at a time. It keeps its cooked mesh and its material alive.
class PsShape {
public:
    struct Impl;

    explicit PsShape(std::unique_ptr<Impl> impl);
    ~PsShape();
    PsShape(const PsShape&) = delete;
    PsShape& operator=(const PsShape&) = delete;

    PsGeometryType GetGeometryType() const;
    // The sphere's radius; 0 for the mesh geometries.
    float GetSphereRadius() const;
    // The mesh geometries' scale; (1, 1, 1) for a sphere.
    glm::vec3 GetScale() const;
    std::shared_ptr<PsConvexMesh> GetConvexMesh() const;
    std::shared_ptr<PsTriangleMesh> GetTriangleMesh() const;

    const std::shared_ptr<PsMaterial>& GetMaterial() const;
    // A null material is refused with a warning.
    void SetMaterial(std::shared_ptr<PsMaterial> material);

    bool IsSimulationShape() const;
    bool IsTriggerShape() const;
    bool IsSceneQueryShape() const;
    // A shape is never a simulation shape and a trigger at once: turning one
    // on while the other is on is refused with a warning (false returned).
    bool SetSimulationShape(bool on);
    bool SetTriggerShape(bool on);
    void SetSceneQueryShape(bool on);

    float GetContactOffset() const;
    void SetContactOffset(float offset);

    // The actor this shape is attached to, or null.
    PsRigidActor* GetActor() const;

    Impl& GetImpl() { return *m_Impl; }
    const Impl& GetImpl() const { return *m_Impl; }

private:
    std::unique_ptr<Impl> m_Impl;
};

} // namespace Engine::Physics
