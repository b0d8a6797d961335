#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/PPtr.h"

class GameObject;
class Mesh;

// How a filter reaches the mesh renderer of its game object; the renderer's class fills it in at
// start-up. Without one the filter only sends its message.
struct MeshFilterRendererLink
{
    // False when the game object has no mesh renderer; else the renderer's mesh id.
    bool (*getRendererMesh)(GameObject& gameObject, int32_t& meshID) = nullptr;
    void (*setRendererMesh)(GameObject& gameObject, int32_t meshID) = nullptr;
};
void SetMeshFilterRendererLink(const MeshFilterRendererLink& link);

// Names the mesh its game object shows and hands it to the game object's mesh renderer.
class MeshFilter : public Vuruz::Component
{
public:
    MeshFilter(MemLabelId label, ObjectCreationMode mode);
    ~MeshFilter() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void PrepareForDestroy() override;
    DECLARE_OBJECT_TRANSFER()

    int32_t GetSharedMeshID() const { return m_Mesh.GetInstanceID(); }
    void SetSharedMesh(int32_t meshInstanceID);
    void AssignMeshToRenderer();

private:
    PPtr<Mesh> m_Mesh;
};
