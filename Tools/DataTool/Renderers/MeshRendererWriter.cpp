/*
 * Builds a temporary MeshRenderer from a description, serializes it and hands the result to a file
 * writer. The component refers to other objects by instance ID, so its reference slots get small
 * placeholder IDs; during MakeObjectBody a reference hook maps each one back to the description's
 * identifier. The hook is a plain function pointer, which is why the description reaches it
 * through the static s_Writing, and why only one body can be made at a time.
 */
#include "Tools/DataTool/Renderers/MeshRendererWriter.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Graphics/Mesh/MeshRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Tools/DataTool/ScopedReferenceHook.h"

namespace
{
constexpr int32_t kMeshRendererClassID = 23;
// Nothing is loaded here: these instance IDs stand for the described references while writing,
// materials from kFirstMaterialPlaceholder on in slot order.
constexpr int32_t kAdditionalStreamsPlaceholder = 1;
constexpr int32_t kFirstMaterialPlaceholder = 2;
const MeshRendererDescription* s_Writing = nullptr;

void StoredReferenceOfPlaceholder(int32_t instanceID, LocalSerializedObjectIdentifier& identifier)
{
    identifier = LocalSerializedObjectIdentifier{0, 0};
    if (s_Writing == nullptr)
        return;
    if (instanceID == kAdditionalStreamsPlaceholder)
        identifier = s_Writing->additionalVertexStreams;
    // ID 4 gives slot 2, while 1 gives -1 and 0 gives -2, which the range test turns away.
    // Subtracting in 64 bits keeps very negative IDs from overflowing.
    const int64_t slot = static_cast<int64_t>(instanceID) - kFirstMaterialPlaceholder;
    if (slot >= 0 && slot < static_cast<int64_t>(s_Writing->materials.size()))
        identifier = s_Writing->materials[static_cast<size_t>(slot)];
}

class PlaceholderReferences
{
public:
    explicit PlaceholderReferences(const MeshRendererDescription& description) : m_Hook(&StoredReferenceOfPlaceholder)
    {
        s_Writing = &description;
    }
    // This body runs before m_Hook is destroyed, so for a moment the hook is installed with a null
    // s_Writing; StoredReferenceOfPlaceholder then answers with an empty reference.
    ~PlaceholderReferences() { s_Writing = nullptr; }

private:
    ScopedReferenceHook m_Hook;
};
} // namespace

bool MakeMeshRendererBody(const MeshRendererDescription& description, ObjectBody& body, std::string& error)
{
    Object* object = ProduceForWriting(MeshRenderer::GetStaticType(), kMemTempAlloc, "MeshRenderer", error);
    if (object == nullptr)
        return false;
    MeshRenderer& renderer = *static_cast<MeshRenderer*>(object);
    renderer.ResetFields();
    const int32_t count = static_cast<int32_t>(description.materials.size());
    renderer.SetMaterialCount(count);
    // An empty entry keeps its slot but gets no placeholder: with the middle one of three empty,
    // the others use IDs 2 and 4.
    for (int32_t i = 0; i < count; ++i)
        if (description.materials[static_cast<size_t>(i)].localIdentifierInFile != 0)
            renderer.SetMaterialSlot(i, PPtr<Material>(kFirstMaterialPlaceholder + i));
    if (description.additionalVertexStreams.localIdentifierInFile != 0)
        renderer.SetStoredAdditionalVertexStreamsID(kAdditionalStreamsPlaceholder);
    renderer.SetShadowCastingMode(description.castShadows);
    renderer.SetReceiveShadows(description.receiveShadows);
    renderer.SetSortingOrder(description.sortingOrder);
    {
        PlaceholderReferences references(description);
        body = MakeObjectBody(renderer);
    }
    DeleteObject(&renderer);
    return true;
}

bool AddMeshRendererObject(SerializedFileWriter& writer, int64_t localID, const MeshRendererDescription& description,
                           std::string* error)
{
    return AddMadeObject(writer, localID, kMeshRendererClassID, description, &MakeMeshRendererBody, error);
}
