/*
 * Turns an image into PNG or JPEG bytes in a growing array, and PNG bytes into a file. The image
 * is first brought to 8-bit RGB or RGBA, in a temporary buffer if its format differs, and its rows
 * then go to libpng or libjpeg, whose output callbacks append to the array. Errors in either
 * library jump back to a setjmp in the row-writing function, which returns false; its caller
 * created the library state and releases it on both paths. The array is cleared when a writer
 * fails.
 */
#include "Runtime/Graphics/Image/ImageEncoding.h"
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <png.h>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/Image/ImageBlitter.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Utilities/FileUtilities.h"

namespace
{
constexpr size_t kInitialPNGCapacity = 4096;
constexpr size_t kJPGBufferSize = 65535;

// --- PNG ---

void OnPngWriteError(png_structp png, png_const_charp)
{
    // libpng requires that an error handler does not return, so this jumps to the setjmp in
    // WritePNGRows.
    png_longjmp(png, 1);
}

void OnPngWriteWarning(png_structp, png_const_charp) {}

void WritePNGData(png_structp png, png_bytep data, size_t length)
{
    AppendBytesCallback(*static_cast<dynamic_array<uint8_t>*>(png_get_io_ptr(png)), data, length);
}

// The array has nothing to flush, but passing null instead would make libpng use its stdio flush,
// which treats the io pointer as a FILE.
void FlushPNGData(png_structp) {}

bool WritePNGRows(png_structp png, png_infop info, const uint8_t* pixels, int width, int height, int rowBytes,
                  int channels, dynamic_array<uint8_t>& out)
{
    // A later libpng error lands here with a nonzero value. This frame holds no objects with
    // destructors, which a longjmp would skip.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &out, &WritePNGData, &FlushPNGData);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = height - 1; row >= 0; --row)
        png_write_row(png, pixels + static_cast<intptr_t>(row) * rowBytes);
    png_write_end(png, nullptr);
    return true;
}

// --- JPEG ---

struct JpegWriterState
{
    // libjpeg passes its callbacks only a pointer to this member, from which WriterStateOf steps
    // back to the whole structure.
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    jmp_buf jump;
    jpeg_destination_mgr destination;
    dynamic_array<uint8_t>* out;
    JOCTET* buffer;
};

JpegWriterState& WriterStateOf(j_common_ptr info)
{
    return *reinterpret_cast<JpegWriterState*>(reinterpret_cast<char*>(info) - offsetof(JpegWriterState, info));
}

// The standard handler ends the process; failures become a false result here.
void OnJpegWriteError(j_common_ptr info)
{
    longjmp(WriterStateOf(info).jump, 1);
}

void OnJpegWriteMessage(j_common_ptr) {}

void InitDestination(j_compress_ptr info)
{
    JpegWriterState& state = WriterStateOf(reinterpret_cast<j_common_ptr>(info));
    state.destination.next_output_byte = state.buffer;
    state.destination.free_in_buffer = kJPGBufferSize;
}

boolean EmptyOutputBuffer(j_compress_ptr info)
{
    JpegWriterState& state = WriterStateOf(reinterpret_cast<j_common_ptr>(info));
    // libjpeg calls this when the buffer is full and expects all of it to be written, whatever
    // free_in_buffer says. Returning TRUE tells it that the space is available again.
    AppendBytesCallback(*state.out, state.buffer, kJPGBufferSize);
    state.destination.next_output_byte = state.buffer;
    state.destination.free_in_buffer = kJPGBufferSize;
    return TRUE;
}

void TermDestination(j_compress_ptr info)
{
    JpegWriterState& state = WriterStateOf(reinterpret_cast<j_common_ptr>(info));
    // The last buffer may be partly filled: with 65000 bytes free, 535 are appended.
    AppendBytesCallback(*state.out, state.buffer, kJPGBufferSize - state.destination.free_in_buffer);
}

bool WriteJPGRows(JpegWriterState& state, const uint8_t* pixels, int width, int height, int rowBytes, int quality)
{
    if (setjmp(state.jump))
        return false;
    // Creating the object clears the structure except err and client_data, so err is set by the
    // caller beforehand and dest only afterwards.
    jpeg_create_compress(&state.info);
    state.destination.init_destination = &InitDestination;
    state.destination.empty_output_buffer = &EmptyOutputBuffer;
    state.destination.term_destination = &TermDestination;
    state.info.dest = &state.destination;
    state.info.image_width = static_cast<JDIMENSION>(width);
    state.info.image_height = static_cast<JDIMENSION>(height);
    state.info.input_components = 3;
    state.info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, which must therefore be set first.
    jpeg_set_defaults(&state.info);
    jpeg_set_quality(&state.info, quality, FALSE);
    jpeg_start_compress(&state.info, TRUE);
    for (int row = height - 1; row >= 0; --row)
    {
        // libjpeg takes non-const rows but only reads them when compressing.
        JSAMPROW line = const_cast<JSAMPROW>(pixels + static_cast<intptr_t>(row) * rowBytes);
        jpeg_write_scanlines(&state.info, &line, 1);
    }
    // Finishing calls TermDestination, which delivers the bytes still in the buffer.
    jpeg_finish_compress(&state.info);
    return true;
}

// The image itself when it is in the format, else a converted copy in the buffer.
const ImageReference& ImageInFormat(const ImageReference& image, TextureFormat format, ImageBuffer& converted)
{
    // The result may refer to converted, which therefore has to outlive it; callers also check it,
    // as the conversion may leave no pixels.
    if (image.GetFormat() == format)
        return image;
    converted.Reformat(image.GetWidth(), image.GetHeight(), format);
    BlitImage(image, converted, kImageBlitCopy);
    return converted;
}
} // namespace

