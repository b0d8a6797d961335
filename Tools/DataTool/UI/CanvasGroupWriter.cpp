/*
 * Fills a temporary CanvasGroup from a description and stores it as a body; the second function
 * passes that maker, together with the class ID, to the shared AddMadeObject.
 */
#include "Tools/DataTool/UI/CanvasGroupWriter.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/UI/CanvasGroup.h"

namespace
{
constexpr int32_t kCanvasGroupClassID = 225;
} // namespace

bool MakeCanvasGroupBody(const CanvasGroupDescription& description, ObjectBody& body, std::string& error)
{
    Object* object = ProduceForWriting(UI::CanvasGroup::GetStaticType(), kMemTempAlloc, "CanvasGroup", error);
    // The one failure in this function; the body is left untouched then, and there is nothing to
    // delete.
    if (object == nullptr)
        return false;
    UI::CanvasGroup& group = *static_cast<UI::CanvasGroup*>(object);
    // Stored as given: the reader's consistency check is what keeps the alpha within [0, 1].
    group.SetStoredAlpha(description.alpha);
    group.SetInteractable(description.interactable);
    group.SetBlocksRaycasts(description.blocksRaycasts);
    group.SetIgnoreParentGroups(description.ignoreParentGroups);
    group.SetEnabled(description.enabled);
    // The body is read from the live group, so it comes after every setter and before the
    // deletion.
    body = MakeObjectBody(group);
    DeleteObject(&group);
    return true;
}

bool AddCanvasGroupObject(SerializedFileWriter& writer, int64_t localID, const CanvasGroupDescription& description,
                          std::string* error)
{
    // The ID must belong to the class that MakeCanvasGroupBody produces, or the body would be
    // filed under another class.
    return AddMadeObject(writer, localID, kCanvasGroupClassID, description, &MakeCanvasGroupBody, error);
}
