#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/SpriteAtlas.h"

// Action<SpriteAtlas>: what registers an atlas, and what hears that one was registered.
struct VuruzEngine_U2D_SpriteAtlasAction
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_U2D_SpriteAtlasAction);

// Action<string, Action<SpriteAtlas>>: the tag asked for and the callback that registers the answer.
struct VuruzEngine_U2D_AtlasRequestAction
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_U2D_AtlasRequestAction);

// VuruzEngine.U2D.SpriteAtlasManager: the late binding of sprites to atlases that scripts load. The
// engine asks for a tag it has no atlas for; a listener answers through the callback it is given.
struct VuruzEngine_U2D_SpriteAtlasManager
{
    ScriptingObject header;
};
struct VuruzEngine_U2D_SpriteAtlasManager_StaticFields
{
    VuruzEngine_U2D_AtlasRequestAction* atlasRequested;
    VuruzEngine_U2D_SpriteAtlasAction* atlasRegistered;
    // Register as a callback, made on the first request that has a listener.
    VuruzEngine_U2D_SpriteAtlasAction* registerCallback;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_U2D_SpriteAtlasManager);

// Subscriptions may come from any thread: each is published with a compare-and-exchange. A handler
// of another delegate type raises InvalidCastException.
void SpriteAtlasManager_add_atlasRequested(VuruzEngine_U2D_AtlasRequestAction* value);
void SpriteAtlasManager_remove_atlasRequested(VuruzEngine_U2D_AtlasRequestAction* value);
void SpriteAtlasManager_add_atlasRegistered(VuruzEngine_U2D_SpriteAtlasAction* value);
void SpriteAtlasManager_remove_atlasRegistered(VuruzEngine_U2D_SpriteAtlasAction* value);

// Hands the atlas to the engine, which binds the sprites waiting for its tag. Null does nothing.
void SpriteAtlasManager_Register(VuruzEngine_U2D_SpriteAtlas* spriteAtlas);

// Entry points the engine calls by name. False when nobody listens; a listener's exception goes on to
// the engine, which logs it.
bool SpriteAtlasManager_RequestAtlas(ScriptingString* tag);
void SpriteAtlasManager_PostRegisteredAtlas(VuruzEngine_U2D_SpriteAtlas* spriteAtlas);
