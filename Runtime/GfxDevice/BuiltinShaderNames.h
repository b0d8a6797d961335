#pragma once
#include <cstdint>

// Indices of the built-in shader values by kind; a name in BuiltinShaderNames.inc maps to one of these.
enum BuiltinShaderInstanceMatrix : int32_t
{
#define BUILTIN_INSTANCE_MATRIX(identifier, name) kShaderInstanceMat##identifier,
#include "Runtime/GfxDevice/BuiltinShaderNames.inc"
    kShaderInstanceMatCount
};

enum BuiltinShaderVector : int32_t
{
#define BUILTIN_VECTOR(identifier, name) kShaderVec##identifier,
#include "Runtime/GfxDevice/BuiltinShaderNames.inc"
    kShaderVecCount
};

enum BuiltinShaderMatrix : int32_t
{
#define BUILTIN_MATRIX(identifier, name) kShaderMat##identifier,
#include "Runtime/GfxDevice/BuiltinShaderNames.inc"
    kShaderMatCount
};

enum BuiltinShaderTexture : int32_t
{
#define BUILTIN_TEXTURE(identifier, name) kShaderTex##identifier,
#include "Runtime/GfxDevice/BuiltinShaderNames.inc"
    kShaderTexCount
};

// The registry behind property-name resolution: built-in names map to small per-kind indices that
// the device fills by index. Look-ups build the registry on first use; Cleanup frees it (it is also
// freed by the static clean-up at shutdown).
class BuiltinShaderNames
{
public:
    static void Initialize();
    static void Cleanup();

    // Exact, case-sensitive; `index` is written only when the name is found.
    static bool FindInstanceMatrix(const char* name, int& index);
    static bool FindVector(const char* name, int& index);
    static bool FindMatrix(const char* name, int& index);
    static bool FindTexture(const char* name, int& index);

    // The canonical name of an index, or "<noninit>" outside the table.
    static const char* GetInstanceMatrixName(int index);
    static const char* GetVectorName(int index);
    static const char* GetMatrixName(int index);
    static const char* GetTextureName(int index);

    // Element count of the built-in array that starts at the index; 1 for every other index.
    static uint16_t GetVectorArraySize(int index);
    static uint16_t GetMatrixArraySize(int index);
};
