#pragma once
// ASTC blocks made by the reference library, for the decoder tests and the fuzz seeds.
#include <astcenc.h>
#include <cstddef>
#include <cstdint>
#include <vector>

// A test image made in code: a colour gradient with a diagonal edge.
inline std::vector<uint8_t> MakeAstcTestPicture(int width, int height)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<uint8_t>(x * 255 / (width - 1));
            p[1] = static_cast<uint8_t>(y * 255 / (height - 1));
            p[2] = x > y ? 200 : 30;
            p[3] = static_cast<uint8_t>(255 - x * 8);
        }
    return rgba;
}

struct AstcTestBlocks
{
    std::vector<uint8_t> blocks;
    std::vector<uint8_t> reference; // the library's own decode of the blocks, width x height
};

// The library's square blocks of the picture and its decode of them; false when a library call fails.
inline bool CompressWithAstcLibrary(const std::vector<uint8_t>& rgba, int width, int height, int edge,
                                    AstcTestBlocks& out)
{
    astcenc_config config;
    if (astcenc_config_init(ASTCENC_PRF_LDR, edge, edge, 1, ASTCENC_PRE_FASTEST, 0, &config) != ASTCENC_SUCCESS)
        return false;
    astcenc_context* context = nullptr;
    if (astcenc_context_alloc(&config, 1, &context) != ASTCENC_SUCCESS)
        return false;
    const astcenc_swizzle swizzle{ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    void* in[1] = {const_cast<uint8_t*>(rgba.data())};
    astcenc_image image{static_cast<unsigned>(width), static_cast<unsigned>(height), 1, ASTCENC_TYPE_U8, in};
    const int blocks = ((width + edge - 1) / edge) * ((height + edge - 1) / edge);
    out.blocks.resize(static_cast<size_t>(blocks) * 16);
    bool ok =
        astcenc_compress_image(context, &image, &swizzle, out.blocks.data(), out.blocks.size(), 0) == ASTCENC_SUCCESS;
    out.reference.resize(rgba.size());
    void* decoded[1] = {out.reference.data()};
    astcenc_image target{static_cast<unsigned>(width), static_cast<unsigned>(height), 1, ASTCENC_TYPE_U8, decoded};
    ok = ok && astcenc_decompress_image(context, out.blocks.data(), out.blocks.size(), &target, &swizzle, 0) ==
                   ASTCENC_SUCCESS;
    astcenc_context_free(context);
    return ok;
}
