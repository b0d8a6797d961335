/*
 * Keeps the mesh id of a filter and passes it on to the renderer of the same game object through
 * two function pointers, so this code needs no renderer header. Loading, being added as a
 * component and SetSharedMesh push the id out; PrepareForDestroy takes it back by setting 0. When
 * there is a game object, each of these paths ends by sending OnMeshFilterChanged, whether or not
 * the renderer was touched.
 */
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"

namespace
{
// Both pointers are null until SetMeshFilterRendererLink runs, so they are tested before each
// call.
MeshFilterRendererLink s_RendererLink;

void OnDidAddComponent(Vuruz::Component* receiver, int32_t, const MessageData&)
{
    static_cast<MeshFilter*>(receiver)->AssignMeshToRenderer();
}

void InitializeMeshFilterClass()
{
    // Data saved with the field name m_LodMesh still loads into m_Mesh.
    RegisterFieldRename("MeshFilter", "m_LodMesh", "m_Mesh");
    GetMessageHandler().RegisterMessageCallback(&TypeRecords::MeshFilter, EngineMessages::OnDidAddComponent,
                                                &OnDidAddComponent, nullptr);
}

const bool s_MeshFilterHooksSet = SetNativeClassHooks(
    TypeRecords::MeshFilter, NativeClassHooks{&NativeObjectFactory<MeshFilter>, static_cast<int32_t>(sizeof(MeshFilter)),
                                              &InitializeMeshFilterClass, nullptr, nullptr});
} // namespace

void SetMeshFilterRendererLink(const MeshFilterRendererLink& link)
{
    s_RendererLink = link;
}

MeshFilter::MeshFilter(MemLabelId label, ObjectCreationMode mode) : Vuruz::Component(label, mode)
{
    (void)s_MeshFilterHooksSet;
}

MeshFilter::~MeshFilter() {}

const Vuruz::Type* MeshFilter::GetType() const
{
    return &TypeRecords::MeshFilter;
}

const Vuruz::Type* MeshFilter::GetStaticType()
{
    return &TypeRecords::MeshFilter;
}

void MeshFilter::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Vuruz::Component::AwakeFromLoad(mode);
    AssignMeshToRenderer();
}

void MeshFilter::SetSharedMesh(int32_t meshInstanceID)
{
    // Stored before the game object test, so a filter without one keeps its mesh until
    // AssignMeshToRenderer hands it over.
    m_Mesh = PPtr<Mesh>(meshInstanceID);
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    int32_t current = 0;
    // The current id is not compared here, so setting the same id again still reaches the
    // renderer.
    if (s_RendererLink.getRendererMesh != nullptr && s_RendererLink.getRendererMesh(*gameObject, current) &&
        s_RendererLink.setRendererMesh != nullptr)
        s_RendererLink.setRendererMesh(*gameObject, meshInstanceID);
    SendMessageAny(EngineMessages::OnMeshFilterChanged, MessageData());
}

void MeshFilter::AssignMeshToRenderer()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    int32_t current = 0;
    // Skips a renderer that already holds this id: with 7 on both sides only the message goes out.
    if (s_RendererLink.getRendererMesh != nullptr && s_RendererLink.getRendererMesh(*gameObject, current) &&
        current != m_Mesh.GetInstanceID() && s_RendererLink.setRendererMesh != nullptr)
        s_RendererLink.setRendererMesh(*gameObject, m_Mesh.GetInstanceID());
    SendMessageAny(EngineMessages::OnMeshFilterChanged, MessageData());
}

void MeshFilter::PrepareForDestroy()
{
    Vuruz::Component::PrepareForDestroy();
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    int32_t current = 0;
    // A renderer whose mesh is already 0 needs no clearing.
    if (s_RendererLink.getRendererMesh != nullptr && s_RendererLink.getRendererMesh(*gameObject, current) &&
        current != 0 && s_RendererLink.setRendererMesh != nullptr)
        s_RendererLink.setRendererMesh(*gameObject, 0);
    SendMessageAny(EngineMessages::OnMeshFilterChanged, MessageData());
}

template <class TransferFunction> void MeshFilter::TransferFields(TransferFunction& transfer)
{
    Vuruz::Component::TransferFields(transfer);
    // The name must stay the one that the field rename in InitializeMeshFilterClass points to.
    transfer.Transfer(m_Mesh, "m_Mesh");
}

IMPLEMENT_OBJECT_TRANSFER(MeshFilter)
