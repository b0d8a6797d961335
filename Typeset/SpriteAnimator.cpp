/*
 * Plays sprite animations inside laid-out text by rewriting one character's quad as time passes.
 * DoSpriteAnimation builds a routine object and starts it as a coroutine; MoveNext then passes the
 * frame time to the step function, which waits once, sets up from the text's layout data, and from
 * then on alternates ShowFrame and NextFrame. The animator's dictionary records which character
 * indices have been started, and the routine object holds all the progress between steps. Awake
 * must have found the text component, or the routine ends on its first step.
 */
#include "Typeset/SpriteAnimator.h"
#include <algorithm>
#include <cmath>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/FaceMetrics.h"
#include "Typeset/FontAsset.h"
#include "Typeset/Sprite.h"
#include "Typeset/SpriteAsset.h"
#include "Typeset/Text.h"
#include "Typeset/TextInfo.h"
#include "Typeset/TypesetImage.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Mesh.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Texture.h"
#include "VuruzEngine/CoreModule/Time.h"

namespace
{
typedef Typeset_TYP_SpriteAnimator Animator;
typedef Typeset_TYP_SpriteAnimation Animation;

// A routine moves from kFirst to kSetUp to kRunning, one way. kEnded is reached when a check fails
// or on Dispose, and no step leaves it.
enum : int32_t
{
    kFirst = 0,
    kSetUp = 1,
    kRunning = 2,
    kEnded = -1,
};

// A missing asset or a missing list counts as empty, which makes SetUp refuse to run.
int32_t SpriteCount(Typeset_TYP_SpriteAsset* asset)
{
    return asset != nullptr && asset->spriteInfoList != nullptr ? List_get_Count(asset->spriteInfoList) : 0;
}

// Runs one step after the start and needs the text component that the first step checked.
// Returning false ends the routine.
bool SetUp(Animation* self)
{
    const int32_t count = SpriteCount(self->spriteAsset);
    Typeset_TYP_TextInfo* info = self->owner->m_TextComponent->m_textInfo;
    // The character index is checked against the current layout, because the text may have changed
    // since the animation was requested.
    if (count == 0 || info == nullptr || self->characterIndex < 0 || self->characterIndex >= info->characterCount)
        return false;
    // Both bounds are brought into the list: with 8 sprites, start -2 and end 20 become 0 and 7.
    // An end below start is not swapped; a forward animation then stays on start.
    self->start = std::min(std::max(self->start, 0), count - 1);
    if (self->end >= count)
        self->end = count - 1;
    self->end = std::max(self->end, 0);
    self->currentFrame = self->start;
    // A copy, so position, scale and vertex index stay as they were at this moment, even if the
    // text is laid out again.
    self->charInfo = TYP_TextInfo_Characters(info)[self->characterIndex];
    self->materialIndex = self->charInfo.materialReferenceIndex;
    self->vertexIndex = self->charInfo.vertexIndex;
    if (info->meshInfo == nullptr || self->materialIndex < 0 ||
        self->materialIndex >= static_cast<int32_t>(info->meshInfo->length))
        return false;
    // The struct is copied but its vertex and UV arrays are shared, so ShowFrame's writes land in
    // the arrays the text held at this point.
    self->meshInfo = TYP_TextInfo_Meshes(info)[self->materialIndex];
    self->elapsedTime = 0.0f;
    // Only the size of the rate counts here; NextFrame reads its sign as the direction. A rate of
    // 10 or -10 gives 0.1 seconds. A rate of 0 gives infinity, which the elapsed time never
    // exceeds, so no frame is drawn.
    self->targetTime = 1.0f / std::fabs(static_cast<float>(self->framerate));
    return true;
}

void ShowFrame(Animation* self)
{
    Typeset_TYP_MeshInfo& mesh = self->meshInfo;
    // The quad takes four consecutive vertices, so all four must fit before any is written.
    if (mesh.vertices == nullptr || self->vertexIndex + 4 > static_cast<int32_t>(mesh.vertices->length))
        return;
    Typeset_TYP_Sprite* sprite = List_get_Item(self->spriteAsset->spriteInfoList, self->currentFrame);
    const Typeset_TYP_TextElement& e = sprite->base;
    const Typeset_TYP_CharacterInfo& record = self->charInfo;
    const float ascender = record.fontAsset != nullptr ? record.fontAsset->faceInfo->ascender : 0.0f;
    // Fits the sprite's height to the font's ascender, then applies the sprite's and the
    // character's scales. Ascender 40, height 20, sprite scale 1 and character scale 0.5 give 1.
    // Without a font asset the scale is 0 and the quad shrinks to a point.
    const float s = ascender / e.height * e.scale * record.scale;
    const float ox = record.origin;
    const float oy = record.baseLine;
    // yOffset places the top edge relative to the baseline and the height hangs down from it: at
    // scale 1, offset 18 and height 20 put the top at +18 and the bottom at -2.
    const VuruzEngine_Vector3 bl{ox + e.xOffset * s, oy + (e.yOffset - e.height) * s, 0.0f};
    const VuruzEngine_Vector3 tl{bl.x, oy + e.yOffset * s, 0.0f};
    const VuruzEngine_Vector3 tr{ox + (e.xOffset + e.width) * s, tl.y, 0.0f};
    const VuruzEngine_Vector3 br{tr.x, bl.y, 0.0f};
    VuruzEngine_Vector3* vertices = vo2rod_collections::Elements<VuruzEngine_Vector3>(mesh.vertices);
    // Order is bottom left, top left, top right, bottom right. The UVs below must keep the same
    // order, or the picture would be twisted on the quad.
    vertices[self->vertexIndex + 0] = bl;
    vertices[self->vertexIndex + 1] = tl;
    vertices[self->vertexIndex + 2] = tr;
    vertices[self->vertexIndex + 3] = br;

    VuruzEngine_Texture* sheet = self->spriteAsset->spriteSheet;
    // Turns sheet pixels into the 0 to 1 range: on a sheet 256 wide, x 64 and width 32 give 0.25
    // to 0.375. Without a sheet the divisor is 1 and the pixel values pass through.
    const float w = sheet != nullptr ? static_cast<float>(Texture_VirtualGetWidth(sheet)) : 1.0f;
    const float h = sheet != nullptr ? static_cast<float>(Texture_VirtualGetHeight(sheet)) : 1.0f;
    const VuruzEngine_Vector2 uv0{e.x / w, e.y / h};
    const VuruzEngine_Vector2 uv1{uv0.x, (e.y + e.height) / h};
    const VuruzEngine_Vector2 uv2{(e.x + e.width) / w, uv1.y};
    const VuruzEngine_Vector2 uv3{uv2.x, uv0.y};
    VuruzEngine_Vector2* uvs = vo2rod_collections::Elements<VuruzEngine_Vector2>(mesh.uvs);
    uvs[self->vertexIndex + 0] = uv0;
    uvs[self->vertexIndex + 1] = uv1;
    uvs[self->vertexIndex + 2] = uv2;
    uvs[self->vertexIndex + 3] = uv3;

    // Without a mesh the arrays have been updated but there is nothing to upload or redraw.
    if (EngineObject_op_Equality(reinterpret_cast<VuruzEngine_Object*>(mesh.mesh), nullptr))
        return;
    // The whole arrays are handed to the mesh, so the other characters' quads in it go along
    // unchanged.
    Mesh_set_vertices(mesh.mesh, mesh.vertices);
    Mesh_set_uv(mesh.mesh, mesh.uvs);
    Typeset_TYP_Text* text = self->owner->m_TextComponent;
    // Called virtually, so the concrete text class decides how to show the changed mesh. The
    // material index tells it which mesh this is.
    UI_VIRTUAL(void (*)(Typeset_TYP_Text*, VuruzEngine_Mesh*, int32_t), text, VO2ROD_CLASS(Typeset_TYP_Text),
               "UpdateGeometry", 2)(text, mesh.mesh, self->materialIndex);
}

// Loops over start to end. With start 2 and end 4, a positive rate shows 2, 3, 4, 2; a negative
// one also begins at 2, then shows 4, 3, 2.
void NextFrame(Animation* self)
{
    if (self->framerate > 0)
        self->currentFrame = self->currentFrame < self->end ? self->currentFrame + 1 : self->start;
    else
        self->currentFrame = self->currentFrame > self->start ? self->currentFrame - 1 : self->end;
}

bool MoveNext(Animation* self)
{
    // The first step runs inside StartCoroutine and only waits, so it needs no frame time.
    return TYP_SpriteAnimation_Step(self, self->state == kFirst ? 0.0f : Time_get_deltaTime());
}

ScriptingObject* GetCurrent(Animation* self)
{
    return self->current;
}

// The enumerator cannot be rewound; playing again takes a new routine object.
void Reset(Animation*)
{
    RaiseCorlibException("System", "NotSupportedException", "Specified method is not supported.");
}

// Sends the next step to the default case, which reports the end.
void Dispose(Animation* self)
{
    self->state = kEnded;
}

// The dictionary has to exist before DoSpriteAnimation or StopAllAnimations is called, since both
// use it without a check.
void Ctor(Animator* self)
{
    self->m_animations = Dictionary_New<int32_t, bool>();
}

void Nothing(Animator*)
{
}
} // namespace

