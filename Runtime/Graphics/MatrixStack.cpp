/*
 * Leaves one identity entry, so GetTop has a valid index 0.
 */
#include "Runtime/Graphics/MatrixStack.h"

void MatrixStack::Reset()
{
    depth = 1;
    matrices[0].SetIdentity();
}
