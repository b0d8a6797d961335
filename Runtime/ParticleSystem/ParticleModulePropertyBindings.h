#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/ParticleSystem/IParticleSystemModulePropertyBindings.h"

struct ParticlePropertyRow;

// The bindings of one module, served from its rows of the shared property list; every module's
// object is this class over its own rows.
class ParticleModulePropertyBindings : public IParticleSystemModulePropertyBindings
{
public:
    // The rows of the list in order, grouped by module.
    static size_t GetRowCount();
    // How many rows from the first belong to its module.
    static size_t CountModuleRows(size_t firstRow);

    ParticleModulePropertyBindings(size_t firstRow, size_t rowCount);

    void RegisterProperties(dynamic_array<ParticlePropertyEntry>& table) const override;
    float GetFloatValue(ParticleSystem& system, int32_t index) const override;
    void SetFloatValue(ParticleSystem& system, int32_t index, float value) const override;

    const char* GetModuleName() const;
    int32_t GetPropertyCount() const { return static_cast<int32_t>(m_Properties.size()); }

private:
    // A property is one part of a row: a curve's scalar or min scalar, a gradient's channel.
    struct Property
    {
        uint16_t row;
        uint16_t part;
    };

    const ParticlePropertyRow* m_Rows;
    dynamic_array<Property> m_Properties;
};
