#include "Runtime/PreloadManager/PreloadData.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"

namespace
{
const bool s_PreloadDataHooksSet = SetNativeClassHooks(
    TypeRecords::PreloadData, NativeClassHooks{&NativeObjectFactory<PreloadData>,
                                               static_cast<int32_t>(sizeof(PreloadData)), nullptr, nullptr, nullptr});
} // namespace

PreloadData::PreloadData(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Assets(label), m_ExplicitDataLayout(false)
{
    (void)s_PreloadDataHooksSet;
}

PreloadData::~PreloadData() = default;

const Vuruz::Type* PreloadData::GetType() const
{
    return &TypeRecords::PreloadData;
}

const Vuruz::Type* PreloadData::GetStaticType()
{
    return &TypeRecords::PreloadData;
}

template <class TransferFunction> void PreloadData::TransferFields(TransferFunction& transfer)
{
    NamedObject::TransferFields(transfer);
    transfer.Transfer(m_Assets, "m_Assets");
    transfer.Align();
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    transfer.Align();
    transfer.Transfer(m_ExplicitDataLayout, "m_ExplicitDataLayout");
}
IMPLEMENT_OBJECT_TRANSFER(PreloadData)
