// TGA pictures as the game reads them: type 2, no id, no colour map, rows bottom-up.
#include "tga_file.h"

#include "file_util.h"

// Converts between an Image, held top row first as RGBA, and TGA bytes, held bottom row first as
// BGR or BGRA after an 18-byte header. Writing encodes in memory and then saves; reading checks
// the header and size before it touches the caller's image.
std::vector<uint8_t> EncodeTga(const Image& image, bool withAlpha) {
    std::vector<uint8_t> out;
    PutU8(&out, 0); // id length
    PutU8(&out, 0); // no colour map
    PutU8(&out, 2); // uncompressed true colour
    // The colour map's origin, length and entry size, five bytes in all, are zero as there is no
    // map.
    for (int i = 0; i < 5; ++i)
        PutU8(&out, 0);
    PutU16(&out, 0);
    PutU16(&out, 0);
    PutU16(&out, (uint32_t)image.width);
    PutU16(&out, (uint32_t)image.height);
    PutU8(&out, withAlpha ? 32 : 24);
    PutU8(&out, withAlpha ? 0x08 : 0x00);
    for (int y = image.height - 1; y >= 0; --y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.At(x, y);
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
            if (withAlpha)
                out.push_back(p[3]);
        }
    return out;
}

bool WriteTga(const std::string& path, const Image& image, bool withAlpha) {
    return WriteWholeFile(path, EncodeTga(image, withAlpha));
}

bool ReadTga(const std::string& path, Image* image) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes) || bytes.size() < 18)
        return false;
    const int width = bytes[12] | bytes[13] << 8;
    const int height = bytes[14] | bytes[15] << 8;
    const int depth = bytes[16];
    if (bytes[0] != 0 || bytes[1] != 0 || bytes[2] != 2 || (depth != 24 && depth != 32))
        return false;
    const size_t bpp = depth / 8;
    // Guards the pixel loop against a short file: 2 x 2 at 24 bits needs 18 + 12 = 30 bytes. Extra
    // bytes after the pixels are ignored.
    if (bytes.size() < 18 + (size_t)width * height * bpp)
        return false;
    *image = Image(width, height);
    const uint8_t* p = bytes.data() + 18;
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x, p += bpp) {
            uint8_t* o = image->At(x, y);
            o[0] = p[2];
            o[1] = p[1];
            o[2] = p[0];
            o[3] = bpp == 4 ? p[3] : 255;
        }
    return true;
}
