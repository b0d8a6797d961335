#pragma once
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

// Name and value pairs that script extensions keep on a source or a listener. The engine reads,
// counts and clears them; only the extensions' owners add any.
struct AudioExtensionProperty
{
    int32_t extensionName;  // a PropertyName id
    int32_t propertyName;   // a PropertyName id
    float propertyValue;
};

class AudioExtensionProperties
{
public:
    AudioExtensionProperties();

    int32_t GetCount() const { return static_cast<int32_t>(m_Records.size()); }
    // 0 for an index outside [0, count).
    int32_t GetExtensionName(int32_t index) const;
    int32_t GetPropertyName(int32_t index) const;
    float GetValue(int32_t index) const;

    void Add(int32_t extensionName, int32_t propertyName, float value);
    // Removes every record of the extension; the others stay, perhaps in another order.
    void Clear(int32_t extensionName);
    // Empties the list and gives its storage back.
    void Reset();

private:
    bool Has(int32_t index) const { return index >= 0 && index < GetCount(); }
    dynamic_array<AudioExtensionProperty> m_Records;
};
