/*
 * Measures how much of a paint mask is revealed by letting the GPU reduce it to one pixel. Start
 * builds the command buffer, the 1x1 target and the quad; Update calls Measure while the mask is
 * being painted and the meter is not done. Measure draws, ReadBack copies the pixel to the CPU and
 * stores it in revealed, and the two events are then raised from that value. The done flag stops
 * the work after completion until Reset clears it.
 */
#include "Game/RevealProgressMeter.h"
#include "Game/GameImage.h"
#include "Game/PaintMaskCanvas.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/GL.h"
#include "VuruzEngine/CoreModule/Graphics.h"
#include "VuruzEngine/CoreModule/Matrix4x4.h"
#include "VuruzEngine/CoreModule/Mesh.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Rect.h"
#include "VuruzEngine/CoreModule/RenderTexture.h"
#include "VuruzEngine/CoreModule/SubscriberInvocation.h"
#include "VuruzEngine/CoreModule/Texture2D.h"
#include "VuruzEngine/CoreModule/ValueTypeListTraits.h"
#include "VuruzEngine/CoreModule/Vector3.h"

namespace
{
using vo2rod_collections::Elements;
using vo2rod_collections::NewArray;

const char kCommandBufferName[] = "Reveal Progress";
// Render textures and plain textures number their formats separately, so the same ARGB32 layout
// has a different value in each.
const int32_t kRenderTextureARGB32 = 0;
const int32_t kTextureARGB32 = 5;

// Takes the address of the field because delegates are immutable: adding or removing a handler
// gives a new list that has to replace the old one.
void Subscribe(System_MulticastDelegate** field, System_MulticastDelegate* value, bool add)
{
    UpdateSubscriberField(field, value, add, VO2ROD_CLASS(Game_RevealProgressMeter_FractionHandler));
}

void Raise(System_MulticastDelegate* handlers, float fraction)
{
    // Arguments travel as pointers to their values, so the float is passed by address and the
    // array is valid just for the length of this call.
    void* arguments[] = {&fraction};
    InvokeSubscribersOrRaise(handlers, arguments);
}

VuruzEngine_Mesh* NewUnitQuad()
{
    auto* quad = reinterpret_cast<VuruzEngine_Mesh*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Mesh)));
    Mesh_ctor(quad);
    // Corners run from 0 to 1 in x and y, the range GL_LoadOrtho maps to the whole target, so an
    // identity matrix is enough to fill it.
    const VuruzEngine_Vector3 corners[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    ScriptingArray* vertices = NewArray<VuruzEngine_Vector3>(4);
    ScriptingArray* uvs = NewArray<VuruzEngine_Vector2>(4);
    ScriptingArray* colors = NewArray<VuruzEngine_Color>(4);
    for (int32_t i = 0; i < 4; ++i)
    {
        Elements<VuruzEngine_Vector3>(vertices)[i] = corners[i];
        // The corner position doubles as the texture coordinate, so the material sees the full 0
        // to 1 range across the quad.
        Elements<VuruzEngine_Vector2>(uvs)[i] = VuruzEngine_Vector2{corners[i].x, corners[i].y};
        Elements<VuruzEngine_Color>(colors)[i] = VuruzEngine_Color{1, 1, 1, 1};
    }
    ScriptingArray* indices = NewArray<int32_t>(6);
    // Two triangles share the diagonal from corner 0 to corner 2: 0, 1, 2 covers the upper left
    // half and 2, 3, 0 the lower right.
    const int32_t order[6] = {0, 1, 2, 2, 3, 0};
    for (int32_t i = 0; i < 6; ++i)
        Elements<int32_t>(indices)[i] = order[i];
    // Vertices go in first: the mesh checks the other arrays and the triangle indices against the
    // vertex count.
    Mesh_set_vertices(quad, vertices);
    Mesh_set_uv(quad, uvs);
    Mesh_set_triangles(quad, indices);
    Mesh_set_colors(quad, colors);
    return quad;
}

