/*
 * Copies, converts and scales images one row at a time. BlitImage is the central entry: it sends
 * equal formats without scaling to a plain row copy, floating-point cases to ConvertImage, other
 * scaling to BlitImageConvertFormats and the rest to RemapImageFormat. The flipped and offset
 * calls build views over the same pixels and end up there too. Row converters come from a static
 * table indexed by source and destination format, which InitializeImageBlitter fills before the
 * first lookup. Where that table has no direct converter, an ImageConversionPath chains two
 * through a scratch row it owns.
 */
#include "Runtime/Graphics/Image/ImageBlitter.h"
#include <atomic>
#include <cstring>
#include <mutex>
#include <utility>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/Format/ImagePixelFormatDesc.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImagePixelCodecs.h"
#include "Runtime/Graphics/Image/ImageRowConverters.h"
#include "Runtime/Graphics/Image/ImageScaleKernels.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/HalfConversion.h"
#include "Runtime/Utilities/Format.h"

namespace
{
// The order matters: a format's position in this list is its row and column number in the
// converter table.
constexpr int kConvertibleFormats[] = {
#define IMAGE_CONVERTIBLE_FORMAT(format) format,
#include "Runtime/Graphics/Image/ImageConvertibleFormats.inc"
#undef IMAGE_CONVERTIBLE_FORMAT
};
constexpr int kConvertibleFormatCount = sizeof(kConvertibleFormats) / sizeof(kConvertibleFormats[0]);
static_assert(kConvertibleFormatCount == 24, "24 convertible formats");

// One byte per TextureFormat 0-65 and per internal format 1000-1002: the list position plus 1.
struct FormatIndexMap
{
    uint8_t low[66];
    uint8_t high[3];
};

// Starts from an all-zero map, so a format missing from the list stays 0, which
// GetImageFormatIndex turns into -1. It is evaluated at compile time, so a listed code outside
// both arrays fails the build instead of writing out of bounds.
constexpr FormatIndexMap MakeFormatIndexMap()
{
    FormatIndexMap map{};
    for (int i = 0; i < kConvertibleFormatCount; ++i)
    {
        const int f = kConvertibleFormats[i];
        if (f >= 1000)
            map.high[f - 1000] = static_cast<uint8_t>(i + 1);
        else
            map.low[f] = static_cast<uint8_t>(i + 1);
    }
    return map;
}

constexpr FormatIndexMap kFormatIndexMap = MakeFormatIndexMap();

// Zero until the one-time initialisation has filled the table.
ImageConverterEntry s_ConverterTable[kImageConverterTableSize];
// Set to 1 only after the tables are complete; it spares later calls the call_once.
std::atomic<int> s_BlitterInitialized{0};
std::once_flag s_BlitterOnce;

int BytesPerPixelOf(TextureFormat format)
{
    return GetImagePixelFormatDesc(format).GetBytesPerPixel();
}

bool IsEmpty(const ImageReference& image)
{
    return image.GetWidth() <= 0 || image.GetHeight() <= 0 || image.GetImageData() == nullptr;
}

int Min(int a, int b)
{
    return a < b ? a : b;
}

int Max(int a, int b)
{
    return a > b ? a : b;
}

void LogRemappingNotSupported(TextureFormat source, TextureFormat destination)
{
    const core::string message =
        FormatString("Remapping between formats %d -> %d is not supported", static_cast<int>(source),
                     static_cast<int>(destination));
    ErrorString(message.c_str());
}

// Describes the same pixels upside down without copying: the view starts at the last row and steps
// backwards. With 4 rows of 64 bytes it starts at byte 192 and uses a stride of -64. The view owns
// nothing, so the image's memory must outlive it.
ImageReference BottomUpView(const ImageReference& image)
{
    // An empty image has no last row to start from.
    if (IsEmpty(image))
        return image;
    return ImageReference(image.GetWidth(), image.GetHeight(), -image.GetRowBytes(), image.GetFormat(),
                          image.GetRowPtr(image.GetHeight() - 1));
}

// Expects both images to have the same format, because the source's pixel size measures both.
// Copies the common top-left area when the sizes differ; memmove allows the two rows to overlap.
void CopyRows(const ImageReference& source, const ImageReference& destination)
{
    const int rows = Min(source.GetHeight(), destination.GetHeight());
    const size_t bytes = static_cast<size_t>(Min(source.GetWidth(), destination.GetWidth())) *
                         static_cast<size_t>(BytesPerPixelOf(source.GetFormat()));
    for (int y = 0; y < rows; ++y)
        std::memmove(destination.GetRowPtr(y), source.GetRowPtr(y), bytes);
}

// Only the nearest and bilinear modes scale. In any other mode images of different sizes are
// cropped to their common area.
bool NeedsScaling(const ImageReference& source, const ImageReference& destination, ImageBlitMode mode)
{
    const bool sizesDiffer =
        source.GetWidth() != destination.GetWidth() || source.GetHeight() != destination.GetHeight();
    return sizesDiffer && (mode == kImageBlitNearest || mode == kImageBlitBilinear);
}
} // namespace

