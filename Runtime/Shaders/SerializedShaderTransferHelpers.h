#pragma once
#include <type_traits>
#include <utility>
#include <vector>
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Utilities/CoreString.h"

// True when the last field was really read (the converting reader skips fields it does not find).
template <class TransferFunction> bool LastFieldWasRead(TransferFunction& transfer)
{
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        return transfer.DidReadLastField();
    else
    {
        (void)transfer;
        return true;
    }
}

// A field followed by the stream's alignment to four bytes.
template <class TransferFunction, class T> void TransferAligned(TransferFunction& transfer, T& data, const char* name)
{
    transfer.Transfer(data, name);
    transfer.Align();
}

// A field held wider in memory than it is stored (SInt8 in the stream, int in memory).
template <class Stored, class TransferFunction, class Held>
void TransferNarrowed(TransferFunction& transfer, Held& value, const char* name)
{
    Stored stored = static_cast<Stored>(value);
    transfer.Transfer(stored, name);
    if (IsReadingTransfer<TransferFunction>::value && LastFieldWasRead(transfer))
        value = static_cast<Held>(stored);
}

// A property name id stored as its text.
template <class TransferFunction> void TransferPropertyName(TransferFunction& transfer, FastPropertyName& name, const char* field)
{
    core::string text(IsReadingTransfer<TransferFunction>::value ? "" : name.GetName());
    transfer.Transfer(text, field);
    if (IsReadingTransfer<TransferFunction>::value && LastFieldWasRead(transfer))
        name.Init(text.c_str());
}

// A "map" node over (key, value) pairs.
template <class Key, class Value> struct SerializedMapProxy
{
    std::vector<std::pair<Key, Value>> items;
    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.TransferSTLStyleArray(items); }
};

// A tag map, held as tag ids, stored as "tags": a map of strings.
struct SerializedTagMap
{
    ShaderTagMap tags;

    static const char* GetTypeString() { return "SerializedTagMap"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        SerializedMapProxy<core::string, core::string> proxy;
        if (!IsReadingTransfer<TransferFunction>::value)
            for (const auto& tag : tags)
                proxy.items.emplace_back(ShaderTagIDToName(tag.first), ShaderTagIDToName(tag.second));
        transfer.Transfer(proxy, "tags");
        if (IsReadingTransfer<TransferFunction>::value && LastFieldWasRead(transfer))
        {
            tags.clear();
            for (const auto& tag : proxy.items)
                tags[ShaderTagNameToID(tag.first)] = ShaderTagNameToID(tag.second);
        }
    }
};
