/*
 * Produces a temporary SpriteMask, copies a description into it and stores the body that its own
 * serialization gives. The sprite and the material are set as placeholder instance IDs, which
 * StoredMaskReference exchanges for the described identifiers while the body is made. That
 * function finds the description through s_WritingMask, so the pointer has to be set before
 * MakeObjectBody, and only one mask can be written at a time.
 */
#include "Tools/DataTool/Renderers/SpriteMaskWriter.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Graphics/SpriteMask.h"
#include "Runtime/Shaders/Material.h"
#include "Tools/DataTool/ScopedReferenceHook.h"

namespace
{
constexpr int32_t kSpriteMaskClassID = 331;
// Nothing is loaded here: these instance IDs stand for the described references while writing.
constexpr int32_t kPlaceholderSpriteID = 1;
constexpr int32_t kPlaceholderMaterialID = 2;
const SpriteMaskDescription* s_WritingMask = nullptr;

void StoredMaskReference(int32_t instanceID, LocalSerializedObjectIdentifier& identifier)
{
    // Covers the IDs that match no placeholder, among them the 0 of an unset sprite.
    identifier = LocalSerializedObjectIdentifier{0, 0};
    if (s_WritingMask != nullptr && instanceID == kPlaceholderSpriteID)
        identifier = s_WritingMask->sprite;
    else if (s_WritingMask != nullptr && instanceID == kPlaceholderMaterialID)
        identifier = s_WritingMask->material;
}
} // namespace

bool MakeSpriteMaskBody(const SpriteMaskDescription& description, ObjectBody& body, std::string& error)
{
    Object* object = ProduceForWriting(SpriteMask::GetStaticType(), kMemTempAlloc, "SpriteMask", error);
    if (object == nullptr)
        return false;
    SpriteMask& mask = *static_cast<SpriteMask*>(object);
    mask.ResetFields();
    // Makes the single slot that SetMaterialSlot fills below; it gets no placeholder when the
    // description names no material.
    mask.SetMaterialCount(1);
    if (description.material.localIdentifierInFile != 0)
        mask.SetMaterialSlot(0, PPtr<Material>(kPlaceholderMaterialID));
    mask.SetStoredSpriteID(description.sprite.localIdentifierInFile != 0 ? kPlaceholderSpriteID : 0);
    mask.SetMaskAlphaCutoff(description.maskAlphaCutoff);
    mask.SetCustomRangeActive(description.customRange);
    mask.SetStoredRange(description.frontSortingLayer, description.frontSortingOrder, description.backSortingLayer,
                        description.backSortingOrder);
    mask.SetSpriteSortPoint(description.spriteSortPoint);
    // The stored form holds what the loaded mask would hold after its consistency check.
    mask.CheckConsistency();
    s_WritingMask = &description;
    {
        // The inner block takes the hook away before the pointer to the caller's description is
        // cleared, and both happen before the mask is deleted.
        ScopedReferenceHook references(&StoredMaskReference);
        body = MakeObjectBody(mask);
    }
    s_WritingMask = nullptr;
    DeleteObject(&mask);
    return true;
}

bool AddSpriteMaskObject(SerializedFileWriter& writer, int64_t localID, const SpriteMaskDescription& description,
                         std::string* error)
{
    return AddMadeObject(writer, localID, kSpriteMaskClassID, description, &MakeSpriteMaskBody, error);
}