void InitializeImageBlitter()
{
    // The acquire load pairs with the release store below: a thread that reads 1 also sees the
    // filled tables.
    if (s_BlitterInitialized.load(std::memory_order_acquire) != 0)
        return;
    // Threads that arrive while another is filling the tables wait here until it has finished.
    std::call_once(s_BlitterOnce, [] {
        // The converters narrow to half through the exponent table; fill it here when start-up has not.
        if (g_FloatToHalfTable[127] == 0)
            InitializeFloatToHalfTable();
        ImagePixelCodecs::InitLuminanceTables();
        InitImageConverterTable(s_ConverterTable);
        // Must stay last, or another thread could skip the initialisation and read a half-filled
        // table.
        s_BlitterInitialized.store(1, std::memory_order_release);
    });
}

bool IsFloatingPointTextureFormat(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatRHalf:
    case kTexFormatRGHalf:
    case kTexFormatRGBAHalf:
    case kTexFormatRFloat:
    case kTexFormatRGFloat:
    case kTexFormatRGBAFloat:
    case kTexFormatRGBFloat:
    case kTexFormatARGBFloat:
    case kTexFormatRGB9e5Float:
        return true;
    default:
        return false;
    }
}

// Returns the format's position in the convertible list, or -1 for a code that is out of range or
// not listed.
int GetImageFormatIndex(TextureFormat format)
{
    const int f = static_cast<int>(format);
    if (f >= 0 && f < 66)
        return kFormatIndexMap.low[f] - 1;
    if (f >= 1000 && f <= 1002)
        return kFormatIndexMap.high[f - 1000] - 1;
    return -1;
}

void InvokeRowConverter(const ImageRowArgs& args, const ImageConverterEntry& entry)
{
    entry.scalar(args);
}

// Runs the vector converter on whole blocks at the front of the row and the scalar one on the
// remainder. The pixels held back at the end give the vector code its slack in bytes. For 18
// pixels, granularity 4, slack 8 and pixels of 4 and 2 bytes, the reserve is max(2, 4) = 4, so (18
// - 4) / 4 = 3 blocks, 12 pixels, go to the vector code and 6 to the scalar.
void InvokeSplitRowConverter(const ImageRowArgs& args, const ImageConverterEntry& entry)
{
    const uint64_t granularity = static_cast<uint64_t>(entry.GetGranularity());
    const uint64_t slack = static_cast<uint64_t>(entry.GetSlack());
    // A row of fewer than two blocks goes to the scalar converter whole. The test is repeated
    // below because the reserve can reduce the block count again.
    if (args.count / granularity <= 1)
    {
        entry.scalar(args);
        return;
    }
    uint64_t reserved = 0;
    if (slack > 0)
    {
        // Slack is in bytes, so it is rounded up to whole pixels on both sides, and the side with
        // smaller pixels needs more of them.
        const uint64_t bySource = (slack + args.srcBytesPerPixel - 1) / args.srcBytesPerPixel;
        const uint64_t byDestination = (slack + args.dstBytesPerPixel - 1) / args.dstBytesPerPixel;
        reserved = bySource > byDestination ? bySource : byDestination;
    }
    // The comparison comes first because the subtraction is unsigned and would wrap on a row
    // shorter than the reserve.
    const uint64_t blocks = args.count > reserved ? (args.count - reserved) / granularity : 0;
    if (blocks <= 1)
    {
        entry.scalar(args);
        return;
    }
    const uint64_t vectorPixels = blocks * granularity;
    ImageRowArgs vectorArgs = args;
    vectorArgs.count = vectorPixels;
    entry.vector(vectorArgs);
    // The remainder includes the reserved pixels, so the two calls together cover each pixel of
    // the row once.
    ImageRowArgs rest = args;
    rest.src += vectorPixels * args.srcBytesPerPixel;
    rest.dst += vectorPixels * args.dstBytesPerPixel;
    rest.count = args.count - vectorPixels;
    entry.scalar(rest);
}