void TYP_SpriteAnimator_Awake(Animator* self)
{
    ScriptingObject* text = Component_GetComponent(reinterpret_cast<VuruzEngine_Component*>(self),
                                                   scripting_class_get_type_object(VO2ROD_CLASS(Typeset_TYP_Text)));
    // A component the engine considers null is stored as a real null pointer.
    self->m_TextComponent = EngineObject_op_Equality(reinterpret_cast<VuruzEngine_Object*>(text), nullptr)
                                ? nullptr
                                : reinterpret_cast<Typeset_TYP_Text*>(text);
}

void TYP_SpriteAnimator_DoSpriteAnimation(Animator* self, int32_t currentCharacter, Typeset_TYP_SpriteAsset* spriteAsset,
                                          int32_t start, int32_t end, int32_t framerate)
{
    // One animation per character index. The entry outlives the routine, so a repeated request is
    // ignored until StopAllAnimations clears the dictionary.
    if (Dictionary_ContainsKey(self->m_animations, currentCharacter))
        return;
    Animation* routine = TYP_SpriteAnimator_AnimateSprite(self, currentCharacter, spriteAsset, start, end, framerate);
    MonoBehaviour_StartCoroutine(&self->base, &routine->header);
    Dictionary_Add(self->m_animations, currentCharacter, true);
}

