/*
 * Writes a canvas by filling a temporary canvas object from the description and making a stored
 * body of it. The camera is not loaded, so the canvas carries a placeholder instance ID, and a
 * reference hook trades it for the described file reference while the body is made. The hook
 * function takes no description, so it finds it through a file-level pointer set around that one
 * call.
 */
#include "Tools/DataTool/UI/CanvasWriter.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Tools/DataTool/ScopedReferenceHook.h"

namespace
{
constexpr int32_t kCanvasClassID = 223;
// Nothing is loaded here: this instance ID stands for the described camera while writing.
constexpr int32_t kPlaceholderCameraID = 1;
const CanvasDescription* s_Writing = nullptr;

void StoredReferenceOfPlaceholder(int32_t instanceID, LocalSerializedObjectIdentifier& identifier)
{
    // Cleared first, so an ID other than the placeholder is stored as no reference.
    identifier = LocalSerializedObjectIdentifier{0, 0};
    if (s_Writing != nullptr && instanceID == kPlaceholderCameraID)
        identifier = s_Writing->camera;
}
} // namespace

bool MakeCanvasBody(const CanvasDescription& description, int32_t version, ObjectBody& body, std::string& error)
{
    if (version != 2 && version != 3)
    {
        error = "a canvas is written in version 3 or 2, not " + std::to_string(version);
        return false;
    }
    Object* object = ProduceForWriting(UI::Canvas::GetStaticType(), kMemTempAlloc, "Canvas", error);
    if (object == nullptr)
        return false;
    UI::Canvas& canvas = *static_cast<UI::Canvas*>(object);
    UI::Canvas::StoredValues values = description.values;
    // A camera of {0, 42} sets ID 1 here and the hook stores {0, 42}; a zero local identifier sets
    // ID 0.
    values.cameraInstanceID = description.camera.localIdentifierInFile != 0 ? kPlaceholderCameraID : 0;
    canvas.SetStoredValues(values);
    {
        ScopedReferenceHook hook(&StoredReferenceOfPlaceholder);
        s_Writing = &description;
        body = MakeObjectBody(canvas);
        s_Writing = nullptr;
    }
    DeleteObject(&canvas);
    // The layout of version 2 is the current one; only the stored version differs.
    if (version == 2 && body.tree != nullptr && !body.tree->Nodes().empty())
        body.tree->Nodes()[0].m_Version = 2;
    return true;
}

bool AddCanvasObject(SerializedFileWriter& writer, int64_t localID, const CanvasDescription& description,
                     int32_t version, std::string* error)
{
    return AddMadeObject(
        writer, localID, kCanvasClassID, description,
        [version](const CanvasDescription& d, ObjectBody& body, std::string& message) {
            return MakeCanvasBody(d, version, body, message);
        },
        error);
}
