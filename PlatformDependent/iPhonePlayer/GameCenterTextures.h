#pragma once

class Texture2D;
struct GameServicesImage;
struct GameServicesError;

namespace GameCenter
{
// A new 76 x 76 ARGB32 texture without content.
Texture2D* PlaceholderTexture();
// A new texture of the image's point size, filled from its PNG form; a size that cannot be made
// leaves it without content.
Texture2D* TextureFromImage(const GameServicesImage& image);
// The photo's texture when one came (also with an error), else the placeholder.
Texture2D* ImageFromPhoto(const GameServicesImage* photo, const GameServicesError* error);
} // namespace GameCenter
