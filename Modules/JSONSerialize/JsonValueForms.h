/*
 * Lists, for each engine value type, the named JSON members that make it up and the type name that
 * goes with it. Helpers hold the member lists that several types share, a macro wraps the simple
 * lists into forms, and the larger types spell out their own. Fields or local copies are handed to
 * the transfer by reference, so one list serves both directions, and a structured member such as a
 * gradient key is read through its own form. Forms with a version declare it before their first
 * member; upgrades and repairs of old data run for readers alone.
 */
#pragma once
#include <cstdint>
#include <vector>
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
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"

// The JSON text form of each engine value type: an object whose members carry the serialized field
// names. A reader's named read of a structured T opens the member's node, sets JsonForm<T>::TypeName()
// as the key for former field names and runs JsonForm<T>::Transfer over the node; a writer runs the
// same member list. Steps only a reader takes are guarded by IsReadingTransfer.
template <class T> struct JsonForm;

namespace json_forms
{
// Used for the float color's channels; the byte color passes no flags for the same four names.
constexpr TransferMetaFlags kColorChannelFlags = kHideInEditorMask;
constexpr TransferMetaFlags kBitFieldFlags = static_cast<TransferMetaFlags>(0x400001);

// Needs nothing of V but members x and y, so vectors, quaternions, integer records and rectangles
// can share it. The order of the calls is the order in which a writer is handed the members.
template <class TransferFunction, class V> void TransferXY(TransferFunction& transfer, V& v)
{
    transfer.Transfer(v.x, "x");
    transfer.Transfer(v.y, "y");
}
template <class TransferFunction, class V> void TransferXYZ(TransferFunction& transfer, V& v)
{
    TransferXY(transfer, v);
    transfer.Transfer(v.z, "z");
}
template <class TransferFunction, class V> void TransferXYZW(TransferFunction& transfer, V& v)
{
    TransferXYZ(transfer, v);
    transfer.Transfer(v.w, "w");
}
// Gives one flat object of x, y, width and height, for the float and the integer rectangle alike.
template <class TransferFunction, class R> void TransferRect(TransferFunction& transfer, R& r)
{
    TransferXY(transfer, r);
    transfer.Transfer(r.width, "width");
    transfer.Transfer(r.height, "height");
}
// The channel type follows from C while the names stay the same, which lets Gradient read a key as
// either color type under one member name.
template <class TransferFunction, class C> void TransferRGBA(TransferFunction& transfer, C& c, TransferMetaFlags flags)
{
    transfer.Transfer(c.r, "r", flags);
    transfer.Transfer(c.g, "g", flags);
    transfer.Transfer(c.b, "b", flags);
    transfer.Transfer(c.a, "a", flags);
}

// Row and column must be 0 to 3, as neither is checked; row 1, column 2 gives "e12". The names are
// static literals, so the pointer stays valid after the call.
inline const char* MatrixElementName(int row, int column)
{
    static const char* const names[4][4] = {{"e00", "e01", "e02", "e03"},
                                            {"e10", "e11", "e12", "e13"},
                                            {"e20", "e21", "e22", "e23"},
                                            {"e30", "e31", "e32", "e33"}};
    return names[row][column];
}

// The index must be below Gradient::kMaxKeys. The table lists eight names: a larger kMaxKeys would
// leave null names at its end, a smaller one would not compile.
inline const char* GradientKeyName(int i)
{
    static const char* const names[Gradient::kMaxKeys] = {"key0", "key1", "key2", "key3",
                                                          "key4", "key5", "key6", "key7"};
    return names[i];
}
// Color and alpha times are kept under separate names because the two kinds of keys have separate
// times: index 2 is "ctime2" here and "atime2" in the alpha table.
inline const char* GradientColorTimeName(int i)
{
    static const char* const names[Gradient::kMaxKeys] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                                          "ctime4", "ctime5", "ctime6", "ctime7"};
    return names[i];
}
inline const char* GradientAlphaTimeName(int i)
{
    static const char* const names[Gradient::kMaxKeys] = {"atime0", "atime1", "atime2", "atime3",
                                                          "atime4", "atime5", "atime6", "atime7"};
    return names[i];
}
} // namespace json_forms

