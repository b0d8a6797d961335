/*
 * Lays out the data a scene load request carries, along with the three enums used around it. Each
 * enum is a single int32, and its named members live in a separate static-fields structure. The
 * constants further down repeat some of those members for native code.
 */
#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.SceneManagement.LoadSceneMode: Single (0) replaces the loaded scenes, Additive (1) adds.
struct VuruzEngine_SceneManagement_LoadSceneMode
{
    int32_t value__;
};
struct VuruzEngine_SceneManagement_LoadSceneMode_StaticFields
{
    int32_t Single;
    int32_t Additive;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SceneManagement_LoadSceneMode);

// VuruzEngine.SceneManagement.LocalPhysicsMode: 0, the default, means no scene-local physics.
struct VuruzEngine_SceneManagement_LocalPhysicsMode
{
    int32_t value__;
};
struct VuruzEngine_SceneManagement_LocalPhysicsMode_StaticFields
{
    int32_t None;
    int32_t Physics2D;
    int32_t Physics3D;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SceneManagement_LocalPhysicsMode);

// VuruzEngine.SceneManagement.UnloadSceneOptions: 0 none.
struct VuruzEngine_SceneManagement_UnloadSceneOptions
{
    int32_t value__;
};
struct VuruzEngine_SceneManagement_UnloadSceneOptions_StaticFields
{
    int32_t None;
    int32_t UnloadAllEmbeddedSceneObjects;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SceneManagement_UnloadSceneOptions);

// Compile-time values, so native code can pass or compare a mode without reading the enum classes'
// static fields.
constexpr int32_t kLoadSceneModeSingle = 0;
constexpr int32_t kLoadSceneModeAdditive = 1;
constexpr int32_t kLocalPhysicsModeNone = 0;

// VuruzEngine.SceneManagement.LoadSceneParameters: what a load request carries besides the scene.
struct VuruzEngine_SceneManagement_LoadSceneParameters
{
    // Both fields are plain int32 values, not the enum structures, so a mode constant can be
    // assigned directly.
    int32_t m_LoadSceneMode;
    int32_t m_LocalPhysicsMode;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SceneManagement_LoadSceneParameters);

// Here self points at the bare structure: it has no object header, unlike the classes that begin
// with a ScriptingObject.
void LoadSceneParameters_ctor(VuruzEngine_SceneManagement_LoadSceneParameters* self, int32_t mode);
void LoadSceneParameters_ctor(VuruzEngine_SceneManagement_LoadSceneParameters* self, int32_t mode,
                              int32_t physicsMode);
