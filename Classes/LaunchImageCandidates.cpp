/*
 * Builds the ordered list of launch image names for a device. LaunchImageCandidates takes the
 * orientation suffix from LaunchImageOrientationSuffix, adds names specific to the idiom or screen
 * size, and ends with the general ones. It only makes names and does not look for the images.
 */
#include "Classes/LaunchImageCandidates.h"

const char* LaunchImageOrientationSuffix(int32_t orientation, const LaunchOrientationMask& mask)
{
    const bool portrait = mask.portrait || mask.portraitUpsideDown;
    const bool landscape = mask.landscapeLeft || mask.landscapeRight;
    if ((orientation == 1 || orientation == 2) && portrait)
        return "-Portrait";
    // Landscape is also chosen when the mask has no portrait, whatever the orientation: 1 with a
    // landscape-only mask gives "-Landscape", while 3 with a portrait-only mask falls through to
    // "-Portrait".
    if (((orientation == 3 || orientation == 4) && landscape) || !portrait)
        return "-Landscape";
    return "-Portrait";
}

std::vector<std::string> LaunchImageCandidates(int64_t idiom, const LaunchOrientationMask& mask, const CGSize& screen,
                                               int32_t orientation, double scale)
{
    const std::string suffix = LaunchImageOrientationSuffix(orientation, mask);
    std::vector<std::string> names;
    // A pad ignores the screen size: portrait at scale 2 gives "LaunchImage-700-Portrait@2x~ipad",
    // then "LaunchImage".
    if (idiom == 1)
    {
        names.push_back("LaunchImage-700" + suffix + (scale <= 1 ? "" : "@2x") + "~ipad");
        names.push_back("LaunchImage");
        return names;
    }
    // Either side may match, so 320 by 568 and 568 by 320 are treated alike. The comparison is
    // exact, and other sizes get only the general names.
    const auto sized = [&screen](double points) { return screen.width == points || screen.height == points; };
    if (sized(568))
    {
        names.push_back("LaunchImage-700-568h@2x");
        names.push_back("LaunchImage~568h");
    }
    else if (sized(667))
    {
        if (scale < 2)
            names.push_back("LaunchImage-800-667h");
        names.push_back("LaunchImage-800-667h@2x");
        names.push_back("LaunchImage~667h");
    }
    else if (sized(736))
    {
        // Below scale 3 the name without a scale mark is tried first, with the @3x image as the
        // next choice.
        if (scale < 3)
            names.push_back("LaunchImage-800" + suffix + "-736h");
        names.push_back("LaunchImage-800" + suffix + "-736h@3x");
        names.push_back("LaunchImage~736h");
    }
    else if (sized(812))
    {
        if (scale < 3)
            names.push_back("LaunchImage-1100" + suffix + "-2436h");
        names.push_back("LaunchImage-1100" + suffix + "-2436h@3x");
    }
    // A screen of 375 by 812 at scale 3 in portrait ends up with
    // "LaunchImage-1100-Portrait-2436h@3x", "LaunchImage@2x" and "LaunchImage".
    if (scale > 1)
        names.push_back("LaunchImage@2x");
    names.push_back("LaunchImage");
    return names;
}