const char* GetTextureEncodeFormatName(TextureEncodeFormat format)
{
    return format == kTextureEncodeJPG ? "JPG" : "PNG";
}

void AppendBytesCallback(dynamic_array<uint8_t>& out, const void* bytes, size_t count)
{
    if (count == 0)
        return;
    const size_t needed = out.size() + count;
    // With 4096 bytes full, adding 100 needs 4196 but reserves 6144, so that many small appends
    // cause few reallocations.
    if (needed > out.capacity())
        out.reserve(std::max(needed, out.capacity() + out.capacity() / 2));
    const size_t start = out.size();
    out.resize_uninitialized(needed);
    if (out.size() == needed)
        std::memcpy(out.data() + start, bytes, count);
}

bool WritePNGToMemory(const uint8_t* pixels, int width, int height, int rowBytes, int channels,
                      dynamic_array<uint8_t>& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &OnPngWriteError, &OnPngWriteWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    const bool written = info != nullptr && WritePNGRows(png, info, pixels, width, height, rowBytes, channels, out);
    // Reached after success and after an error jump alike, so the library structures are released
    // in both cases.
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    return written;
}

bool WriteJPGToMemory(const uint8_t* pixels, int width, int height, int rowBytes, int quality,
                      dynamic_array<uint8_t>& out)
{
    JpegWriterState* state = static_cast<JpegWriterState*>(VZ_MALLOC(kMemImage, sizeof(JpegWriterState)));
    // The zeroed structure lets jpeg_destroy_compress run even if creation failed, since it skips
    // a null memory manager.
    std::memset(state, 0, sizeof(JpegWriterState));
    state->out = &out;
    state->buffer = static_cast<JOCTET*>(VZ_MALLOC_ALIGNED(kMemImage, kJPGBufferSize, 16));
    state->info.err = jpeg_std_error(&state->error);
    state->error.error_exit = &OnJpegWriteError;
    state->error.output_message = &OnJpegWriteMessage;
    const bool written = WriteJPGRows(*state, pixels, width, height, rowBytes, quality);
    jpeg_destroy_compress(&state->info);
    VZ_FREE(kMemImage, state->buffer);
    VZ_FREE(kMemImage, state);
    return written && !out.empty();
}

bool EncodeImageWithWriter(const ImageReference& image, dynamic_array<uint8_t>& out, ImageWriterFunction writer)
{
    if (!image.IsValid())
        return false;
    // One flag picks both the format and the channel count, which must agree: 4 bytes per pixel
    // with alpha, 3 without.
    const bool alpha = HasAlphaTextureFormat(image.GetFormat());
    ImageBuffer converted(kMemImage);
    const ImageReference& source = ImageInFormat(image, alpha ? kTexFormatRGBA32 : kTexFormatRGB24, converted);
    if (!source.IsValid())
        return false;
    if (out.capacity() < kInitialPNGCapacity)
        out.reserve(kInitialPNGCapacity);
    const bool written =
        writer(source.GetImageData(), source.GetWidth(), source.GetHeight(), source.GetRowBytes(), alpha ? 4 : 3, out);
    // An error can strike after some bytes were appended, so the partial file is dropped.
    if (!written)
        out.clear();
    return written && !out.empty();
}

bool EncodeImageToJPG(const ImageReference& image, dynamic_array<uint8_t>& out, int quality)
{
    if (!image.IsValid())
        return false;
    ImageBuffer converted(kMemImage);
    const ImageReference& source = ImageInFormat(image, kTexFormatRGB24, converted);
    if (!source.IsValid())
        return false;
    const bool written =
        WriteJPGToMemory(source.GetImageData(), source.GetWidth(), source.GetHeight(), source.GetRowBytes(), quality, out);
    if (!written)
        out.clear();
    return written;
}

bool EncodeImageToPNGFile(const ImageReference& image, const char* path)
{
    dynamic_array<uint8_t> bytes(kMemImage);
    if (!EncodeImageWithWriter(image, bytes, &WritePNGToMemory))
        return false;
    return WriteBytesToFile(bytes.data(), bytes.size(), path);
}
