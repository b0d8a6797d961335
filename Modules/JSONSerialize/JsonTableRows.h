#pragma once
#include "Modules/JSONSerialize/JsonValueRecords.h"
#include "Runtime/Camera/PixelRect.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/RectOffset.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTableRows.h"

// The rows both JSON kinds register, in the one order they share: F names each row's commands
// (Plain<T> and Number<T> give single, array and fixed-buffer functions, Wrapper<T> the engine
// values held by managed objects, Text the strings). GUI style rows come last, from the GUI module
// once both tables exist: it owns the style record, and without it style fields are skipped.
template <class F> void AddJsonTableRows(ManagedTableRows& rows, const CoreScriptingClasses& core)
{
#define VZ_ROW(klass, kind, flags) rows.Add(klass, kind::Single, kind::Array, kind::Fixed, flags)
    VZ_ROW(rows.System("Int32"), F::template Number<int32_t>, 0);
    VZ_ROW(rows.System("Boolean"), F::template Number<uint8_t>, kManagedTransferMetaBoolean);
    VZ_ROW(rows.System("Single"), F::template Number<float>, 0);
    VZ_ROW(rows.System("String"), F::Text, 0);
    VZ_ROW(core.vector3, F::template Plain<Vector3f>, 0);
    VZ_ROW(core.vector3Int, F::template Plain<JsonInt3Record>, 0);
    VZ_ROW(core.vector2, F::template Plain<Vector2f>, 0);
    VZ_ROW(core.vector2Int, F::template Plain<JsonInt2Record>, 0);
    VZ_ROW(core.quaternion, F::template Plain<Quaternionf>, 0);
    VZ_ROW(core.color, F::template Plain<ColorRGBAf>, 0);
    VZ_ROW(core.bounds, F::template Plain<AABB>, 0);
    VZ_ROW(core.boundsInt, F::template Plain<JsonBoundsIntRecord>, 0);
    VZ_ROW(rows.System("Byte"), F::template Number<uint8_t>, 0);
    VZ_ROW(rows.System("Int16"), F::template Number<int16_t>, 0);
    VZ_ROW(rows.System("Int64"), F::template Number<int64_t>, 0);
    VZ_ROW(rows.System("Char"), F::template Number<uint16_t>, kManagedTransferMetaChar16);
    VZ_ROW(core.vector4, F::template Plain<Vector4f>, 0);
    VZ_ROW(core.rect, F::template Plain<Rectf>, 0);
    VZ_ROW(core.rectInt, F::template Plain<RectInt>, 0);
    VZ_ROW(core.matrix4x4, F::template Plain<Matrix4x4f>, 0);
    VZ_ROW(core.color32, F::template Plain<ColorRGBA32>, 0);
    VZ_ROW(core.layerMask, F::template Plain<JsonBitFieldRecord>, 0);
    VZ_ROW(core.propertyName, F::template Plain<JsonPropertyNameRecord>, 0);
    VZ_ROW(core.animationCurve, F::template Wrapper<AnimationCurve>, 0);
    VZ_ROW(core.gradient, F::template Wrapper<Gradient>, 0);
    VZ_ROW(core.rectOffset, F::template Wrapper<RectOffset>, 0);
    VZ_ROW(rows.System("SByte"), F::template Number<int8_t>, 0);
    VZ_ROW(rows.System("UInt16"), F::template Number<uint16_t>, 0);
    VZ_ROW(rows.System("UInt32"), F::template Number<uint32_t>, 0);
    VZ_ROW(rows.System("UInt64"), F::template Number<uint64_t>, 0);
    VZ_ROW(rows.System("Double"), F::template Number<double>, 0);
#undef VZ_ROW
}
