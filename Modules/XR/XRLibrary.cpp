/*
 * Forgets the library's handle at most once per load, since the cleared flag makes a repeated
 * Unload return early.
 */
#include "Modules/XR/XRLibrary.h"

XRLibrary::~XRLibrary()
{
    Unload();
}

void XRLibrary::Unload()
{
    if (!m_Loaded)
        return;
    m_Loaded = false;
    m_Handle = nullptr;
}