// An entry without a scalar converter gives an empty result, since both invokers depend on the
// scalar one. The converter keeps a pointer to the entry, so the entry must outlive it; those in
// the static table do.
ImageRowConverter MakeImageRowConverter(const ImageConverterEntry& entry)
{
    ImageRowConverter converter;
    if (entry.scalar == nullptr)
        return converter;
    converter.invoke = entry.vector == nullptr ? &InvokeRowConverter : &InvokeSplitRowConverter;
    converter.entry = &entry;
    return converter;
}

ImageRowConverter GetImageConverter(TextureFormat source, TextureFormat destination)
{
    // Done here as well as in BlitImage, so that a direct caller never reads the table before it
    // is filled.
    InitializeImageBlitter();
    const int s = GetImageFormatIndex(source);
    const int d = GetImageFormatIndex(destination);
    if (s < 0 || d < 0 || s >= kImageConverterTableSide || d >= kImageConverterTableSide)
        return ImageRowConverter();
    // Source selects the row and destination the column. A pair with no converter yields an empty
    // ImageRowConverter, which callers test with IsEmpty.
    return MakeImageRowConverter(s_ConverterTable[s * kImageConverterTableSide + d]);
}

ImageConversionPath::~ImageConversionPath()
{
    VZ_FREE(kMemTempAlloc, m_Buffer);
}

// Takes over the scratch row. Clearing the other's pointer and capacity keeps the buffer from
// being freed twice and makes the other allocate anew if it runs a two-step conversion again.
ImageConversionPath::ImageConversionPath(ImageConversionPath&& other) noexcept
    : m_TwoStep(other.m_TwoStep), m_First(other.m_First), m_Second(other.m_Second), m_Buffer(other.m_Buffer),
      m_Capacity(other.m_Capacity), m_IntermediateBytesPerPixel(other.m_IntermediateBytesPerPixel)
{
    other.m_Buffer = nullptr;
    other.m_Capacity = 0;
}

ImageConversionPath& ImageConversionPath::operator=(ImageConversionPath&& other) noexcept
{
    // Without this test, self-assignment would free the buffer and then keep the dangling pointer.
    if (this != &other)
    {
        VZ_FREE(kMemTempAlloc, m_Buffer);
        m_TwoStep = other.m_TwoStep;
        m_First = other.m_First;
        m_Second = other.m_Second;
        m_Buffer = other.m_Buffer;
        m_Capacity = other.m_Capacity;
        m_IntermediateBytesPerPixel = other.m_IntermediateBytesPerPixel;
        other.m_Buffer = nullptr;
        other.m_Capacity = 0;
    }
    return *this;
}

bool ImageConversionPath::IsUsable() const
{
    return m_TwoStep ? !m_First.IsEmpty() && !m_Second.IsEmpty() : !m_First.IsEmpty();
}

