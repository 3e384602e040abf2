// The TGA subset the easel reads: header, id field, colour map, and the three pixel paths.
#include "tga_reader.h"

#include "le_fields.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace {

// Decodes a TGA stream into top-down pixels with red first. TgaRead parses the header, skips to
// the pixel data, settles the format, allocates zeroed memory and picks one of three decoders by
// run-length type and depth. The decoders keep the file's row order, and ReverseRows then turns
// the picture over if needed. A decoder's false means a short file, which is logged but does not
// fail the load.
enum {
    TGA_HEADER_SIZE = 18,
    TGA_TYPE_RLE_TRUE_COLOUR = 10,
    TGA_MAX_PACKET = 128,
    TGA_ORIGIN_TOP = 0x20,
};

struct TgaHeader {
    uint8_t idLength;
    uint8_t colourMapType;
    uint8_t imageType;
    uint16_t colourMapLength;
    uint8_t colourMapEntryBits;
    uint16_t width;
    uint16_t height;
    uint8_t depth;
    uint8_t descriptor;
};

// Bytes 3, 4 and 8 to 11 are left out, as nothing here uses them.
TgaHeader ParseHeader(const uint8_t* h) {
    TgaHeader header;
    header.idLength = h[0];
    header.colourMapType = h[1];
    header.imageType = h[2];
    header.colourMapLength = ReadLE16(h + 5);
    header.colourMapEntryBits = h[7];
    header.width = ReadLE16(h + 12);
    header.height = ReadLE16(h + 14);
    header.depth = h[16];
    header.descriptor = h[17];
    return header;
}

// Every path stores the rows in file order; the caller turns a bottom-up file over afterwards.
// Each returns false when the file ended before its pixels did.
bool ReadTrueColour(IFile* file, uint8_t* pixels, int width, int height, int bpp) {
    const int rowBytes = width * bpp;
    for (int row = 0; row < height; ++row) {
        uint8_t* dest = pixels + size_t(row) * rowBytes;
        const bool ok = file->Read(dest, rowBytes);
        // Runs before the result is tested, so that a partly read last row also gets its red and
        // blue exchanged.
        for (int i = 0; i < rowBytes; i += bpp)
            std::swap(dest[i], dest[i + 2]);
        if (!ok)
            return false;
    }
    return true;
}

bool ReadWords(IFile* file, uint8_t* pixels, int width, int height) {
    std::vector<uint8_t> row(size_t(width) * 2);
    for (int y = 0; y < height; ++y) {
        // Cleared for each row; otherwise a short read would leave the previous row's pixels in
        // the rest.
        std::fill(row.begin(), row.end(), 0);
        const bool ok = file->Read(row.data(), int(row.size()));
        uint8_t* dest = pixels + size_t(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            const uint16_t p = ReadLE16(&row[size_t(x) * 2]);
            // Five bits per colour move to the top of a byte and the highest bit of the word is
            // dropped. 0x7FFF becomes 248, 248, 248, so full intensity stays below 255.
            dest[0] = uint8_t((p >> 7) & 0xF8);
            dest[1] = uint8_t((p >> 2) & 0xF8);
            dest[2] = uint8_t((p & 0x1F) << 3);
            dest += 3;
        }
        if (!ok)
            return false;
    }
    return true;
}

void StorePixel(uint8_t* dest, const uint8_t* src, int bpp) {
    dest[0] = src[2];
    dest[1] = src[1];
    dest[2] = src[0];
    if (bpp == 4)
        dest[3] = src[3];
}

