/*
 * Makes the images and sounds that a bundle description names under the generated prefix.
 * WritePlaceholderAssets gathers the names from all scenes, and WriteOne writes each file: images
 * come from DrawImage, sounds from Tone. DrawImage tries the built-in drawings first and then the
 * JSON pictures of the source folder, which are cached by their text behind a lock.
 * DrawGeneratedImage takes the same route but hands the pixels back in memory. Canvas rows run
 * bottom first on all these paths, so pictures are flipped when they are copied in.
 */
#include "Tools/DataTool/Bundle/PlaceholderAssets.h"
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <algorithm>
#include <map>
#include <mutex>
#include <vector>
#include "Runtime/Graphics/Image/ImageEncoding.h"
#include "Tools/DataTool/Audio/ResourceFileWriter.h"
#include "Tools/DataTool/Bundle/BundleDescription.h"
#include "Tools/DataTool/Bundle/PictureDrawing.h"

// WritePlaceholderAssets compares exactly ten characters, the length of this string, so a new
// prefix needs that number changed too.
const char* const kGeneratedPrefix = "Generated/";

namespace
{
namespace fs = std::filesystem;

const char* const kImagesFolder = "Images/";
const char* const kSoundsFolder = "Sounds/";
// Frames a second. Tone counts its samples by it and WriteOne passes it on for the WAV, so pitch
// and length are right only while both use the same rate.
const int kSoundRate = 22050;

// RGBA with four bytes a pixel, bottom row first, fully transparent at the start.
struct Canvas
{
    int width;
    int height;
    std::vector<uint8_t> pixels;

    Canvas(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h) * 4, 0) {}
    // Replaces the pixel without blending, so later drawing hides earlier drawing. Points off the
    // canvas are ignored.
    void Set(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        uint8_t* at = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
        at[0] = r;
        at[1] = g;
        at[2] = b;
        at[3] = a;
    }
    // Every pixel whose centre, in cell-relative units 0..1, the shape covers; the shape gives the alpha.
    void Fill(int x0, int y0, int size, const std::function<float(float, float)>& alpha, uint8_t shade = 255)
    {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                // Here y grows upwards, as row 0 is the bottom one. Pixels with no alpha are
                // skipped and keep what they held.
                const float a = alpha((x + 0.5f) / size, (y + 0.5f) / size);
                if (a > 0)
                    Set(x0 + x, y0 + y, shade, shade, shade, uint8_t(std::lround(std::fmin(a, 1.0f) * 255)));
            }
    }
};

float Disc(float x, float y)
{
    // The limit is a squared radius: about 0.469 of the cell, or 30 pixels in a cell of 64, which
    // leaves a margin of some 2 pixels.
    const float dx = x - 0.5f, dy = y - 0.5f;
    return dx * dx + dy * dy <= 0.22f ? 1.0f : 0.0f;
}

// The glyphs of the digits, three columns by five rows, top row first.
const char* const kDigits[10] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                 "101101111001001", "111100111001111", "111100111101111", "111001001001001",
                                 "111101111101111", "111101111001111"};

// Centres the number in its cell with whole-pixel blocks. A cell of 64 gives blocks of 6; "12" is
// then 2 * 24 - 6 = 42 wide and starts 11 from the left, and its 30 rows of pixels run from 17 to
// 46. The number must not be negative, because a minus sign would index outside kDigits.
void DrawNumber(Canvas& canvas, int x0, int y0, int cell, int number)
{
    const std::string text = std::to_string(number);
    const int scale = cell / 10;
    const int width = int(text.size()) * 4 * scale - scale;
    int left = x0 + (cell - width) / 2;
    // One past the number's upper edge; glyph rows are laid downwards from here.
    const int top = y0 + (cell + 5 * scale) / 2;
    for (char digit : text)
    {
        const char* glyph = kDigits[digit - '0'];
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 3; ++column)
                if (glyph[row * 3 + column] == '1')
                    for (int y = 0; y < scale; ++y)
                        for (int x = 0; x < scale; ++x)
                            // Images are stored bottom row first.
                            canvas.Set(left + column * scale + x, top - (row + 1) * scale + y, 40, 40, 40, 255);
        left += 4 * scale;
    }
}

