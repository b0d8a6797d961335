#pragma once
#include <cstdint>
#include <cstdlib>
#include <vector>
#include <rapidjson/document.h>
#include "Modules/JSONSerialize/JsonValueForms.h"
#include "Runtime/Utilities/CoreString.h"

// Just enough of a JSON reader to drive the value forms: named members of objects, integer and
// float leaves, strings, arrays and the "serializedVersion" look-up.
class JsonFormTestReader
{
public:
    explicit JsonFormTestReader(const char* text)
    {
        m_Document.Parse(text);
        m_Node = &m_Document;
    }

    template <class T> void Transfer(T& value, const char* name, TransferMetaFlags = kNoTransferMetaFlags)
    {
        m_Found = false;
        if (m_Node == nullptr || !m_Node->IsObject())
            return;
        const auto member = m_Node->FindMember(name);
        if (member == m_Node->MemberEnd())
            return;
        const rapidjson::Value* outer = m_Node;
        m_Node = &member->value;
        ReadValue(value);
        m_Node = outer;
        m_Found = true;
    }

    bool FieldWasRead() const { return m_Found; }
    uint32_t GetFlags() const { return 0; }
    void DeclareVersion(int) {}
    int ReadSerializedVersion() const
    {
        if (!m_Node->IsObject() || !m_Node->HasMember("serializedVersion"))
            return 1;
        const rapidjson::Value& version = (*m_Node)["serializedVersion"];
        const int value = version.IsInt() ? version.GetInt() : version.IsString() ? std::atoi(version.GetString()) : 0;
        return value == -1 ? 1 : value;
    }

private:
    void ReadValue(float& value) { value = m_Node->IsNumber() ? static_cast<float>(m_Node->GetDouble()) : 0.0f; }
    void ReadValue(int32_t& value) { value = m_Node->IsInt() ? m_Node->GetInt() : 0; }
    void ReadValue(int64_t& value) { value = m_Node->IsInt64() ? m_Node->GetInt64() : 0; }
    void ReadValue(uint32_t& value) { value = m_Node->IsUint() ? m_Node->GetUint() : 0; }
    void ReadValue(uint16_t& value) { value = static_cast<uint16_t>(m_Node->IsUint() ? m_Node->GetUint() : 0); }
    void ReadValue(uint8_t& value) { value = static_cast<uint8_t>(m_Node->IsUint() ? m_Node->GetUint() : 0); }
    void ReadValue(core::string& value) { value = m_Node->IsString() ? m_Node->GetString() : ""; }
    template <class T> void ReadValue(std::vector<T>& values)
    {
        if (m_Node->IsNull())
            values.clear();
        if (!m_Node->IsArray())
            return;
        const rapidjson::Value* array = m_Node;
        values.assign(array->Size(), T());
        for (rapidjson::SizeType i = 0; i < array->Size(); ++i)
        {
            m_Node = &(*array)[i];
            ReadValue(values[i]);
        }
        m_Node = array;
    }
    template <class T> void ReadValue(T& value) { JsonForm<T>::Transfer(*this, value); }

    rapidjson::Document m_Document;
    const rapidjson::Value* m_Node = nullptr;
    bool m_Found = false;
};

template <> struct IsReadingTransfer<JsonFormTestReader> : std::true_type
{
};
