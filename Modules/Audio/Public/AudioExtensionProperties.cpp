/*
 * Keeps the pairs in one unordered array; a removal can give any record a new index.
 */
#include "Modules/Audio/Public/AudioExtensionProperties.h"

AudioExtensionProperties::AudioExtensionProperties() : m_Records(kMemDynamicArray) {}

int32_t AudioExtensionProperties::GetExtensionName(int32_t index) const
{
    return Has(index) ? m_Records[index].extensionName : 0;
}

int32_t AudioExtensionProperties::GetPropertyName(int32_t index) const
{
    return Has(index) ? m_Records[index].propertyName : 0;
}

float AudioExtensionProperties::GetValue(int32_t index) const
{
    return Has(index) ? m_Records[index].propertyValue : 0.0f;
}

void AudioExtensionProperties::Add(int32_t extensionName, int32_t propertyName, float value)
{
    m_Records.push_back(AudioExtensionProperty{extensionName, propertyName, value});
}

void AudioExtensionProperties::Clear(int32_t extensionName)
{
    // From the last record down, each match is replaced by the last record.
    for (size_t i = m_Records.size(); i-- > 0;)
    {
        // Clearing 7 from the names [7, 5, 7] drops the last record, then copies 5 over the first,
        // leaving [5]. Walking downward means that the record moved into a gap has already been
        // checked.
        if (m_Records[i].extensionName != extensionName)
            continue;
        m_Records[i] = m_Records[m_Records.size() - 1];
        m_Records.resize_uninitialized(m_Records.size() - 1);
    }
}

void AudioExtensionProperties::Reset()
{
    m_Records.clear_dealloc();
}