// Converts one row. In two steps the first converter writes the whole row into the scratch buffer
// and the second reads it from there, so the path changes state and must not be run by two threads
// at once.
void ImageConversionPath::Run(const ImageRowArgs& args)
{
    if (!m_TwoStep)
    {
        m_First(args);
        return;
    }
    // The buffer only grows, so rows of equal length share one allocation. Its old contents can go
    // because the first step rewrites them.
    if (m_Capacity < args.count)
    {
        VZ_FREE(kMemTempAlloc, m_Buffer);
        // One pixel more than the row is allocated and zeroed: 100 pixels of 4 bytes take 404
        // bytes, of which the last 4 are cleared.
        const size_t bytes = static_cast<size_t>(args.count + 1) * static_cast<size_t>(m_IntermediateBytesPerPixel);
        m_Buffer = static_cast<uint8_t*>(VZ_MALLOC(kMemTempAlloc, bytes));
        std::memset(m_Buffer + bytes - m_IntermediateBytesPerPixel, 0, static_cast<size_t>(m_IntermediateBytesPerPixel));
        m_Capacity = args.count;
    }
    ImageRowArgs first = args;
    first.dst = m_Buffer;
    first.dstBytesPerPixel = static_cast<uint8_t>(m_IntermediateBytesPerPixel);
    m_First(first);
    ImageRowArgs second = args;
    second.src = m_Buffer;
    second.srcBytesPerPixel = static_cast<uint8_t>(m_IntermediateBytesPerPixel);
    m_Second(second);
}

// Prefers a direct converter and otherwise goes through an intermediate format. The result can
// still be unusable, so callers must check IsUsable before Run.
ImageConversionPath FindImageConversionPath(TextureFormat source, TextureFormat destination)
{
    ImageConversionPath path;
    path.m_First = GetImageConverter(source, destination);
    if (!path.m_First.IsEmpty())
        return path;
    // Two floating-point formats meet in RGBAFloat, so values outside 0 to 1 are not forced
    // through 8-bit channels. When either side is not floating point, ARGB32 is used.
    const TextureFormat intermediate =
        IsFloatingPointTextureFormat(source) && IsFloatingPointTextureFormat(destination) ? kTexFormatRGBAFloat
                                                                                        : kTexFormatARGB32;
    path.m_TwoStep = true;
    path.m_First = GetImageConverter(source, intermediate);
    path.m_Second = GetImageConverter(intermediate, destination);
    path.m_IntermediateBytesPerPixel = BytesPerPixelOf(intermediate);
    return path;
}

// Converts the common top-left area without scaling. An unsupported pair is logged and the
// destination is left untouched.
void RemapImageFormat(const ImageReference& source, const ImageReference& destination)
{
    // One path serves every row, so a two-step conversion allocates its scratch row only once.
    ImageConversionPath path = FindImageConversionPath(source.GetFormat(), destination.GetFormat());
    if (!path.IsUsable())
    {
        LogRemappingNotSupported(source.GetFormat(), destination.GetFormat());
        return;
    }
    const int rows = Min(source.GetHeight(), destination.GetHeight());
    ImageRowArgs args;
    args.count = static_cast<uint64_t>(Min(source.GetWidth(), destination.GetWidth()));
    args.srcBytesPerPixel = static_cast<uint8_t>(GetBytesPerPixel(source.GetFormat()));
    args.dstBytesPerPixel = static_cast<uint8_t>(GetBytesPerPixel(destination.GetFormat()));
    for (int y = 0; y < rows; ++y)
    {
        args.src = source.GetRowPtr(y);
        args.dst = destination.GetRowPtr(y);
        path.Run(args);
    }
}

