#include "Platform/UIKit/UIObject.h"

UIObject::~UIObject() = default;

void UIObject::Retain()
{
    m_RetainCount.fetch_add(1, std::memory_order_relaxed);
}

void UIObject::Release()
{
    // acq_rel: the deleting thread must see every write made before the other releases.
    if (m_RetainCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}
