#include "Runtime/Mono/TextAsset.h"
#include <cstring>
#include <type_traits>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"

namespace
{
const bool s_TextAssetHooksSet = SetNativeClassHooks(
    TypeRecords::TextAsset, NativeClassHooks{&NativeObjectFactory<TextAsset>, static_cast<int32_t>(sizeof(TextAsset)),
                                             nullptr, nullptr, nullptr});

// The text's node flags as files store them.
constexpr TransferMetaFlags kScriptTextMetaFlags = 0x4000001;
} // namespace

TextAsset::TextAsset(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode), m_Script(kMemString)
{
    (void)s_TextAssetHooksSet;
}

TextAsset::~TextAsset() = default;

const Vuruz::Type* TextAsset::GetType() const
{
    return &TypeRecords::TextAsset;
}

const Vuruz::Type* TextAsset::GetStaticType()
{
    return &TypeRecords::TextAsset;
}

void TextAsset::SetText(const core::string& text)
{
    m_Script.assign(text.c_str(), text.size());
}

ScriptingArrayPtr TextAsset::GetBytes() const
{
    const CommonScriptingClasses* classes = GetCommonScriptingClassesIfAvailable();
    if (classes == nullptr || classes->byteClass == nullptr)
        return nullptr;
    ScriptingArrayPtr array = scripting_array_new(classes->byteClass, 1, m_Script.size());
    if (array != nullptr && !m_Script.empty())
        std::memcpy(scripting_array_element_address(array, 1, 0), m_Script.c_str(), m_Script.size());
    return array;
}

template <class TransferFunction> void TextAsset::TransferFields(TransferFunction& transfer)
{
    NamedObject::TransferFields(transfer);
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
        return;
    else if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        // A stored layout without the field keeps the current text.
        core::string text(m_Script);
        transfer.Transfer(text, "m_Script", kScriptTextMetaFlags);
        if (transfer.DidReadLastField())
            m_Script = text;
    }
    else
        transfer.Transfer(m_Script, "m_Script", kScriptTextMetaFlags);
}
IMPLEMENT_OBJECT_TRANSFER(TextAsset)