// The images the tool can draw, by file name.
std::unique_ptr<Canvas> Draw(const std::string& name)
{
    // Stays null for a name not known here, which sends DrawImage on to the described pictures.
    std::unique_ptr<Canvas> made;
    const int cell = 64;
    if (name == "square.png" || name == "circle.png" || name == "triangle.png" || name == "lock.png" ||
        name == "brush.png")
    {
        // As y grows upwards, the triangle below is widest at y = 0, its base, and narrows to a
        // point at the top.
        made.reset(new Canvas(cell, cell));
        if (name == "square.png")
            made->Fill(0, 0, cell, [](float, float) { return 1.0f; });
        else if (name == "circle.png")
            made->Fill(0, 0, cell, Disc);
        else if (name == "triangle.png")
            made->Fill(0, 0, cell, [](float x, float y) { return std::fabs(x - 0.5f) <= 0.5f * (1 - y) ? 1.0f : 0.0f; });
        else if (name == "brush.png")
            made->Fill(0, 0, cell, [](float x, float y) {
                // Doubled so that it reaches 1 at the middle of the cell's sides. The alpha falls
                // off smoothly from the centre: halfway out it is 1 - 0.25 = 0.75.
                const float d = std::sqrt((x - 0.5f) * (x - 0.5f) + (y - 0.5f) * (y - 0.5f)) * 2;
                return d >= 1 ? 0.0f : 1 - d * d;
            });
        else
            made->Fill(0, 0, cell, [](float x, float y) {
                // The body fills the lower part, and the shackle is the upper half of a ring
                // centred on the body's top edge, so the two join without a gap.
                const bool body = x > 0.15f && x < 0.85f && y > 0.05f && y < 0.55f;
                const float dx = x - 0.5f, dy = y - 0.55f;
                const float ring = std::sqrt(dx * dx + dy * dy);
                const bool shackle = y >= 0.55f && ring > 0.2f && ring < 0.3f;
                return body || shackle ? 1.0f : 0.0f;
            }, 90);
        return made;
    }
    if (name == "numbers.png")
    {
        // Numbers 1 to 56, eight to a row, the first row at the top.
        made.reset(new Canvas(cell * 8, cell * 7));
        for (int number = 1; number <= 56; ++number)
        {
            // Number 1 is in column 0, row 0 and starts at y = 384, the topmost row of cells;
            // number 56 is in column 7, row 6 and starts at y = 0.
            const int column = (number - 1) % 8, row = (number - 1) / 8;
            const int x0 = column * cell, y0 = (6 - row) * cell;
            // The tile has to come before its number, which overwrites it. The 5% left free on
            // each side stays transparent and separates neighbouring cells.
            made->Fill(x0, y0, cell, [](float x, float y) { return x > 0.05f && x < 0.95f && y > 0.05f && y < 0.95f ? 1.0f : 0.0f; }, 235);
            DrawNumber(*made, x0, y0, cell, number);
        }
    }
    return made;
}