bool ReadRunLength(IFile* file, uint8_t* pixels, int64_t total, int bpp) {
    uint8_t packet[TGA_MAX_PACKET * 4];
    int64_t stored = 0;
    uint8_t* dest = pixels;
    while (stored < total) {
        uint8_t c = 0;
        if (!file->Read(&c, 1))
            return false;
        // Below 128 the packet holds c + 1 separate pixels; from 128 on, one pixel repeated c -
        // 127 times. Both run from 1 to 128, which is what the packet buffer is sized for.
        const int count = c < 128 ? c + 1 : c - 127;
        // A packet may claim more pixels than the image has left; it is read whole, but the
        // surplus is not stored.
        const int64_t take = std::min<int64_t>(count, total - stored);
        std::memset(packet, 0, sizeof packet);
        const bool ok = file->Read(packet, (c < 128 ? count : 1) * bpp);
        // A run without its pixel has nothing to repeat. A short packet of separate pixels is
        // still stored, with zeros from the memset for what is lacking, before the loop gives up.
        if (c >= 128 && !ok)
            return false;
        for (int64_t i = 0; i < take; ++i) {
            StorePixel(dest, c < 128 ? packet + i * bpp : packet, bpp);
            dest += bpp;
        }
        stored += take;
        if (!ok)
            return false;
    }
    return true;
}

void ReverseRows(uint8_t* pixels, int height, size_t rowBytes) {
    // The middle row of an odd height stays in place, and a height of 0 never enters the loop.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels + size_t(top) * rowBytes, pixels + size_t(top + 1) * rowBytes,
                         pixels + size_t(bottom) * rowBytes);
}

} // namespace

bool TgaRead(IFile* file, const std::string& path, CImage* image, IMemoryService* memory, ILog* log,
             int64_t maxPixels) {
    uint8_t raw[TGA_HEADER_SIZE] = {};
    const bool headerRead = file->Read(raw, TGA_HEADER_SIZE);
    const TgaHeader header = ParseHeader(raw);
    // The id field and then the colour map lie between header and pixels, so both must be skipped
    // in this order.
    file->Skip(header.idLength);
    // Entry bits round up to whole bytes: 15 bits take 2.
    if (header.colourMapType == 1)
        file->Skip(header.colourMapLength * ((header.colourMapEntryBits + 7) / 8));

    const bool runLength = header.imageType == TGA_TYPE_RLE_TRUE_COLOUR;
    const bool trueColour = header.depth == 24 || header.depth == 32;
    // Staying 0 marks the format as unsupported, as with 16-bit run-length data. Plain 16-bit
    // pixels take 3 because they are widened.
    int bytesPerPixel = 0;
    if (trueColour)
        bytesPerPixel = header.depth / 8;
    else if (header.depth == 16 && !runLength)
        bytesPerPixel = 3;

    // Computed in 64 bits, since 65535 * 65535 * 4 does not fit in 32. The INT_MAX limit is there
    // because the size is passed to Alloc as an int.
    const int64_t pixelCount = int64_t(header.width) * header.height;
    const int64_t bytes = pixelCount * bytesPerPixel;
    const bool supported = bytesPerPixel != 0 && pixelCount <= maxPixels && bytes <= INT_MAX;
    uint8_t* pixels = nullptr;
    // An image with no width or height allocates nothing and still loads, with null pixels.
    if (supported && bytes > 0) {
        void* block = nullptr;
        pixels = static_cast<uint8_t*>(memory->Alloc(&block, int(bytes)));
    }
    if (!supported || (bytes > 0 && !pixels)) {
        log->Log("CEasel::Load FAILED unknown fileformat: %s", path.c_str());
        return false;
    }
    if (pixels)
        std::memset(pixels, 0, size_t(bytes));

    // In the lines below, the decoder stands left of the &&, so it runs even after a short header.
    bool complete = headerRead;
    if (pixels && runLength)
        complete = ReadRunLength(file, pixels, pixelCount, bytesPerPixel) && complete;
    else if (pixels && trueColour)
        complete =
            ReadTrueColour(file, pixels, header.width, header.height, bytesPerPixel) && complete;
    else if (pixels)
        complete = ReadWords(file, pixels, header.width, header.height) && complete;
    if (!complete)
        log->Log("CEasel::Load file shorter than its header says: %s", path.c_str());
    // Memory holds the top row first whatever corner the file starts in.
    if (pixels && !(header.descriptor & TGA_ORIGIN_TOP))
        ReverseRows(pixels, header.height, size_t(header.width) * bytesPerPixel);

    image->pixels = pixels;
    image->bytesPerPixel = bytesPerPixel;
    image->width = header.width;
    image->height = header.height;
    return true;
}