void ReadBack(Game_RevealProgressMeter* self)
{
    if (self->done)
        return;
    // ReadPixels copies from the active render texture, so the target has to be active for the
    // copy, and the earlier one is put back for whatever renders next.
    VuruzEngine_RenderTexture* previous = RenderTexture_get_active();
    RenderTexture_set_active(self->target);
    const int32_t width = RenderTexture_get_width(self->target);
    const int32_t height = RenderTexture_get_height(self->target);
    // One texture for every measurement: a painting frame must not leave an engine object behind.
    if (!EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(self->readback)))
    {
        self->readback =
            reinterpret_cast<VuruzEngine_Texture2D*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Texture2D)));
        // No mip chain is needed for one pixel, and the linear flag marks the content as plain
        // numbers and not as sRGB colour.
        Texture2D_ctor(self->readback, width, height, kTextureARGB32, false, true);
    }
    Texture2D_ReadPixels(self->readback, VuruzEngine_Rect{0.0f, 0.0f, float(width), float(height)}, 0, 0);
    Texture2D_Apply(self->readback);
    RenderTexture_set_active(previous);
    // An 8-bit channel gives multiples of 1/255: byte 128 reads as about 0.502, byte 254 as about
    // 0.996, and byte 255 as exactly 1.0, which is why Measure can compare with equality.
    self->revealed = Texture2D_GetPixel(self->readback, 0, 0).r;
}
} // namespace

void RevealProgressMeter_FractionHandler_Invoke(Game_RevealProgressMeter_FractionHandler* self, float fraction)
{
    Raise(&self->base, fraction);
}

void RevealProgressMeter_add_progressChanged(Game_RevealProgressMeter* self, System_MulticastDelegate* value)
{
    Subscribe(&self->progressChanged, value, true);
}

void RevealProgressMeter_remove_progressChanged(Game_RevealProgressMeter* self, System_MulticastDelegate* value)
{
    Subscribe(&self->progressChanged, value, false);
}

// Shares the delegate type of progressChanged, but its handlers receive 1.0 every time Measure
// raises it.
void RevealProgressMeter_add_completed(Game_RevealProgressMeter* self, System_MulticastDelegate* value)
{
    Subscribe(&self->completed, value, true);
}

void RevealProgressMeter_remove_completed(Game_RevealProgressMeter* self, System_MulticastDelegate* value)
{
    Subscribe(&self->completed, value, false);
}

// Returns the result of the last measurement without starting a new one, so it is 0 until the
// first one has run.
float RevealProgressMeter_get_Revealed(Game_RevealProgressMeter* self)
{
    return self->revealed;
}

// Arms the meter for another reveal. The stored fraction stays at its old value until the next
// Measure, and the subscribers and GPU objects are kept.
void RevealProgressMeter_Reset(Game_RevealProgressMeter* self)
{
    self->done = false;
}

// Creates what Measure depends on. The engine calls Start before the first Update, so the
// measuring path finds these objects ready.
void RevealProgressMeter_Start(Game_RevealProgressMeter* self)
{
    self->commands = reinterpret_cast<VuruzEngine_Rendering_CommandBuffer*>(
        scripting_object_new(VO2ROD_CLASS(VuruzEngine_Rendering_CommandBuffer)));
    CommandBuffer_ctor(self->commands);
    CommandBuffer_set_name(self->commands, scripting_string_new(kCommandBufferName));
    self->target =
        reinterpret_cast<VuruzEngine_RenderTexture*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_RenderTexture)));
    RenderTexture_ctor(self->target, 1, 1, 0, kRenderTextureARGB32);
    RenderTexture_Create(self->target);
    // The identifier is built once from this target and reused by each Measure; replacing the
    // target would mean building it again.
    RenderTargetIdentifier_ctor(&self->targetId, &self->target->base);
    self->quad = NewUnitQuad();
}

