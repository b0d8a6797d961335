#pragma once
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"

// How an engine class serializes. It describes its fields once:
//
//   class Foo : public Bar { public: DECLARE_OBJECT_TRANSFER() ... };          // in Foo.h
//
//   template <class TransferFunction> void Foo::TransferFields(TransferFunction& transfer)
//   {
//       Bar::TransferFields(transfer);   // the base first; none for a class derived from Object
//       transfer.Transfer(m_Speed, "m_Speed");
//   }
//   IMPLEMENT_OBJECT_TRANSFER(Foo)                                             // in Foo.cpp, after it
//
// The macro defines the five Object::Transfer overrides and instantiates TransferFields for each
// kind, so derived classes in other files can call it. Write and read call TransferFields directly;
// the type-tree generation and the converting read wrap it in the root field "Base" typed with the
// class name; the reference visit calls TransferFields.

// In the class's public section (derived classes call the base's TransferFields).
#define DECLARE_OBJECT_TRANSFER()                                                                                      \
    void Transfer(BinaryStreamWriteTransfer& transfer) override;                                                       \
    void Transfer(BinaryStreamReadTransfer& transfer) override;                                                        \
    void Transfer(PPtrRemapTransfer& transfer) override;                                                               \
    void Transfer(TypeTreeGenerateTransfer& transfer) override;                                                        \
    void Transfer(ConvertingReadTransfer& transfer) override;                                                          \
    template <class TransferFunction> void TransferFields(TransferFunction& transfer);

// Generation: the root node's data is the object itself, so field offsets are relative to it.
inline void TransferObjectRoot(Object& object, TypeTreeGenerateTransfer& transfer)
{
    transfer.BeginTransfer("Base", object.GetType()->GetName(), &object, kNoTransferMetaFlags);
}

// The stored root matches whatever its type name, so a renamed class still reads.
inline bool TransferObjectRoot(Object& object, ConvertingReadTransfer& transfer)
{
    return transfer.BeginTransfer("Base", object.GetType()->GetName(), nullptr,
                                  ConvertingReadTransfer::kMatchAnyType) != ConvertingReadTransfer::kNotFound;
}

#define IMPLEMENT_OBJECT_TRANSFER(ClassName)                                                                           \
    void ClassName::Transfer(BinaryStreamWriteTransfer& transfer)                                                      \
    {                                                                                                                  \
        TransferFields(transfer);                                                                                      \
    }                                                                                                                  \
    void ClassName::Transfer(BinaryStreamReadTransfer& transfer)                                                       \
    {                                                                                                                  \
        TransferFields(transfer);                                                                                      \
    }                                                                                                                  \
    void ClassName::Transfer(PPtrRemapTransfer& transfer)                                                              \
    {                                                                                                                  \
        TransferFields(transfer);                                                                                      \
    }                                                                                                                  \
    void ClassName::Transfer(TypeTreeGenerateTransfer& transfer)                                                       \
    {                                                                                                                  \
        TransferObjectRoot(*this, transfer);                                                                           \
        TransferFields(transfer);                                                                                      \
        transfer.EndTransfer();                                                                                        \
    }                                                                                                                  \
    void ClassName::Transfer(ConvertingReadTransfer& transfer)                                                         \
    {                                                                                                                  \
        if (TransferObjectRoot(*this, transfer))                                                                       \
        {                                                                                                              \
            TransferFields(transfer);                                                                                  \
            transfer.EndTransfer();                                                                                    \
        }                                                                                                              \
    }                                                                                                                  \
    template void ClassName::TransferFields(BinaryStreamWriteTransfer&);                                               \
    template void ClassName::TransferFields(BinaryStreamReadTransfer&);                                                \
    template void ClassName::TransferFields(PPtrRemapTransfer&);                                                       \
    template void ClassName::TransferFields(TypeTreeGenerateTransfer&);                                                \
    template void ClassName::TransferFields(ConvertingReadTransfer&);
