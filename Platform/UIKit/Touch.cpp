#include "Platform/UIKit/Touch.h"
#include "Platform/UIKit/View.h"

Touch::Touch(View* view) : m_View(view)
{
    if (m_View != nullptr)
        m_View->Retain();
}

Touch::~Touch()
{
    if (m_View != nullptr)
        m_View->Release();
}

void Touch::MoveTo(const CGPoint& location, double timestamp, Phase phase)
{
    m_PreviousLocation = phase == kBegan ? location : m_Location;
    m_Location = location;
    m_Timestamp = timestamp;
    m_Phase = phase;
}

CGPoint Touch::GetLocationInView(const View* view) const
{
    return view == m_View ? m_Location : m_View->ConvertPoint(m_Location, view);
}

CGPoint Touch::GetPreviousLocationInView(const View* view) const
{
    return view == m_View ? m_PreviousLocation : m_View->ConvertPoint(m_PreviousLocation, view);
}
