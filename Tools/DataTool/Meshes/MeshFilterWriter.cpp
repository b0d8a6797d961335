/*
 * Builds the stored body of a mesh filter from a temporary MeshFilter whose mesh is only a
 * placeholder ID. A hook swaps that ID for the described identifier while MakeObjectBody runs,
 * reading it through the file-wide s_Writing, so only one body can be made at a time.
 */
#include "Tools/DataTool/Meshes/MeshFilterWriter.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Tools/DataTool/ScopedReferenceHook.h"

namespace
{
constexpr int32_t kMeshFilterClassID = 33;
// The filter's mesh is written through the persistent manager's hooks; no mesh is loaded here, so
// this instance ID stands for the described reference.
constexpr int32_t kPlaceholderMeshID = 1;
const MeshFilterDescription* s_Writing = nullptr;

void StoredReferenceOfPlaceholder(int32_t instanceID, LocalSerializedObjectIdentifier& identifier)
{
    identifier = LocalSerializedObjectIdentifier{0, 0};
    if (s_Writing != nullptr && instanceID == kPlaceholderMeshID)
        identifier = s_Writing->mesh;
}

class PlaceholderReference
{
public:
    explicit PlaceholderReference(const MeshFilterDescription& description) : m_Hook(&StoredReferenceOfPlaceholder)
    {
        // Keeps a pointer to the caller's description, which must stay alive until the destructor
        // clears it.
        s_Writing = &description;
    }
    ~PlaceholderReference() { s_Writing = nullptr; }

private:
    ScopedReferenceHook m_Hook;
};
} // namespace

bool MakeMeshFilterBody(const MeshFilterDescription& description, ObjectBody& body, std::string& error)
{
    const Vuruz::Type* type = MeshFilter::GetStaticType();
    Object* object = ProduceForWriting(type, kMemTempAlloc, "MeshFilter", error);
    if (object == nullptr)
        return false;
    MeshFilter& filter = *static_cast<MeshFilter*>(object);
    filter.ResetFields();
    // The local ID alone decides: {2, 0} counts as no mesh, whatever its file index.
    const bool named = description.mesh.localIdentifierInFile != 0;
    filter.SetSharedMesh(named ? kPlaceholderMeshID : 0);
    {
        // Serialization must happen inside this scope; outside it the placeholder 1 would not be
        // translated to the described mesh.
        PlaceholderReference reference(description);
        body = MakeObjectBody(filter);
    }
    DeleteObject(&filter);
    return true;
}

bool AddMeshFilterObject(SerializedFileWriter& writer, int64_t localID, const MeshFilterDescription& description,
                         std::string* error)
{
    return AddMadeObject(writer, localID, kMeshFilterClassID, description, &MakeMeshFilterBody, error);
}