void ConvertImage(const ImageReference& source, const ImageReference& destination, ImageBlitMode mode)
{
    const bool scaling = NeedsScaling(source, destination, mode);
    const bool sourceFloat = IsFloatingPointTextureFormat(source.GetFormat());
    const bool destinationFloat = IsFloatingPointTextureFormat(destination.GetFormat());
    if (!scaling)
    {
        RemapImageFormat(source, destination);
        return;
    }
    // Two floating-point images go straight to the bilinear blit, with no remapping here.
    if (sourceFloat && destinationFloat)
    {
        BlitImageBilinear(source, destination);
        return;
    }
    // Scaling comes first here, in the source's floating-point format, so the filter works on
    // values not yet reduced to the destination's precision.
    if (sourceFloat)
    {
        ImageBuffer scaled(destination.GetWidth(), destination.GetHeight(), source.GetFormat());
        BlitImageBilinear(source, scaled);
        RemapImageFormat(scaled, destination);
        return;
    }
    // The source is not floating point, so it is converted at its own size first and then scaled
    // in the destination's format.
    ImageBuffer converted(source.GetWidth(), source.GetHeight(), destination.GetFormat());
    RemapImageFormat(source, converted);
    BlitImageBilinear(converted, destination);
}

// Scales row by row in one working format: each needed source row is converted into it, the kernel
// scales, and the result is converted to the destination format. Either conversion drops out when
// that side already has the working format. Both images must be non-empty, which BlitImage checks.
void BlitImageConvertFormats(const ImageReference& source, const ImageReference& destination, ImageBlitMode mode)
{
    const TextureFormat sourceFormat = source.GetFormat();
    const TextureFormat destinationFormat = destination.GetFormat();
    int working = -1;
    if (sourceFormat == destinationFormat)
        working = sourceFormat;
    else if (mode == kImageBlitNearest)
        // Convert on the narrower side.
        working = source.GetWidth() > destination.GetWidth() ? sourceFormat : destinationFormat;
    else
    {
        // Listed by preference: the first entry that matches either side wins, so at most one side
        // needs converting. With no match, working stays -1 and the fallback below applies.
        static const int kBilinearWorkingFormats[] = {5, 1000, 14, 4, 3, 8, 7, 2, 13, 1, 62, 1001};
        for (int f : kBilinearWorkingFormats)
        {
            if (f == sourceFormat || f == destinationFormat)
            {
                working = f;
                break;
            }
        }
    }
    ImageRowConverter kernel;
    if (working >= 0)
        kernel = GetScaleRowKernel(static_cast<TextureFormat>(working), mode);
    // ARGB32 is the fallback when no working format was found or it has no kernel for this mode.
    // Both sides may then need converting.
    if (kernel.IsEmpty())
    {
        working = kTexFormatARGB32;
        kernel = GetScaleRowKernel(kTexFormatARGB32, mode);
    }
    const TextureFormat workingFormat = static_cast<TextureFormat>(working);
    const bool convertSource = workingFormat != sourceFormat;
    const bool convertDestination = workingFormat != destinationFormat;
    ImageConversionPath sourcePath, destinationPath;
    if (convertSource)
        sourcePath = FindImageConversionPath(sourceFormat, workingFormat);
    if (convertDestination)
        destinationPath = FindImageConversionPath(workingFormat, destinationFormat);
    if ((convertSource && !sourcePath.IsUsable()) || (convertDestination && !destinationPath.IsUsable()))
    {
        // A format outside the convertible ones cannot be scaled into or out of.
        LogRemappingNotSupported(sourceFormat, destinationFormat);
        return;
    }

    const uint32_t sourceWidth = static_cast<uint32_t>(source.GetWidth());
    const uint32_t sourceHeight = static_cast<uint32_t>(source.GetHeight());
    const uint32_t width = static_cast<uint32_t>(destination.GetWidth());
    const uint32_t height = static_cast<uint32_t>(destination.GetHeight());
    const bool bilinear = mode == kImageBlitBilinear;
    const ImageScaleAxis axisX =
        bilinear ? ComputeBilinearScaleAxis(sourceWidth, width) : ComputeNearestScaleAxis(sourceWidth, width);
    const ImageScaleAxis axisY =
        bilinear ? ComputeBilinearScaleAxis(sourceHeight, height) : ComputeNearestScaleAxis(sourceHeight, height);

    // One allocation for the converted source rows (two in mode 2) and the kernel's output row; each with one
    // pixel to spare after the row.
    const int workingBytes = GetBytesPerPixel(workingFormat);
    // Sized for the wider of the rows that are converted, so all buffers share one stride. Going
    // from 64 to 128 pixels with both sides converted at 4 bytes gives 129 x 4 = 516 bytes a row,
    // and bilinear needs three rows, 1548 bytes.
    const int rowPixels = Max(convertSource ? source.GetWidth() : 0, convertDestination ? destination.GetWidth() : 0) + 1;
    const size_t rowBytes = static_cast<size_t>(rowPixels) * static_cast<size_t>(workingBytes);
    const int sourceRows = convertSource ? (bilinear ? 2 : 1) : 0;
    const int bufferCount = sourceRows + (convertDestination ? 1 : 0);
    uint8_t* buffers = nullptr;
    if (bufferCount > 0)
    {
        buffers = static_cast<uint8_t*>(VZ_MALLOC(kMemTempAlloc, rowBytes * bufferCount));
        std::memset(buffers, 0, rowBytes * bufferCount);
    }
    // With a single source row both pointers are the same; the second is then never used as a
    // separate buffer.
    uint8_t* rowBuffer[2] = {buffers, buffers + (sourceRows > 1 ? rowBytes : 0)};
    // Which source row each buffer holds; -1 matches no row, so the first pass converts.
    int heldRow[2] = {-1, -1};
    uint8_t* outputBuffer = convertDestination ? buffers + rowBytes * sourceRows : nullptr;

    ImageRowArgs convertArgs;
    convertArgs.srcBytesPerPixel = static_cast<uint8_t>(GetBytesPerPixel(sourceFormat));
    convertArgs.dstBytesPerPixel = static_cast<uint8_t>(workingBytes);
    convertArgs.count = sourceWidth;
    auto convertSourceRow = [&](int row, uint8_t* into) {
        convertArgs.src = source.GetRowPtr(row);
        convertArgs.dst = into;
        sourcePath.Run(convertArgs);
    };

    ImageRowArgs kernelArgs;
    kernelArgs.count = width;
    kernelArgs.xStart = axisX.start;
    kernelArgs.xStep = axisX.step;
    kernelArgs.srcWidth = sourceWidth;
    kernelArgs.srcBytesPerPixel = static_cast<uint8_t>(workingBytes);
    kernelArgs.dstBytesPerPixel = static_cast<uint8_t>(workingBytes);

    ImageRowArgs outputArgs;
    outputArgs.count = width;
    outputArgs.srcBytesPerPixel = static_cast<uint8_t>(workingBytes);
    outputArgs.dstBytesPerPixel = static_cast<uint8_t>(GetBytesPerPixel(destinationFormat));

    // 16.16 fixed point: the high half is the source row and the low half the weight between rows.
    // 0x28000 means row 2 and a fraction of 0x8000, halfway to row 3.
    uint32_t v = axisY.start;
    for (uint32_t i = 0; i < height; ++i, v += axisY.step)
    {
        uint32_t r = v >> 16;
        // Positions past the end stay on the last row, and the next row is clamped the same way,
        // so the kernel never reads below the image.
        if (r >= sourceHeight)
            r = sourceHeight - 1;
        const uint32_t next = r + 1 < sourceHeight ? r + 1 : r;
        const uint8_t* top;
        const uint8_t* bottom;
        if (convertSource)
        {
            if (heldRow[0] != static_cast<int>(r))
            {
                // When the position moves down one row, the old lower row becomes the upper one.
                // Holding rows 4 and 5 and needing 5 and 6, the swap keeps 5 and only row 6 is
                // converted.
                if (sourceRows > 1 && heldRow[1] == static_cast<int>(r))
                {
                    std::swap(rowBuffer[0], rowBuffer[1]);
                    std::swap(heldRow[0], heldRow[1]);
                }
                else
                {
                    convertSourceRow(static_cast<int>(r), rowBuffer[0]);
                    heldRow[0] = static_cast<int>(r);
                }
            }
            // Must follow the update of the upper row, because a swap leaves the outdated row in
            // this buffer.
            if (sourceRows > 1 && heldRow[1] != static_cast<int>(next))
            {
                convertSourceRow(static_cast<int>(next), rowBuffer[1]);
                heldRow[1] = static_cast<int>(next);
            }
            top = rowBuffer[0];
            bottom = sourceRows > 1 ? rowBuffer[1] : rowBuffer[0];
        }
        else
        {
            top = source.GetRowPtr(static_cast<int>(r));
            bottom = source.GetRowPtr(static_cast<int>(next));
        }
        // Without a destination conversion the kernel writes straight into the destination row.
        kernelArgs.dst = convertDestination ? outputBuffer : destination.GetRowPtr(static_cast<int>(i));
        kernelArgs.src = top;
        kernelArgs.src2 = bottom;
        kernelArgs.yFraction = v & 0xFFFF;
        kernel(kernelArgs);
        if (convertDestination)
        {
            outputArgs.src = outputBuffer;
            outputArgs.dst = destination.GetRowPtr(static_cast<int>(i));
            destinationPath.Run(outputArgs);
        }
    }
    VZ_FREE(kMemTempAlloc, buffers);
}

