#pragma once
#include <string>
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Tests/Classes/PlayerRunFixture.h"

// The player's third presented frame of a bundle that a deferred camera renders.
class DeferredFrameRunFixture : public PlayerRunFixture
{
protected:
    // Writes the bundle from the description with its text `field` replaced by `replacement`, runs the
    // player three frames and reads the presented frame back (1125 x 2436, rows bottom first). The run
    // ends cleanly and logs no failed device work; its output is kept for further checks.
    void RenderFrame(const std::string& description, const std::string& field, const std::string& replacement,
                     ImageBuffer& image);

    PlayerRunResult m_Run;
};