// A tone whose pitch comes from the name, so each id sounds apart and the bytes never change; it
// starts after `lead` seconds of silence.
std::vector<float> Tone(const std::string& name, float lead)
{
    // FNV-1a over the name's bytes; the multiplication is meant to wrap at 32 bits.
    uint32_t hash = 2166136261u;
    for (char c : name)
        hash = (hash ^ uint8_t(c)) * 16777619u;
    // Semitones above the base pitch, from a major pentatonic scale. There must be eight, as three
    // bits of the hash choose one.
    const double scale[] = {0, 2, 4, 7, 9, 12, 14, 16};
    // A name with this ending gets eight notes of a quarter second, about two seconds in all;
    // other names get one note of a sixth of a second.
    const bool music = name.size() > 10 && name.compare(name.size() - 10, 10, "_music.wav") == 0;
    const int notes = music ? 8 : 1;
    const int noteFrames = music ? kSoundRate / 4 : kSoundRate / 6;
    std::vector<float> samples(static_cast<size_t>(std::lround(double(lead) * kSoundRate)), 0.0f);
    for (int note = 0; note < notes; ++note)
    {
        // Each note takes the next three bits of the hash, so eight notes use 24 of its 32. A step
        // of 12 doubles the 330 Hz base to 660 Hz.
        const double step = scale[(hash >> (note * 3)) % 8];
        const double frequency = 330.0 * std::pow(2.0, step / 12.0);
        for (int i = 0; i < noteFrames; ++i)
        {
            const double t = double(i) / kSoundRate;
            // Falls evenly from 1 to almost 0, so a note fades out before the next begins and
            // there is no jump between them.
            const double envelope = 1.0 - double(i) / noteFrames;
            samples.push_back(float(0.4 * envelope * std::sin(2 * M_PI * frequency * t)));
        }
    }
    return samples;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may fail to reach the disk only on closing, so that result counts too. fclose
    // stands first in the condition so that the file is closed even after a failed write.
    if (file != nullptr)
        written = std::fclose(file) == 0 && written;
    if (!written)
        error = "cannot write '" + path + "'";
    return written;
}

// A picture of the game's own, "Pictures/<stem>.json" in the source folder, stored bottom row first.
std::unique_ptr<Canvas> DrawDescribed(const std::string& name, const std::string& sourceFolder, std::string& error)
{
    // The name must be longer than its ending, so ".png" alone gives an empty stem.
    const std::string stem = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0 ? name.substr(0, name.size() - 4) : "";
    // Null with no error set means there is no such picture, and DrawImage words the message; null
    // with an error means the picture was found but is bad.
    if (stem.empty() || stem.find('/') != std::string::npos)
        return nullptr;
    const std::string relative = "Pictures/" + stem + ".json";
    // The folder is joined as it stands, so it must end with a separator.
    FILE* file = std::fopen((sourceFolder + relative).c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    std::string text;
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        text.append(chunk, got);
    std::fclose(file);
    // Validation draws a level's pictures for its checks and again for the bundle it builds: the same
    // text gives the same picture, so it is drawn once a run.
    static std::mutex drawnLock;
    // Keyed by the whole text and not the name, so a changed file is drawn anew. Entries stay
    // until the program ends.
    static std::map<std::string, std::shared_ptr<const Picture>> drawn;
    std::shared_ptr<const Picture> found;
    {
        // Held only for the lookup, so threads can draw different pictures at the same time.
        std::lock_guard<std::mutex> lock(drawnLock);
        const auto at = drawn.find(text);
        if (at != drawn.end())
            found = at->second;
    }
    if (!found)
    {
        std::shared_ptr<Picture> picture(new Picture);
        if (!DrawPicture(text, *picture, error))
        {
            error = relative + ":" + error;
            return nullptr;
        }
        std::lock_guard<std::mutex> lock(drawnLock);
        // Two threads may have drawn the same text meanwhile; emplace keeps the first picture and
        // both go on with that one. Failed pictures never get here, so they report their error
        // each time.
        found = drawn.emplace(text, picture).first->second;
    }
    const Picture& picture = *found;
    std::unique_ptr<Canvas> made(new Canvas(picture.width, picture.height));
    const size_t row = size_t(picture.width) * 4;
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(&picture.pixels[size_t(y) * row], row, &made->pixels[size_t(picture.height - 1 - y) * row]);
    return made;
}

// The image by its file name under the images folder: the tool's own drawings, then the pictures.
std::unique_ptr<Canvas> DrawImage(const std::string& file, const std::string& sourceFolder, std::string& error)
{
    std::unique_ptr<Canvas> canvas = Draw(file);
    if (!canvas)
        canvas = DrawDescribed(file, sourceFolder, error);
    // DrawDescribed's own error says more and is kept. This needs `error` to be empty on entry, or
    // the message for an unknown name is not written.
    if (!canvas && error.empty())
        error = kGeneratedPrefix + std::string(kImagesFolder) + file +
                ": the tool draws no image of that name, and there is no Pictures/" +
                file.substr(0, file.size() > 4 ? file.size() - 4 : 0) + ".json";
    return canvas;
}

bool WriteOne(const std::string& name, float lead, const BundleDescription& description, std::string& error)
{
    const std::string& folder = description.generatedFolder;
    // "Generated/Images/square.png" becomes "Images/square.png", which is both the path below the
    // output folder and what chooses between image and sound.
    const std::string relative = name.substr(std::string(kGeneratedPrefix).size());
    const std::string path = folder + relative;
    std::error_code code;
    // A failure isn't checked here; it shows when the file itself can't be written.
    fs::create_directories(fs::path(path).parent_path(), code);
    if (relative.compare(0, std::string(kImagesFolder).size(), kImagesFolder) == 0)
    {
        const std::unique_ptr<Canvas> canvas =
            DrawImage(relative.substr(std::string(kImagesFolder).size()), description.sourceFolder, error);
        if (!canvas)
            return false;
        const ImageReference image(canvas->width, canvas->height, canvas->width * 4, kTexFormatRGBA32,
                                   canvas->pixels.data());
        const bool written = EncodeImageToPNGFile(image, path.c_str());
        if (!written)
            error = "cannot write '" + path + "'";
        return written;
    }
    if (relative.compare(0, std::string(kSoundsFolder).size(), kSoundsFolder) == 0)
        return WriteFile(path, MakePcm16Wav(Tone(relative.substr(std::string(kSoundsFolder).size()), lead), 1, kSoundRate),
                         error);
    error = name + ": generated files are images or sounds";
    return false;
}
} // namespace

