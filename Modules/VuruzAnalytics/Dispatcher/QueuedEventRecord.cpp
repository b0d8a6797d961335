/*
 * Creates records with one reference for the caller and deletes them at the last Release.
 */
#include "Modules/VuruzAnalytics/Dispatcher/QueuedEventRecord.h"

QueuedEventRecord* QueuedEventRecord::Create()
{
    return new QueuedEventRecord();
}

void QueuedEventRecord::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}