void RevealProgressMeter_Update(Game_RevealProgressMeter* self)
{
    if (PaintMaskCanvas_get_IsPainting(self->mask) && !self->done)
        RevealProgressMeter_Measure(self);
}

void RevealProgressMeter_Measure(Game_RevealProgressMeter* self)
{
    GL_LoadOrtho();
    // The buffer is reused, so without clearing it the commands of earlier measurements would pile
    // up and run again.
    CommandBuffer_Clear(self->commands);
    CommandBuffer_SetRenderTarget(self->commands, self->targetId);
    // The material is fetched from the mask on each draw, so one assigned after this component's
    // Start is still picked up.
    CommandBuffer_DrawMesh(self->commands, self->quad, Matrix4x4_get_identity(), self->mask->progressMaterial);
    // The draw has to be submitted before ReadBack, which would otherwise copy the previous
    // content of the pixel.
    Graphics_ExecuteCommandBuffer(self->commands);
    ReadBack(self);
    // Without a listener nothing is reported, completion included: the meter stays armed.
    if (self->progressChanged == nullptr)
        return;
    // Progress goes out before completion, so on the last measurement a listener sees 1.0 before
    // the completed handlers run.
    Raise(self->progressChanged, self->revealed);
    if (self->revealed == 1.0f)
    {
        if (self->completed != nullptr)
            Raise(self->completed, 1.0f);
        // Set even when completed has no handlers, which stops Update from measuring again.
        self->done = true;
    }
}

VO2ROD_CLASS_BEGIN(Game_RevealProgressMeter_FractionHandler, VUZ_GAME_IMAGE, "", "FractionHandler",
                   VO2ROD_DEF(System_MulticastDelegate), kTypeAttrNestedPublic | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(Game_RevealProgressMeter));
    VO2ROD_METHOD("Invoke", RevealProgressMeter_FractionHandler_Invoke, "System.Void", "System.Single",
                  kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(Game_RevealProgressMeter, VUZ_GAME_IMAGE, "", "RevealProgressMeter",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(mask, "PaintMaskCanvas", kFieldAttrPublic);
    VO2ROD_FIELD(progressChanged, "RevealProgressMeter/FractionHandler", kFieldAttrPrivate);
    VO2ROD_FIELD(completed, "RevealProgressMeter/FractionHandler", kFieldAttrPrivate);
    VO2ROD_FIELD(target, "VuruzEngine.RenderTexture", kFieldAttrPrivate);
    VO2ROD_FIELD(targetId, "VuruzEngine.Rendering.RenderTargetIdentifier", kFieldAttrPrivate);
    VO2ROD_FIELD(commands, "VuruzEngine.Rendering.CommandBuffer", kFieldAttrPrivate);
    VO2ROD_FIELD(quad, "VuruzEngine.Mesh", kFieldAttrPrivate);
    VO2ROD_FIELD(readback, "VuruzEngine.Texture2D", kFieldAttrPrivate);
    VO2ROD_FIELD(revealed, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(done, "System.Boolean", kFieldAttrPrivate);
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
    // The slash names a nested type, matching the declaring type given in the delegate's own
    // registration.
    const char* const handler = "RevealProgressMeter/FractionHandler";
    VO2ROD_METHOD("add_progressChanged", RevealProgressMeter_add_progressChanged, "System.Void", handler, accessor);
    VO2ROD_METHOD("remove_progressChanged", RevealProgressMeter_remove_progressChanged, "System.Void", handler, accessor);
    VO2ROD_METHOD("add_completed", RevealProgressMeter_add_completed, "System.Void", handler, accessor);
    VO2ROD_METHOD("remove_completed", RevealProgressMeter_remove_completed, "System.Void", handler, accessor);
    VO2ROD_METHOD("get_Revealed", RevealProgressMeter_get_Revealed, "System.Single", "", accessor);
    VO2ROD_METHOD("Reset", RevealProgressMeter_Reset, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Start", RevealProgressMeter_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Update", RevealProgressMeter_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Measure", RevealProgressMeter_Measure, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
