#pragma once
#include "VuruzEngine/CoreModule/EngineObjects.h"

// PlayerSample.AssetHolder: holds assets of the scene by its fields and, on Start, makes one copy of
// its prefab at the top of the scene, logging "AssetHolder: instantiated <name>".
struct PlayerSample_AssetHolder
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Object* prefab;
    VuruzEngine_Object* material;
    VuruzEngine_Object* mesh;
    VuruzEngine_Object* computeShader;
    VuruzEngine_Object* atlas;
    VuruzEngine_Object* mixerGroup;
    VuruzEngine_Object* sprite;
};
VO2ROD_DECLARE_CLASS(PlayerSample_AssetHolder);

void AssetHolder_Start(PlayerSample_AssetHolder* self);
