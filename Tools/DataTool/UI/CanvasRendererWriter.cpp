/*
 * Turns a canvas renderer description into a stored body by filling a temporary engine object from
 * it, and passes that same step to AddMadeObject as the callback that makes the body.
 */
#include "Tools/DataTool/UI/CanvasRendererWriter.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace
{
constexpr int32_t kCanvasRendererClassID = 222;
} // namespace

bool MakeCanvasRendererBody(const CanvasRendererDescription& description, ObjectBody& body, std::string& error)
{
    Object* object = ProduceForWriting(UI::CanvasRenderer::GetStaticType(), kMemTempAlloc, "CanvasRenderer", error);
    if (object == nullptr)
        return false;
    UI::CanvasRenderer& renderer = *static_cast<UI::CanvasRenderer*>(object);
    renderer.SetCullTransparentMesh(description.cullTransparentMesh);
    body = MakeObjectBody(renderer);
    // The renderer exists just to be written, so the body has to be made before this.
    DeleteObject(&renderer);
    return true;
}

bool AddCanvasRendererObject(SerializedFileWriter& writer, int64_t localID,
                             const CanvasRendererDescription& description, std::string* error)
{
    return AddMadeObject(writer, localID, kCanvasRendererClassID, description, &MakeCanvasRendererBody, error);
}
