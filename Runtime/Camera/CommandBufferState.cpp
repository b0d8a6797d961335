/*
 * Turns what a recorded command names into a live texture during one run. An identifier is tried
 * as the active target, then as a built-in slot, then as a temporary registered by name; a plain
 * one leaves the caller's own texture in place. The lookups by identifier need the state to be set
 * up first and otherwise log an error and fail. Null is not the same as failure, so callers have
 * to look at both the returned flag and the texture.
 */
#include "Runtime/Camera/CommandBufferState.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/FastPropertyName.h"

RenderTexture* CommandBufferState::TargetAt(int32_t index) const
{
    // With 3 entries, indices 0 to 2 give the entry, while -1 and 3 give null. An entry can itself
    // be null, so callers cannot tell the two cases apart.
    return index >= 0 && static_cast<size_t>(index) < targets.size() ? targets[index] : nullptr;
}

Texture* CommandBufferState::TextureAt(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < textures.size() ? textures[index] : nullptr;
}

RenderTexture* DereferenceRenderTexture(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    return dynamic_cast<RenderTexture*>(InstanceIDToObject(instanceID));
}

const TempRTPair* FindTempRTPair(CommandBufferState& state, int32_t nameID)
{
    // Tested first because the temporaries pointer is null until a run sets it.
    if (!state.setUp)
    {
        FastPropertyName name;
        name.index = nameID;
        ErrorString(Format("CommandBufferState %s FindTempRTPair %s called while command buffer is not setup for "
                           "execution",
                           state.buffer->GetName().c_str(), name.GetName())
                        .c_str());
        return nullptr;
    }
    // The first match wins if a name occurs twice. The result points into the array, so it must
    // not be kept while entries are added or removed.
    for (const TempRTPair& pair : *state.temporaries)
        if (pair.nameID == nameID)
            return &pair;
    return nullptr;
}

bool GetAndCheckTexture(CommandBufferState& state, RenderCommandIdentifier identifier, const char* context,
                        Texture*& texture)
{
    if (!state.setUp)
    {
        ErrorString(Format("CommandBufferState %s GetAndCheckRT called while command buffer is not setup for execution",
                           state.buffer->GetName().c_str())
                        .c_str());
        return false;
    }
    const int32_t type = identifier.builtinType;
    // Read at the time of the call, so the same identifier can give different textures as the run
    // switches targets.
    if (type == CommandBufferState::kBuiltinActiveTarget)
    {
        texture = RenderTexture::GetActive(0);
        return true;
    }
    if (type >= CommandBufferState::kBuiltinCameraTarget && type < CommandBufferState::kBuiltinTargetCount)
    {
        texture = state.builtinTargets[type];
        // A null camera target is a valid answer, while any other empty slot is a failure. Type 2
        // with a null entry returns true; type 5 with a null entry warns and returns false.
        if (type == CommandBufferState::kBuiltinCameraTarget || texture != nullptr)
            return true;
        PostLogRecordOnce(Format("CommandBuffer: built-in render texture type %i not found while executing %s (%s)",
                                 type, state.buffer->GetName().c_str(), context)
                              .c_str(),
                          kLogModeScriptingWarning, 0);
        return false;
    }
    // A plain identifier names nothing, so the caller's preset texture stays untouched and counts
    // as usable.
    if (identifier.nameID == -1)
        return true;
    if (const TempRTPair* pair = FindTempRTPair(state, identifier.nameID))
    {
        if (pair->texture != nullptr)
        {
            texture = pair->texture;
            return true;
        }
    }
    // Reached for an unknown name and for a registered one whose texture is null. The out value is
    // cleared so that a preset texture is not mistaken for the result.
    texture = nullptr;
    FastPropertyName name;
    name.index = identifier.nameID;
    PostLogRecordOnce(Format("CommandBuffer: temporary render texture %s not found while executing %s (%s)",
                             name.GetName(), state.buffer->GetName().c_str(), context)
                          .c_str(),
                      kLogModeScriptingWarning, 0);
    return false;
}

bool GetAndCheckRT(CommandBufferState& state, RenderCommandIdentifier identifier, const char* context,
                   RenderTexture*& texture)
{
    // The local is needed because a RenderTexture pointer cannot bind to a Texture pointer
    // reference. It starts with the caller's value, so a plain identifier hands that back.
    Texture* found = texture;
    const bool usable = GetAndCheckTexture(state, identifier, context, found);
    // Only render textures are ever put in: the caller's own one, a built-in or a temporary.
    texture = static_cast<RenderTexture*>(found);
    return usable;
}

Texture* ResolveTarget(CommandBufferState& state, const PluginBlitTarget& target, const char* context)
{
    // A non-zero id is final: if its object is gone, the identifier is not tried.
    if (target.instanceID != 0)
        return dynamic_cast<Texture*>(InstanceIDToObject(target.instanceID));
    // Starts as null, so a failed lookup and a plain identifier both give null and the flag can be
    // ignored.
    Texture* texture = nullptr;
    GetAndCheckTexture(state, RenderCommandIdentifier{target.builtinType, target.nameID}, context, texture);
    return texture;
}
