#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Vector2.h"

struct Game_PaintMaskCanvas;
struct VuruzEngine_Camera;
struct VuruzEngine_Material;
struct VuruzEngine_Shader;
struct VuruzEngine_Sprite;
struct VuruzEngine_Texture;

// Surface kinds of a reveal.
enum RevealSurfaceKind : int32_t
{
    kRevealSurfaceMesh = 0,
    kRevealSurfaceSprite = 1,
    kRevealSurfaceImage = 2,
};

// RevealSpriteSetup: prepares a reveal at start: the materials the mask canvas lacks, and one of three
// surface objects (mesh, sprite or UI image) shown with the surface sprite and material.
struct Game_RevealSpriteSetup
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Camera* camera;
    int32_t surfaceKind;
    VuruzEngine_Sprite* surfaceSprite;
    bool useThreshold;
    float threshold;
    VuruzEngine_Texture* brushTexture;
    VuruzEngine_Vector2 brushScale;
    Game_PaintMaskCanvas* maskCanvas;
    VuruzEngine_GameObject* meshSurface;
    VuruzEngine_GameObject* spriteSurface;
    VuruzEngine_GameObject* imageSurface;
    VuruzEngine_Shader* surfaceShader;
    VuruzEngine_Shader* brushShader;
    VuruzEngine_Shader* progressShader;
    VuruzEngine_Shader* thresholdProgressShader;
    VuruzEngine_Material* brushMaterial;
};
VO2ROD_DECLARE_CLASS(Game_RevealSpriteSetup);

void RevealSpriteSetup_Start(Game_RevealSpriteSetup* self);
void RevealSpriteSetup_SetBrushTexture(Game_RevealSpriteSetup* self, VuruzEngine_Texture* texture);
void RevealSpriteSetup_ResetMask(Game_RevealSpriteSetup* self);