void TYP_SpriteAnimator_StopAllAnimations(Animator* self)
{
    // Stops every coroutine on this behaviour. Clearing the dictionary afterwards lets the same
    // characters be animated again.
    MonoBehaviour_StopAllCoroutines(&self->base);
    Dictionary_Clear(self->m_animations);
}

// Only stores the arguments; the range is corrected later in SetUp, when the sprite count is read.
Typeset_TYP_SpriteAnimation* TYP_SpriteAnimator_AnimateSprite(Animator* owner, int32_t currentCharacter,
                                                     Typeset_TYP_SpriteAsset* spriteAsset, int32_t start, int32_t end,
                                                     int32_t framerate)
{
    auto* self = vo2rod_collections::NewObject<Animation>(VO2ROD_CLASS(Typeset_TYP_SpriteAnimation));
    self->state = kFirst;
    self->owner = owner;
    self->characterIndex = currentCharacter;
    self->spriteAsset = spriteAsset;
    self->start = start;
    self->end = end;
    self->framerate = framerate;
    return self;
}

// Advances the routine by one step and returns false once it has ended. Time comes in as an
// argument, so the timing here does not depend on the engine clock.
bool TYP_SpriteAnimation_Step(Animation* self, float deltaTime)
{
    // No step puts a value here, so the routine yields null each time.
    self->current = nullptr;
    switch (self->state)
    {
        case kFirst:
            if (EngineObject_op_Equality(reinterpret_cast<VuruzEngine_Object*>(self->owner->m_TextComponent), nullptr))
            {
                self->state = kEnded;
                return false;
            }
            self->state = kSetUp;
            return true;
        // On success this goes straight on to the timing code in the same step, with the elapsed
        // time at 0.
        case kSetUp:
            if (!SetUp(self))
            {
                self->state = kEnded;
                return false;
            }
            self->state = kRunning;
            break;
        case kRunning: break;
        default: return false;
    }
    // Strictly greater, and restarting from 0: the frame time is a floor between changes.
    if (self->elapsedTime > self->targetTime)
    {
        self->elapsedTime = 0.0f;
        // Drawing comes before advancing, so the first picture shown is start; the other order
        // would skip it.
        ShowFrame(self);
        NextFrame(self);
    }
    // With a target of 0.1 and steps of 0.04, the total reaches 0.12 after three running steps and
    // the fourth draws. It then restarts at 0.04, so later changes come every three steps.
    self->elapsedTime += deltaTime;
    return true;
}

