#pragma once
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLESExtensions.h"

class ApiGLES;

// Fills the record for the current GL context; the level actually used is written back into level.
void InitGraphicsCapsGLES(ApiGLES& api, GraphicsCaps& caps, int& level, const GLExtensionNameList& extensions);

bool HasFramebufferInvalidate(int level, bool clamped);
bool HasMultisampledRenderToTexture(bool clamped);
bool HasTextureStorage(const GraphicsCaps& caps, int level, bool clamped);
bool HasDrawBuffers(int level);
bool HasDisjointTimerQuery(bool clamped);

// The record the back end reads (set by InitGraphicsCapsGLES).
GraphicsCapsGLES* GetGraphicsCapsGLES();

// Shader feature bits InitGraphicsCapsGLES adjusts.
enum
{
    kShaderCapMRT4 = 0x8,
    kShaderCapMRT8 = 0x10,
    kShaderCap2DArray = 0x400,
    kShaderCapInstancing = 0x800,
    kShaderCapGeometry = 0x1000,
    kShaderCapCubeArray = 0x2000,
    kShaderCapCompute = 0x4000,
    kShaderCapRandomWrite = 0x8000,
    kShaderCapTessellation = 0x30000,
    kShaderCapES31 = 0x100000,
};
