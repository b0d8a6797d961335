#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/AnimationCurve.h"
#include "VuruzEngine/CoreModule/Bounds.h"
#include "VuruzEngine/CoreModule/BoundsInt.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/Color32.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/LayerMask.h"
#include "VuruzEngine/CoreModule/Matrix4x4.h"
#include "VuruzEngine/CoreModule/PropertyName.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/Rect.h"
#include "VuruzEngine/CoreModule/RectInt.h"
#include "VuruzEngine/CoreModule/RectOffset.h"
#include "VuruzEngine/CoreModule/Gradient.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector2Int.h"
#include "VuruzEngine/CoreModule/Vector3.h"
#include "VuruzEngine/CoreModule/Vector3Int.h"
#include "VuruzEngine/CoreModule/Vector4.h"

// Script classes of the field-transfer tests, in image "FieldTransferTests.dll", as the compiler lays
// them out:
//   class Abc : MonoBehaviour { public int a = 1; public bool b = true; public int c = 3; }
//   [Serializable] class Inner { public float x; }
//   class Example : MonoBehaviour, ISerializationCallbackReceiver { public int a; [SerializeField] Inner b;
//       public List<Inner> list; public GameObject texture; int c; callbacks append to CallbackLog() }
//   class Rows : MonoBehaviour { one field and one array field of every fixed row, then public string text }
//   class Collections : MonoBehaviour { public List<int> ints; public int[] numbers; public Inner[] inners;
//       public string[] texts; public GameObject[] objects; public Packed packed; }
//   struct IntBuffer { public int FixedElementField; }
//   [Serializable] struct Packed { fixed int data[4]; public int count; }
//   [Serializable] class Link1 .. Link9 { public int v; public Link(n+1) next; }   (Link9 has no next)
//   class Chain : MonoBehaviour { public Link1 first; }
//   enum Wide : long;  class WideHolder : MonoBehaviour { public Wide wide; public int after; }
//   class Wrapped : MonoBehaviour { an AnimationCurve, a Gradient and a RectOffset field, each followed by
//       its array field }
#define VUZ_FIELD_TRANSFER_TEST_IMAGE "FieldTransferTests.dll"

struct FieldTests_Inner
{
    ScriptingObject header;
    float x;
};

struct FieldTests_Abc
{
    VuruzEngine_MonoBehaviour base;
    int32_t a;
    uint8_t b;
    int32_t c;
};

struct FieldTests_Example
{
    VuruzEngine_MonoBehaviour base;
    int32_t a;
    FieldTests_Inner* b;
    ManagedList<FieldTests_Inner*>* list;
    ScriptingObject* texture;
    int32_t c;
};

// The rows that hold plain values: (field, managed type). Each has a single field and an array field.
#define VUZ_FIELD_TEST_PLAIN_ROWS(X)                                                                                   \
    X(i32, int32_t, "System.Int32")                                                                                    \
    X(boolean, uint8_t, "System.Boolean")                                                                              \
    X(f32, float, "System.Single")                                                                                     \
    X(vector3, VuruzEngine_Vector3, "VuruzEngine.Vector3")                                                             \
    X(vector2, VuruzEngine_Vector2, "VuruzEngine.Vector2")                                                             \
    X(quaternion, VuruzEngine_Quaternion, "VuruzEngine.Quaternion")                                                    \
    X(color, VuruzEngine_Color, "VuruzEngine.Color")                                                                   \
    X(bounds, VuruzEngine_Bounds, "VuruzEngine.Bounds")                                                                \
    X(u8, uint8_t, "System.Byte")                                                                                      \
    X(i16, int16_t, "System.Int16")                                                                                    \
    X(i64, int64_t, "System.Int64")                                                                                    \
    X(char16, uint16_t, "System.Char")                                                                                 \
    X(vector4, VuruzEngine_Vector4, "VuruzEngine.Vector4")                                                             \
    X(rect, VuruzEngine_Rect, "VuruzEngine.Rect")                                                                      \
    X(matrix, VuruzEngine_Matrix4x4, "VuruzEngine.Matrix4x4")                                                          \
    X(color32, VuruzEngine_Color32, "VuruzEngine.Color32")                                                             \
    X(layerMask, VuruzEngine_LayerMask, "VuruzEngine.LayerMask")                                                       \
    X(propertyName, VuruzEngine_PropertyName, "VuruzEngine.PropertyName")                                              \
    X(i8, int8_t, "System.SByte")                                                                                      \
    X(u16, uint16_t, "System.UInt16")                                                                                  \
    X(u32, uint32_t, "System.UInt32")                                                                                  \
    X(u64, uint64_t, "System.UInt64")                                                                                  \
    X(f64, double, "System.Double")                                                                                   \
    X(vector3Int, VuruzEngine_Vector3Int, "VuruzEngine.Vector3Int")                                                    \
    X(vector2Int, VuruzEngine_Vector2Int, "VuruzEngine.Vector2Int")                                                    \
    X(boundsInt, VuruzEngine_BoundsInt, "VuruzEngine.BoundsInt")                                                       \
    X(rectInt, VuruzEngine_RectInt, "VuruzEngine.RectInt")

#define VUZ_FIELD_TEST_ROW_MEMBERS(name, type, managed)                                                                \
    type name;                                                                                                         \
    ScriptingArray* name##Array;

struct FieldTests_Rows
{
    VuruzEngine_MonoBehaviour base;
    VUZ_FIELD_TEST_PLAIN_ROWS(VUZ_FIELD_TEST_ROW_MEMBERS)
    ScriptingString* text;
    ScriptingArray* textArray;
};

struct FieldTests_IntBuffer
{
    int32_t FixedElementField;
    int32_t rest[3];
};

struct FieldTests_Packed
{
    FieldTests_IntBuffer data;
    int32_t count;
};

struct FieldTests_Collections
{
    VuruzEngine_MonoBehaviour base;
    ManagedList<int32_t>* ints;
    ScriptingArray* numbers;
    ScriptingArray* inners;
    ScriptingArray* texts;
    ScriptingArray* objects;
    FieldTests_Packed packed;
};

struct FieldTests_Chain
{
    VuruzEngine_MonoBehaviour base;
    ScriptingObject* first;
};

struct FieldTests_WideHolder
{
    VuruzEngine_MonoBehaviour base;
    int64_t wide;
    int32_t after;
};

// Managed objects that own an engine value.
struct FieldTests_Wrapped
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_AnimationCurve* curve;
    ScriptingArray* curveArray;
    VuruzEngine_Gradient* gradient;
    ScriptingArray* gradientArray;
    VuruzEngine_RectOffset* offset;
    ScriptingArray* offsetArray;
};

VO2ROD_DECLARE_CLASS(FieldTests_Inner);
VO2ROD_DECLARE_CLASS(FieldTests_Abc);
VO2ROD_DECLARE_CLASS(FieldTests_Example);
VO2ROD_DECLARE_CLASS(FieldTests_Rows);
VO2ROD_DECLARE_CLASS(FieldTests_Collections);
VO2ROD_DECLARE_CLASS(FieldTests_Chain);
VO2ROD_DECLARE_CLASS(FieldTests_WideHolder);
VO2ROD_DECLARE_CLASS(FieldTests_Wrapped);

// "before:<class>" and "after:<class>" per callback of Example, in call order.
std::vector<std::string>& CallbackLog();