VO2ROD_CLASS_BEGIN(Typeset_TYP_SpriteAnimation, VUZ_TYPESET_IMAGE, "Typeset", "TYP_SpriteAnimation",
                   VO2ROD_DEF(System_Object), kTypeAttrSealed)
    builder.Interface("System.Collections.IEnumerator");
    builder.Interface("System.IDisposable");
    const uint32_t field = kFieldAttrPrivate;
    VO2ROD_FIELD(state, "System.Int32", field);
    VO2ROD_FIELD(current, "System.Object", field);
    VO2ROD_FIELD(owner, "Typeset.TYP_SpriteAnimator", field);
    VO2ROD_FIELD(characterIndex, "System.Int32", field);
    VO2ROD_FIELD(spriteAsset, "Typeset.TYP_SpriteAsset", field);
    VO2ROD_FIELD(start, "System.Int32", field);
    VO2ROD_FIELD(end, "System.Int32", field);
    VO2ROD_FIELD(framerate, "System.Int32", field);
    VO2ROD_FIELD(currentFrame, "System.Int32", field);
    VO2ROD_FIELD(charInfo, "Typeset.TYP_CharacterInfo", field);
    VO2ROD_FIELD(materialIndex, "System.Int32", field);
    VO2ROD_FIELD(vertexIndex, "System.Int32", field);
    VO2ROD_FIELD(meshInfo, "Typeset.TYP_MeshInfo", field);
    VO2ROD_FIELD(elapsedTime, "System.Single", field);
    VO2ROD_FIELD(targetTime, "System.Single", field);
    // Virtual, because these methods are the implementations of the two interfaces' members.
    const uint32_t member = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD("MoveNext", MoveNext, "System.Boolean", "", member);
    VO2ROD_METHOD("get_Current", GetCurrent, "System.Object", "", member | kMethodAttrSpecialName);
    VO2ROD_METHOD("Reset", Reset, "System.Void", "", member);
    VO2ROD_METHOD("Dispose", Dispose, "System.Void", "", member);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(Typeset_TYP_SpriteAnimator, VUZ_TYPESET_IMAGE, "Typeset", "TYP_SpriteAnimator",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    builder.Attribute("VuruzEngine.ExecuteAlways");
    // Neither field is saved: the constructor makes the dictionary and Awake finds the text
    // component again.
    const uint32_t hidden = kFieldAttrPrivate | kFieldAttrNotSerialized;
    VO2ROD_FIELD(m_animations, "System.Collections.Generic.Dictionary`2<System.Int32,System.Boolean>", hidden);
    VO2ROD_FIELD(m_TextComponent, "Typeset.TYP_Text", hidden);
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t message = kMethodAttrPrivate;
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", pub | kMethodAttrSpecialName);
    VO2ROD_METHOD("Awake", TYP_SpriteAnimator_Awake, "System.Void", "", message);
    VO2ROD_METHOD("OnEnable", Nothing, "System.Void", "", message);
    VO2ROD_METHOD("OnDisable", Nothing, "System.Void", "", message);
    VO2ROD_METHOD("DoSpriteAnimation", TYP_SpriteAnimator_DoSpriteAnimation, "System.Void",
                  "System.Int32,Typeset.TYP_SpriteAsset,System.Int32,System.Int32,System.Int32", pub);
    VO2ROD_METHOD("StopAllAnimations", TYP_SpriteAnimator_StopAllAnimations, "System.Void", "", pub);
VO2ROD_CLASS_END()