bool WritePlaceholderAssets(const BundleDescription& description, std::string& error)
{
    // Name -> lead: clips that share a generated sound share its file, so it takes the longest lead.
    std::map<std::string, float> names;
    auto generated = [](const std::string& name) { return name.compare(0, 10, kGeneratedPrefix) == 0; };
    for (const BundleScene& scene : description.scenes)
    {
        for (const BundleTexture& texture : scene.textures)
            if (generated(texture.image))
                names.emplace(texture.image, 0.0f);
        for (const BundleAudioClip& clip : scene.audioClips)
            if (generated(clip.sound))
            {
                // A new entry starts at 0, so leads of 0.1 and 0.3 on the same sound give 0.3.
                float& lead = names[clip.sound];
                lead = std::max(lead, clip.lead);
            }
    }
    // Stops at the first failure, and files written before it stay in place.
    for (const auto& [name, lead] : names)
        if (!WriteOne(name, lead, description, error))
            return false;
    return true;
}

// Gives the pixels bottom row first, the same ones WriteOne would encode. The size and pixels are
// set only on success.
bool DrawGeneratedImage(const std::string& name, const std::string& sourceFolder, int& width, int& height,
                        std::vector<uint8_t>& pixels, std::string& error)
{
    const std::string prefix = kGeneratedPrefix + std::string(kImagesFolder);
    if (name.compare(0, prefix.size(), prefix) != 0)
    {
        error = name + ": not a generated image";
        return false;
    }
    const std::unique_ptr<Canvas> canvas = DrawImage(name.substr(prefix.size()), sourceFolder, error);
    if (!canvas)
        return false;
    width = canvas->width;
    height = canvas->height;
    pixels = canvas->pixels;
    return true;
}
