#include "Modules/IMGUI/GUIStyle.h"

GUIStyle::GUIStyle()
{
    for (RectOffset& offset : m_Offsets)
        offset = RectOffset{0, 0, 0, 0};
}