// Body is pasted into the generated function, so it refers to the parameters by their names,
// transfer and value. It may hold several statements split by semicolons, but a comma outside
// parentheses would be taken as the start of another macro argument.
#define VURUZ_JSON_FORM(Type, Name, Body)                                                                \
    template <> struct JsonForm<Type>                                                                    \
    {                                                                                                    \
        static const char* TypeName() { return Name; }                                                   \
        template <class TransferFunction> static void Transfer(TransferFunction& transfer, Type& value) \
        {                                                                                                \
            Body;                                                                                        \
        }                                                                                                \
    };

// Type names need not be unique: both color types use "ColorRGBA", and JsonPropertyNameRecord goes
// under "string" although it is an object with an "id". Changing one changes the key under which
// former field names are looked up.
VURUZ_JSON_FORM(Vector2f, "Vector2f", json_forms::TransferXY(transfer, value))
VURUZ_JSON_FORM(Vector3f, "Vector3f", json_forms::TransferXYZ(transfer, value))
VURUZ_JSON_FORM(Vector4f, "Vector4f", json_forms::TransferXYZW(transfer, value))
VURUZ_JSON_FORM(Quaternionf, "Quaternionf", json_forms::TransferXYZW(transfer, value))
VURUZ_JSON_FORM(JsonInt2Record, "int2_storage", json_forms::TransferXY(transfer, value))
VURUZ_JSON_FORM(JsonInt3Record, "int3_storage", json_forms::TransferXYZ(transfer, value))
VURUZ_JSON_FORM(ColorRGBAf, "ColorRGBA", json_forms::TransferRGBA(transfer, value, json_forms::kColorChannelFlags))
VURUZ_JSON_FORM(ColorRGBA32, "ColorRGBA", json_forms::TransferRGBA(transfer, value, kNoTransferMetaFlags))
VURUZ_JSON_FORM(RectInt, "RectInt", json_forms::TransferRect(transfer, value))
VURUZ_JSON_FORM(JsonPropertyNameRecord, "string", transfer.Transfer(value.id, "id"))
VURUZ_JSON_FORM(AABB, "AABB", transfer.Transfer(value.center, "m_Center"); transfer.Transfer(value.extent, "m_Extent"))
VURUZ_JSON_FORM(JsonBoundsIntRecord, "BoundsInt", transfer.Transfer(value.position, "m_Position");
                transfer.Transfer(value.size, "m_Size"))
VURUZ_JSON_FORM(RectOffset, "RectOffset", transfer.Transfer(value.left, "m_Left");
                transfer.Transfer(value.right, "m_Right"); transfer.Transfer(value.top, "m_Top");
                transfer.Transfer(value.bottom, "m_Bottom"))
#undef VURUZ_JSON_FORM

template <> struct JsonForm<Rectf>
{
    static const char* TypeName() { return "Rectf"; }
    template <class TransferFunction> static void Transfer(TransferFunction& transfer, Rectf& value)
    {
        // Declares a version although no step here depends on it; RectInt has the same members and
        // declares none.
        transfer.DeclareVersion(2);
        json_forms::TransferRect(transfer, value);
    }
};

template <> struct JsonForm<Matrix4x4f>
{
    static const char* TypeName() { return "Matrix4x4f"; }
    // Members go row by row; the storage is column-major.
    template <class TransferFunction> static void Transfer(TransferFunction& transfer, Matrix4x4f& value)
    {
        // Get takes row and column, which keeps the names independent of the storage: row 0,
        // column 3 is "e03" although it is element 3 * 4 + 0 = 12 in column-major order.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(value.Get(row, column), json_forms::MatrixElementName(row, column));
    }
};

