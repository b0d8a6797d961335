/*
 * Decodes a PNG into 32-bit pixels through libpng: ReadHeader creates the read structs and takes
 * the size, then Decode reads the rows and destroys the structs. Input comes from the base class's
 * Read by way of ReadData. Errors raised by libpng jump to the setjmp in ReadInfo or ReadRows,
 * which return false so that the caller sets the error flag and cleans up.
 */
#include "Runtime/Graphics/Image/PngDecoder.h"
#include <png.h>
#include <csetjmp>
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
// libpng's own handlers print; every failure here is reported through the error flag instead.
void OnPngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}
} // namespace

PngDecoder::PngDecoder() : m_Png(nullptr), m_Info(nullptr) {}

PngDecoder::~PngDecoder()
{
    Destroy();
}

// Handles a png struct whose info struct could not be created, and can be called repeatedly
// because both pointers end up null.
void PngDecoder::Destroy()
{
    if (m_Png != nullptr)
        png_destroy_read_struct(&m_Png, m_Info != nullptr ? &m_Info : nullptr, nullptr);
    m_Png = nullptr;
    m_Info = nullptr;
}

void PngDecoder::ReadData(png_struct_def* png, unsigned char* data, size_t length)
{
    PngDecoder* self = static_cast<PngDecoder*>(png_get_io_ptr(png));
    // A short read is an error: libpng must never see bytes that are not there.
    if (self->Read(data, length) != length)
        png_error(png, "Read Error");
}

void PngDecoder::ReadHeader()
{
    // libpng compares the version string with the library in use and returns null when the two are
    // incompatible.
    m_Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, &OnPngError, &OnPngWarning);
    if (m_Png != nullptr)
        m_Info = png_create_info_struct(m_Png);
    if (m_Png == nullptr || m_Info == nullptr || !ReadInfo())
    {
        Fail();
        Destroy();
    }
}

bool PngDecoder::ReadInfo()
{
    if (setjmp(png_jmpbuf(m_Png)))
        return false;
    png_set_read_fn(m_Png, this, &PngDecoder::ReadData);
    png_read_info(m_Png, m_Info);
    m_Width = png_get_image_width(m_Png, m_Info);
    m_Height = png_get_image_height(m_Png, m_Info);
    return true;
}

void PngDecoder::Decode(uint8_t* destination, int rowBytes, bool flipVertically, TextureFormat format)
{
    const bool accepted = format == kTexFormatRGBA32 || format == kTexFormatARGB32 || format == kTexFormatBGRA32;
    // The accepted formats all take 4 bytes per pixel, so a width of 100 needs rowBytes of at
    // least 400. A refused call also destroys the structs, so it cannot be repeated with other
    // arguments.
    if (m_Error || m_Png == nullptr || !accepted || destination == nullptr || m_Height == 0 ||
        static_cast<uint64_t>(m_Width) * 4 > static_cast<uint64_t>(rowBytes))
    {
        Fail();
        Destroy();
        return;
    }
    // Allocated outside ReadRows, so an error jump, which lands inside ReadRows, still comes back
    // here and the table is freed.
    uint8_t** rows = static_cast<uint8_t**>(VZ_MALLOC(kMemTempAlloc, sizeof(uint8_t*) * m_Height));
    for (uint32_t i = 0; i < m_Height; ++i)
        rows[i] = destination + static_cast<size_t>(rowBytes) * (flipVertically ? m_Height - 1 - i : i);
    if (!ReadRows(rows, format, rowBytes))
        Fail();
    VZ_FREE(kMemTempAlloc, rows);
    Destroy();
}

bool PngDecoder::ReadRows(uint8_t** rows, TextureFormat format, int rowBytes)
{
    if (setjmp(png_jmpbuf(m_Png)))
        return false;
    const int colorType = png_get_color_type(m_Png, m_Info);
    // Transparency may also come from a tRNS chunk, which is expanded to alpha below. An opaque
    // filler is added only when neither source exists, so that the pixel still has four bytes.
    const bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(m_Png, m_Info, PNG_INFO_tRNS) != 0;
    if (format == kTexFormatBGRA32)
    {
        png_set_bgr(m_Png);
        if (!hasAlpha)
            png_set_filler(m_Png, 0xFF, PNG_FILLER_AFTER);
    }
    else if (format == kTexFormatARGB32)
    {
        // A filler is placed in front directly, while real alpha is moved there by the swap.
        if (!hasAlpha)
            png_set_filler(m_Png, 0xFF, PNG_FILLER_BEFORE);
        png_set_swap_alpha(m_Png);
    }
    else if (!hasAlpha)
        png_set_filler(m_Png, 0xFF, PNG_FILLER_AFTER);
    // Brings channels to 8 bits from both sides: 16-bit samples lose their low byte, and samples
    // below 8 bits are unpacked to one byte each.
    png_set_strip_16(m_Png);
    png_set_packing(m_Png);
    png_set_crc_action(m_Png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(m_Png);
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(m_Png, m_Info) < 8)
        png_set_expand_gray_1_2_4_to_8(m_Png);
    if (png_get_valid(m_Png, m_Info, PNG_INFO_tRNS) != 0)
        png_set_tRNS_to_alpha(m_Png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(m_Png);
    double fileGamma = 0.0;
    // Applies only when the file states its gamma. The correction depends on the product of the
    // two values: a file gamma of 0.5 times 2.0 is 1, which leaves the samples unchanged.
    if (png_get_gAMA(m_Png, m_Info, &fileGamma) != 0)
        png_set_gamma(m_Png, 2.0, fileGamma);
    png_set_interlace_handling(m_Png);
    // Must follow all the transformation requests, because the row size read next reflects them
    // only after this update.
    png_read_update_info(m_Png, m_Info);
    // Every transformation above ends in four bytes per pixel; anything else would overrun the rows.
    const size_t decodedRowBytes = png_get_rowbytes(m_Png, m_Info);
    if (decodedRowBytes != static_cast<size_t>(m_Width) * 4 || decodedRowBytes > static_cast<size_t>(rowBytes))
        return false;
    png_read_image(m_Png, rows);
    // Reads the chunks after the pixels. An error here still fails the decode, although the rows
    // have already been written.
    png_read_end(m_Png, nullptr);
    return true;
}
