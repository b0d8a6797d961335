/*
 * Decodes a JPEG in two stages: ReadHeader builds the libjpeg state and takes the size, then
 * Decode writes the rows and frees the state. Input is pulled through a custom source manager
 * whose callbacks find their JpegDecoderState from the libjpeg struct embedded in it. A libjpeg
 * error jumps back to the setjmp of the protected function that is running, which returns false so
 * that its caller sets the error flag and releases everything.
 */
#include "Runtime/Graphics/Image/JpegDecoder.h"
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
constexpr size_t kSourceBufferSize = 65536;
}

// Everything libjpeg keeps for one decode, in one block so that the jump handler frees it whole.
struct JpegDecoderState
{
    struct ErrorManager
    {
        jpeg_error_mgr manager;
        jmp_buf jump;
    };
    jpeg_decompress_struct info;
    ErrorManager error;
    jpeg_source_mgr source;
    JpegDecoder* decoder;
    bool created;
    // Room for the end-of-image marker after a short read.
    JOCTET buffer[kSourceBufferSize + 2];
};

namespace
{
// Steps back from the embedded info member to the block around it. It works only for the info of a
// JpegDecoderState, never for a separately created libjpeg struct.
JpegDecoderState& StateOf(j_common_ptr info)
{
    return *reinterpret_cast<JpegDecoderState*>(reinterpret_cast<char*>(info) - offsetof(JpegDecoderState, info));
}

// libjpeg requires that its error exit does not return. The jump skips destructors, so the
// protected functions must not hold locals that need one.
void OnJpegError(j_common_ptr info)
{
    longjmp(StateOf(info).error.jump, 1);
}

void OnJpegMessage(j_common_ptr) {}
void OnJpegEmitMessage(j_common_ptr, int) {}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// Returning TRUE even at the end of the data means libjpeg never suspends. A read of 100 bytes
// becomes 102 with the marker, and an empty read supplies the marker alone.
boolean FillInputBuffer(j_decompress_ptr info)
{
    JpegDecoderState& state = StateOf(reinterpret_cast<j_common_ptr>(info));
    size_t count = state.decoder->Refill(state.buffer, kSourceBufferSize);
    // Missing data ends the image, so that libjpeg finishes instead of waiting for more.
    if (count < kSourceBufferSize)
    {
        state.buffer[count] = 0xFF;
        state.buffer[count + 1] = JPEG_EOI;
        count += 2;
    }
    state.source.next_input_byte = state.buffer;
    state.source.bytes_in_buffer = count;
    return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    JpegDecoderState& state = StateOf(reinterpret_cast<j_common_ptr>(info));
    size_t remaining = static_cast<size_t>(count);
    // Skipping 70000 bytes with 100 buffered leaves 69900, and a full refill of 65536 leaves 4364
    // to skip in the next one. The loop ends even after the data has run out, because a refill
    // always yields at least the two marker bytes.
    while (remaining > state.source.bytes_in_buffer)
    {
        remaining -= state.source.bytes_in_buffer;
        FillInputBuffer(info);
    }
    state.source.next_input_byte += remaining;
    state.source.bytes_in_buffer -= remaining;
}
} // namespace

JpegDecoder::JpegDecoder() : m_State(nullptr) {}

JpegDecoder::~JpegDecoder()
{
    Release();
}

// Can be called repeatedly: the pointer is cleared, so the destructor does nothing after Decode
// has released the state. The created flag keeps jpeg_destroy_decompress away from a struct that
// was never set up.
void JpegDecoder::Release()
{
    if (m_State == nullptr)
        return;
    if (m_State->created)
        jpeg_destroy_decompress(&m_State->info);
    VZ_FREE(kMemImage, m_State);
    m_State = nullptr;
}