template <> struct JsonForm<JsonBitFieldRecord>
{
    static const char* TypeName() { return "BitField"; }
    template <class TransferFunction> static void Transfer(TransferFunction& transfer, JsonBitFieldRecord& value)
    {
        transfer.DeclareVersion(2);
        transfer.Transfer(value.bits, "m_Bits", json_forms::kBitFieldFlags);
        // Must follow the read of m_Bits, since it tests and widens the value just read. In
        // version 1 data 0x21 has bit 5 (0x20) set and becomes 0xFFFF0021, while 0x01 stays as it
        // is. A writer compiles without this block and needs no ReadSerializedVersion.
        if constexpr (IsReadingTransfer<TransferFunction>::value)
        {
            // Masks of version 1 stored only 16 layers; layer 5 then stood for all upper layers.
            if (transfer.ReadSerializedVersion() == 1 && (value.bits & 0x20u) != 0)
                value.bits |= 0xFFFF0000u;
        }
    }
};

template <> struct JsonForm<Gradient>
{
    static const char* TypeName() { return "Gradient"; }
    // Keys come first, in the layout the version calls for, then the times, the mode and the
    // counts. The repairs at the end rely on all of these being in place.
    template <class TransferFunction> static void Transfer(TransferFunction& transfer, Gradient& value)
    {
        transfer.DeclareVersion(2);
        if constexpr (IsReadingTransfer<TransferFunction>::value)
        {
            if (transfer.ReadSerializedVersion() <= 1)
                ReadByteKeys(transfer, value);
            else
                TransferFloatKeys(transfer, value);
        }
        else
        {
            // Writers emit the float layout, matching the declared version 2.
            TransferFloatKeys(transfer, value);
        }
        // All eight times are transferred, whatever the key counts say. The local starts from the
        // current time, so a read that leaves it untouched stores the same time again.
        for (int i = 0; i < Gradient::kMaxKeys; ++i)
        {
            uint16_t time = value.GetColorTime(i);
            transfer.Transfer(time, json_forms::GradientColorTimeName(i), kHideInEditorMask);
            value.SetColorTime(i, time);
        }
        for (int i = 0; i < Gradient::kMaxKeys; ++i)
        {
            uint16_t time = value.GetAlphaTime(i);
            transfer.Transfer(time, json_forms::GradientAlphaTimeName(i), kHideInEditorMask);
            value.SetAlphaTime(i, time);
        }
        int32_t mode = value.GetMode();
        transfer.Transfer(mode, "m_Mode");
        value.SetMode(static_cast<GradientMode>(mode));
        // The counts pass through single bytes in both directions and are stored back before the
        // range check below.
        uint8_t colorKeys = static_cast<uint8_t>(value.GetNumColorKeys());
        uint8_t alphaKeys = static_cast<uint8_t>(value.GetNumAlphaKeys());
        transfer.Transfer(colorKeys, "m_NumColorKeys");
        transfer.Transfer(alphaKeys, "m_NumAlphaKeys");
        value.SetNumColorKeys(colorKeys);
        value.SetNumAlphaKeys(alphaKeys);
        // A count of 200 fits in the byte but is cut to 8 here, before the two Ensure calls work
        // with it.
        if constexpr (IsReadingTransfer<TransferFunction>::value)
        {
            // Evaluation indexes at most eight keys of each kind.
            if (value.GetNumColorKeys() > Gradient::kMaxKeys)
                value.SetNumColorKeys(Gradient::kMaxKeys);
            if (value.GetNumAlphaKeys() > Gradient::kMaxKeys)
                value.SetNumAlphaKeys(Gradient::kMaxKeys);
            // Comes after the clamping and after keys and times are read, so it works on the final
            // data.
            value.EnsureTwoColorKeys();
            value.EnsureTwoAlphaKeys();
        }
    }

private:
    // GetKey gives a reference, so a read fills the gradient's own color through the ColorRGBAf
    // form.
    template <class TransferFunction> static void TransferFloatKeys(TransferFunction& transfer, Gradient& value)
    {
        for (int i = 0; i < Gradient::kMaxKeys; ++i)
            transfer.Transfer(value.GetKey(i), json_forms::GradientKeyName(i));
    }
    // Older data holds bytes per channel.
    template <class TransferFunction> static void ReadByteKeys(TransferFunction& transfer, Gradient& value)
    {
        for (int i = 0; i < Gradient::kMaxKeys; ++i)
        {
            // Starts from the current key, so a channel missing in the text has that key's value
            // in byte form.
            ColorRGBA32 bytes(value.GetKey(i));
            transfer.Transfer(bytes, json_forms::GradientKeyName(i));
            // Without this check an absent key would still be rounded to bytes and back: 0.5 is no
            // multiple of 1/255 and would come back slightly changed. The check has to follow the
            // key's own transfer, because the next read replaces the answer.
            if (transfer.FieldWasRead())
                value.GetKey(i) = bytes.ToColorRGBAf();
        }
    }
};

