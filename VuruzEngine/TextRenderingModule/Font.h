#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibDelegateTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// Font/FontTextureRebuildCallback: delegate void ()
struct VuruzEngine_Font_FontTextureRebuildCallback
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Font_FontTextureRebuildCallback);

// VuruzEngine.Font: a font asset. The engine tells it when it had to rebuild the font's texture.
struct VuruzEngine_Font
{
    VuruzEngine_Object base;
    VuruzEngine_Font_FontTextureRebuildCallback* m_FontTextureRebuildCallback;
};
typedef System_Action_1<VuruzEngine_Font*> VuruzEngine_FontAction;
VO2ROD_DECLARE_CLASS(VuruzEngine_FontAction);

struct VuruzEngine_Font_StaticFields
{
    VuruzEngine_FontAction* textureRebuilt;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Font);

void Font_ctor(VuruzEngine_Font* self);
// A Material; typed as an engine object until the managed Material class exists.
ScriptingObject* Font_get_material(VuruzEngine_Font* self);
bool Font_get_dynamic(VuruzEngine_Font* self);
int32_t Font_get_fontSize(VuruzEngine_Font* self);
bool Font_HasCharacter(VuruzEngine_Font* self, uint16_t c);
// Lock-free: safe from any thread.
void Font_add_textureRebuilt(VuruzEngine_FontAction* value);
void Font_remove_textureRebuilt(VuruzEngine_FontAction* value);
// Called by the engine by name after it rebuilt the font's texture: the static event first.
void Font_InvokeTextureRebuilt_Internal(VuruzEngine_Font* font);
