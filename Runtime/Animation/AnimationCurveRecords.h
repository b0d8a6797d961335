#pragma once
// The editable curves of an animation clip: rotation, Euler, position and scale curves of a
// transform path, float curves of any component property and object-reference (PPtr) curves,
// with their stored forms. Rotation curves and their packed form come from the mesh library.
#include <cstdint>
#include <type_traits>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/Type.h"
#include "Runtime/Graphics/Mesh/CompressedAnimationCurve.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/AnimationCurveTransfer.h"
#include "Runtime/Math/Vector3Transfer.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"


// Vector and rotation keys are stored under the same names as float keys.
template <> struct CurveSerializedNames<Vector3f>
{
    static const char* Key() { return "Keyframe"; }
    static const char* Curve() { return "AnimationCurve"; }
};
template <> struct CurveSerializedNames<Quaternionf>
{
    static const char* Key() { return "Keyframe"; }
    static const char* Curve() { return "AnimationCurve"; }
};
template <> struct IsStreamMemoryImage<KeyframeTpl<Vector3f>> : std::true_type
{
};
template <> struct IsStreamMemoryImage<KeyframeTpl<Quaternionf>> : std::true_type
{
};

struct Vector3Curve
{
    core::string path;
    AnimationCurveVec3 curve;

    Vector3Curve() : path(kMemString) {}
    static const char* GetTypeString() { return "Vector3Curve"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
    }
};

// One switch of a PPtr curve: from "time" on the property refers to "value".
struct PPtrKeyframe
{
    float time;
    PPtr<Object> value;

    PPtrKeyframe() : time(0.0f) {}
    PPtrKeyframe(float t, PPtr<Object> v) : time(t), value(v) {}
    static const char* GetTypeString() { return "PPtrKeyframe"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
    }
};

// The type tree names the 4-byte field "Type*".
struct CurveClassIDValue
{
    int32_t id;
};
template <> struct SerializeTraits<CurveClassIDValue>
{
    static const char* GetTypeString() { return "Type*"; }
    template <class TransferFunction> static void Transfer(CurveClassIDValue& data, TransferFunction& transfer)
    {
        transfer.TransferBasicData(data.id);
    }
};
template <class TransferFunction> void TransferCurveClassIDValue(TransferFunction& transfer, int32_t& id)
{
    CurveClassIDValue value{id};
    transfer.Transfer(value, "classID");
    id = value.id;
}

// "classID" is stored as the class's persistent type ID, -1 for none; an ID this build does not
// know reads as no class.
template <class TransferFunction> void TransferCurveClassID(TransferFunction& transfer, const Vuruz::Type*& type)
{
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
        return;
    else if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        ConversionFunction conversion = nullptr;
        const int32_t result =
            transfer.BeginTransfer("classID", "Type*", &conversion, ConvertingReadTransfer::kMatchAnyType);
        if (result == ConvertingReadTransfer::kNotFound)
            return;
        int32_t id = -1;
        if (transfer.GetCurrentNode().GetNode().m_ByteSize == static_cast<int32_t>(sizeof(int32_t)))
            transfer.ReadCurrentValue(id);
        type = id != -1 ? Vuruz::Type::FindTypeByPersistentTypeID(id) : nullptr;
        transfer.EndTransfer();
    }
    else
    {
        int32_t id = type != nullptr ? type->GetPersistentTypeID() : -1;
        TransferCurveClassIDValue(transfer, id);
        if constexpr (IsReadingTransfer<TransferFunction>::value)
            type = id != -1 ? Vuruz::Type::FindTypeByPersistentTypeID(id) : nullptr;
    }
}

struct FloatCurve
{
    core::string path;
    core::string attribute;
    const Vuruz::Type* classID;
    PPtr<MonoScript> script;
    AnimationCurve curve;

    FloatCurve() : path(kMemString), attribute(kMemString), classID(nullptr) {}
    static const char* GetTypeString() { return "FloatCurve"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(path, "path");
        TransferCurveClassID(transfer, classID);
        transfer.Transfer(script, "script");
    }
};

struct PPtrCurve
{
    core::string path;
    core::string attribute;
    const Vuruz::Type* classID;
    PPtr<MonoScript> script;
    dynamic_array<PPtrKeyframe> curve;

    PPtrCurve() : path(kMemString), attribute(kMemString), classID(nullptr), curve(kMemDynamicArray) {}
    static const char* GetTypeString() { return "PPtrCurve"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Align();
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(path, "path");
        TransferCurveClassID(transfer, classID);
        transfer.Transfer(script, "script");
    }
};

template <> struct SerializeTraits<QuaternionCurve>
{
    static const char* GetTypeString() { return "QuaternionCurve"; }
    template <class TransferFunction> static void Transfer(QuaternionCurve& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.curve, "curve");
        transfer.Transfer(data.path, "path");
    }
};

template <> struct SerializeTraits<CompressedAnimationCurve>
{
    static const char* GetTypeString() { return "CompressedAnimationCurve"; }
    template <class TransferFunction> static void Transfer(CompressedAnimationCurve& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_Path, "m_Path");
        transfer.Transfer(data.m_Times, "m_Times");
        transfer.Transfer(data.m_Values, "m_Values");
        transfer.Transfer(data.m_Slopes, "m_Slopes");
        transfer.Transfer(data.m_PreInfinity, "m_PreInfinity");
        transfer.Transfer(data.m_PostInfinity, "m_PostInfinity");
    }
};

// Strings and key arrays hold no pointers into themselves: the records move by byte copy.
template <> struct IsBitwiseRelocatable<QuaternionCurve> : std::true_type
{
};
template <> struct IsBitwiseRelocatable<Vector3Curve> : std::true_type
{
};
template <> struct IsBitwiseRelocatable<FloatCurve> : std::true_type
{
};
template <> struct IsBitwiseRelocatable<PPtrCurve> : std::true_type
{
};
template <> struct IsBitwiseRelocatable<CompressedAnimationCurve> : std::true_type
{
};

// The packed form of one rotation curve; times below 0 come back shifted so the earliest is 0.
void CompressRotationCurve(const QuaternionCurve& source, CompressedAnimationCurve& destination);
// Packed data whose vectors are short of bytes, wider than 32 bits, disagree on the key count or
// hold other than 4 or 8 slopes per key is refused: the curve is left empty (keeping its rotation
// order) and an error is logged; false then.
bool DecompressRotationCurve(const CompressedAnimationCurve& source, QuaternionCurve& destination);