template <> struct JsonForm<KeyframeTpl<float>>
{
    static const char* TypeName() { return "Keyframe"; }
    // Runs once for each element of a curve's "m_Curve" array, with that element's node current.
    // The declared version 3 triggers no upgrade step here.
    template <class TransferFunction> static void Transfer(TransferFunction& transfer, KeyframeTpl<float>& key)
    {
        transfer.DeclareVersion(3);
        transfer.Transfer(key.time, "time");
        transfer.Transfer(key.value, "value");
        transfer.Transfer(key.inSlope, "inSlope");
        transfer.Transfer(key.outSlope, "outSlope");
        transfer.Transfer(key.weightedMode, "weightedMode");
        transfer.Transfer(key.inWeight, "inWeight");
        transfer.Transfer(key.outWeight, "outWeight");
    }
};

template <> struct JsonForm<AnimationCurve>
{
    static const char* TypeName() { return "AnimationCurve"; }
    template <class TransferFunction> static void Transfer(TransferFunction& transfer, AnimationCurve& curve)
    {
        transfer.DeclareVersion(2);
        // The transfer works on a copy because reading an array resizes the vector and fills it
        // element by element; the curve itself sees no half-read keys.
        std::vector<KeyframeTpl<float>> keys(curve.GetKeys().begin(), curve.GetKeys().end());
        transfer.Transfer(keys, "m_Curve");
        // An absent "m_Curve" leaves the curve's keys alone, while an empty array passes an empty
        // range on. If the member is no array, the copy still holds the old keys.
        if constexpr (IsReadingTransfer<TransferFunction>::value)
        {
            // Keys go through the curve's own assignment, which keeps them valid and in time order.
            if (transfer.FieldWasRead())
                curve.AssignKeys(keys.data(), keys.data() + keys.size());
        }
        // These settings go through locals that start from the curve's present values. The setters
        // run for a writer too, where they put the same values back.
        int32_t pre = curve.GetPreInfinityInternal();
        int32_t post = curve.GetPostInfinityInternal();
        int32_t rotationOrder = curve.GetRotationOrder();
        transfer.Transfer(pre, "m_PreInfinity");
        transfer.Transfer(post, "m_PostInfinity");
        transfer.Transfer(rotationOrder, "m_RotationOrder");
        curve.SetPreInfinityInternal(pre);
        curve.SetPostInfinityInternal(post);
        curve.SetRotationOrder(rotationOrder);
        // Comes last, after the keys and the infinity modes are set, so that nothing cached for
        // the former curve is used with the new one.
        if constexpr (IsReadingTransfer<TransferFunction>::value)
            curve.InvalidateCache();
    }
};

// Text written for the running game names objects by instance ID in "m_FileID"; "m_PathID" is
// written as 0 and ignored when read.
template <> struct JsonForm<JsonObjectReferenceRecord>
{
    static const char* TypeName() { return "PPtr<$>"; }
    template <class TransferFunction> static void Transfer(TransferFunction& transfer, JsonObjectReferenceRecord& value)
    {
        const TransferMetaFlags flags = static_cast<TransferMetaFlags>(0x800001);
        // A read of "m_PathID" ends in this local and is dropped when the function returns.
        int64_t pathID = 0;
        transfer.Transfer(value.instanceID, "m_FileID", flags);
        transfer.Transfer(pathID, "m_PathID", flags);
    }
};
