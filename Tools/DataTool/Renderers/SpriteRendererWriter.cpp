/*
 * Serializes a SpriteRenderer that exists just long enough to be written, with its fields taken
 * from a description. MakeSpriteRendererBody sets placeholder IDs for the sprite and the material,
 * then opens a PlaceholderReferences scope in which StoredReferenceOfPlaceholder replaces them
 * with the identifiers the description gives. AddSpriteRendererObject passes that function to
 * AddMadeObject, together with the class ID to file the body under. The shared s_Writing allows
 * one description at a time.
 */
#include "Tools/DataTool/Renderers/SpriteRendererWriter.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Tools/DataTool/ScopedReferenceHook.h"

namespace
{
constexpr int32_t kSpriteRendererClassID = 212;
// Nothing is loaded here: these instance IDs stand for the described references while writing.
constexpr int32_t kPlaceholderSpriteID = 1;
constexpr int32_t kPlaceholderMaterialID = 2;
const SpriteRendererDescription* s_Writing = nullptr;

void StoredReferenceOfPlaceholder(int32_t instanceID, LocalSerializedObjectIdentifier& identifier)
{
    // Anything but the two placeholders is stored as an empty reference.
    identifier = LocalSerializedObjectIdentifier{0, 0};
    if (s_Writing == nullptr)
        return;
    if (instanceID == kPlaceholderSpriteID)
        identifier = s_Writing->sprite;
    else if (instanceID == kPlaceholderMaterialID)
        identifier = s_Writing->material;
}

// Ties the hook and s_Writing to one scope, so both are undone on leaving it. The description is
// held by address and must outlive the scope.
class PlaceholderReferences
{
public:
    explicit PlaceholderReferences(const SpriteRendererDescription& description)
        : m_Hook(&StoredReferenceOfPlaceholder)
    {
        s_Writing = &description;
    }
    ~PlaceholderReferences() { s_Writing = nullptr; }

private:
    ScopedReferenceHook m_Hook;
};
} // namespace

bool MakeSpriteRendererBody(const SpriteRendererDescription& description, ObjectBody& body, std::string& error)
{
    const Vuruz::Type* type = SpriteRenderer::GetStaticType();
    Object* object = ProduceForWriting(type, kMemTempAlloc, "SpriteRenderer", error);
    if (object == nullptr)
        return false;
    SpriteRenderer& renderer = *static_cast<SpriteRenderer*>(object);
    renderer.ResetFields();
    renderer.SetMaterialCount(1);
    if (description.material.localIdentifierInFile != 0)
        renderer.SetMaterialSlot(0, PPtr<Material>(kPlaceholderMaterialID));
    // A zero ID matches no placeholder, so a description without a sprite is stored with an empty
    // reference.
    renderer.SetStoredSpriteID(description.sprite.localIdentifierInFile != 0 ? kPlaceholderSpriteID : 0);
    renderer.SetColor(description.color);
    renderer.SetFlipX(description.flipX);
    renderer.SetFlipY(description.flipY);
    renderer.SetDrawMode(description.drawMode);
    renderer.SetSize(description.size);
    renderer.SetSortingOrder(description.sortingOrder);
    renderer.SetMaskInteraction(description.maskInteraction);
    renderer.SetSpriteSortPoint(description.spriteSortPoint);
    {
        PlaceholderReferences references(description);
        body = MakeObjectBody(renderer);
    }
    DeleteObject(&renderer);
    return true;
}

bool AddSpriteRendererObject(SerializedFileWriter& writer, int64_t localID, const SpriteRendererDescription& description,
                             std::string* error)
{
    return AddMadeObject(writer, localID, kSpriteRendererClassID, description, &MakeSpriteRendererBody, error);
}
