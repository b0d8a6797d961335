/*
 * Chains the printer's parts in member order: the pool over the block, then the buffer and writer
 * drawing on it.
 */
#include "Modules/VuruzAnalytics/Public/Events/AnalyticsRecordPrinter.h"

namespace VuruzEngine
{
namespace Analytics
{
AnalyticsRecordPrinter::AnalyticsRecordPrinter()
    : m_Pool(m_Block, sizeof(m_Block), 64 * 1024, &JsonTempAllocator::Shared()), m_Buffer(&m_Pool, 512),
      m_Writer(m_Buffer, &m_Pool, 8), m_Ok(true)
{
}
} // namespace Analytics
} // namespace VuruzEngine