void JpegDecoder::ReadHeader()
{
    m_State = static_cast<JpegDecoderState*>(VZ_MALLOC(kMemImage, sizeof(JpegDecoderState)));
    // Clears everything but the large input buffer, which is filled before it is read. This also
    // sets created to false.
    std::memset(m_State, 0, offsetof(JpegDecoderState, buffer));
    m_State->decoder = this;
    // The error manager has to be in place before jpeg_create_decompress, which can already raise
    // an error.
    m_State->info.err = jpeg_std_error(&m_State->error.manager);
    m_State->error.manager.error_exit = &OnJpegError;
    m_State->error.manager.output_message = &OnJpegMessage;
    m_State->error.manager.emit_message = &OnJpegEmitMessage;
    if (!ReadHeaderProtected())
    {
        Fail();
        Release();
    }
}

bool JpegDecoder::ReadHeaderProtected()
{
    JpegDecoderState& state = *m_State;
    if (setjmp(state.error.jump))
        return false;
    jpeg_create_decompress(&state.info);
    state.created = true;
    state.source.init_source = &InitSource;
    state.source.fill_input_buffer = &FillInputBuffer;
    state.source.skip_input_data = &SkipInputData;
    state.source.resync_to_restart = &jpeg_resync_to_restart;
    state.source.term_source = &TermSource;
    state.source.next_input_byte = nullptr;
    // An empty buffer makes libjpeg call FillInputBuffer for its first byte.
    state.source.bytes_in_buffer = 0;
    state.info.src = &state.source;
    if (jpeg_read_header(&state.info, TRUE) != JPEG_HEADER_OK || state.info.image_height == 0)
        return false;
    m_Width = state.info.image_width;
    m_Height = state.info.image_height;
    return true;
}

// Works once per header: the state is released on success and on failure, so a second call finds
// it null and fails.
void JpegDecoder::Decode(uint8_t* destination, int rowBytes, bool flipVertically, TextureFormat format)
{
    int colorSpace = JCS_UNKNOWN;
    int components = 0;
    switch (format)
    {
    case kTexFormatRGB24: colorSpace = JCS_RGB; components = 3; break;
    case kTexFormatRGBA32: colorSpace = JCS_EXT_RGBA; components = 4; break;
    case kTexFormatARGB32: colorSpace = JCS_EXT_ARGB; components = 4; break;
    case kTexFormatBGR24: colorSpace = JCS_EXT_BGR; components = 3; break;
    case kTexFormatBGRA32: colorSpace = JCS_EXT_BGRA; components = 4; break;
    default: break;
    }
    // The tests run in order, so decoding starts only when all the others pass. A row may be
    // longer than its pixels: 100 pixels of RGB24 need rowBytes of at least 300.
    if (m_Error || m_State == nullptr || components == 0 || destination == nullptr ||
        static_cast<uint64_t>(m_Width) * components > static_cast<uint64_t>(rowBytes) ||
        !DecodeProtected(destination, rowBytes, flipVertically, colorSpace, components))
        Fail();
    Release();
}

bool JpegDecoder::DecodeProtected(uint8_t* destination, int rowBytes, bool flipVertically, int colorSpace,
                                  int components)
{
    JpegDecoderState& state = *m_State;
    // Set again because the jump target from ReadHeaderProtected became invalid when that function
    // returned.
    if (setjmp(state.error.jump))
        return false;
    // Must come after the header, since jpeg_read_header chooses a default output space, and
    // before jpeg_start_decompress, which fixes the conversion.
    state.info.out_color_space = static_cast<J_COLOR_SPACE>(colorSpace);
    jpeg_start_decompress(&state.info);
    // Scaling and colour conversion are fixed by the settings above; any other outcome would not fit
    // the rows the caller gave.
    if (state.info.output_width != m_Width || state.info.output_height != m_Height ||
        state.info.output_components != components)
        return false;
    while (state.info.output_scanline < state.info.output_height)
    {
        const uint32_t row = state.info.output_scanline;
        JSAMPROW line = destination + static_cast<size_t>(rowBytes) * (flipVertically ? m_Height - 1 - row : row);
        if (jpeg_read_scanlines(&state.info, &line, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(&state.info);
    return true;
}