// Copies, converts or scales source into destination, whichever the formats, sizes and mode call
// for. Empty images on either side make it a silent no-op.
void BlitImage(const ImageReference& source, const ImageReference& destination, ImageBlitMode mode)
{
    InitializeImageBlitter();
    if (IsEmpty(destination) || IsEmpty(source))
        return;
    const bool scaling = NeedsScaling(source, destination, mode);
    if (source.GetFormat() == destination.GetFormat() && !scaling)
    {
        CopyRows(source, destination);
        return;
    }
    // Tested before scaling, so a floating-point format on either side goes to ConvertImage even
    // when the sizes differ.
    if (IsFloatingPointTextureFormat(source.GetFormat()) || IsFloatingPointTextureFormat(destination.GetFormat()))
        ConvertImage(source, destination, mode);
    else if (scaling)
        BlitImageConvertFormats(source, destination, mode);
    else
        RemapImageFormat(source, destination);
}

void BlitImageFlipped(const ImageReference& source, const ImageReference& destination, ImageBlitMode mode)
{
    BlitImage(BottomUpView(source), destination, mode);
}

// Places the source with its top-left corner at (x, y) and clips it to the destination; offsets
// may be negative. With x = -3, a source 10 wide and a destination 8 wide, left is 0 and width is
// min(8, 7) - 0 = 7, starting at source column 3.
void BlitImageAtOffset(const ImageReference& source, const ImageReference& destination, int x, int y)
{
    if (IsEmpty(source) || IsEmpty(destination))
        return;
    const int left = Max(0, x);
    const int top = Max(0, y);
    // Max turns a negative overlap into 0, so a source wholly outside ends at the check below.
    const int width = Max(0, Min(destination.GetWidth(), x + source.GetWidth()) - left);
    const int height = Max(0, Min(destination.GetHeight(), y + source.GetHeight()) - top);
    if (width == 0 || height == 0)
        return;
    // Both views have the clipped size but keep the strides of the full images, so stepping a row
    // lands on the right pixels. A bottom-up source keeps its negative stride.
    const ImageReference into(width, height, destination.GetRowBytes(), destination.GetFormat(),
                              destination.GetRowPtr(top) + left * BytesPerPixelOf(destination.GetFormat()));
    const ImageReference from(width, height, source.GetRowBytes(), source.GetFormat(),
                              source.GetRowPtr(top - y) + (left - x) * BytesPerPixelOf(source.GetFormat()));
    BlitImage(from, into, kImageBlitCopy);
}

void BlitImageAtOffsetFlipped(const ImageReference& source, const ImageReference& destination, int x, int y)
{
    // Flipping before clipping means the cut applies to the flipped picture: a negative y removes
    // rows from the source's bottom end.
    BlitImageAtOffset(BottomUpView(source), destination, x, y);
}
