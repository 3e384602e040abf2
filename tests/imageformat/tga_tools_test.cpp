// TGA files that other tools write (Pillow and ImageMagick, in every variant the reader takes)
// and the game's own pictures, each read by the reader and matched against the tool's decoding.
#include "tga_reader.h"

#include "imageformat/disk_files.h"
#include "support/program_process.h"
#include "support/whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kWidth = 67;
constexpr int kHeight = 41;
// Pillow is the Debian package of the system's Python, not of another one found first on PATH.
constexpr const char* kPython = "/usr/bin/python3";

// write SOURCE WIDTH HEIGHT TARGET BITS RLE TOP, or decode TGA BITS RAW.
const char* const kPillowScript = R"(
import sys
from PIL import Image
if sys.argv[1] == 'write':
    source, width, height, target, bits, rle, top = sys.argv[2:9]
    picture = Image.frombytes('RGBA', (int(width), int(height)), open(source, 'rb').read())
    if bits == '24':
        picture = picture.convert('RGB')
    picture.save(target, compression='tga_rle' if rle == '1' else None,
                 orientation=1 if top == '1' else -1)
else:
    tga, bits, raw = sys.argv[2:5]
    picture = Image.open(tga).convert('RGB' if bits == '24' else 'RGBA')
    open(raw, 'wb').write(picture.tobytes())
)";

enum class Tool { Pillow, ImageMagick };

// The picture the tools are given, top row first: a block of one colour a row on the left (runs)
// and pixels unlike their neighbours on the right (raw packets); every row is unlike the others.
std::vector<uint8_t> Source() {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (x < 24)
                rgba.insert(rgba.end(),
                            {uint8_t(y * 6), uint8_t(250 - y * 6), 128, uint8_t(200 - y)});
            else
                rgba.insert(rgba.end(), {uint8_t(x * 3), uint8_t(y * 5 + x), uint8_t(x * y),
                                         uint8_t(x * 7 + y * 11 + 1)});
        }
    return rgba;
}

std::vector<uint8_t> WithoutAlpha(const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> rgb;
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    return rgb;
}

// The first row in which the pictures differ, -1 when they are the same.
int FirstDifferentRow(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                      size_t rowBytes) {
    if (a.size() != b.size())
        return -2;
    for (size_t row = 0; row * rowBytes < a.size(); ++row)
        if (!std::equal(a.begin() + row * rowBytes, a.begin() + (row + 1) * rowBytes,
                        b.begin() + row * rowBytes))
            return int(row);
    return -1;
}

// ImageMagick's own decoding of a TGA as raw R, G, B (and A) bytes, top row first. ImageMagick 6
// keeps the file's rows in their order and its origin as a tag, which -auto-orient applies.
std::vector<uint8_t> MagickDecode(const std::string& tga, int bytesPerPixel,
                                  const std::string& raw) {
    const std::string format = bytesPerPixel == 4 ? "rgba:" : "rgb:";
    EXPECT_EQ(RunTool({"convert", tga, "-auto-orient", "-depth", "8", format + raw}), 0) << tga;
    return ReadFileBytes(raw);
}

struct Loaded {
    bool ok = false;
    CImage image;
    std::vector<uint8_t> pixels;
};

Loaded ReadTga(IFileSystemManager* files, IMemoryService* memory, ILog* log,
               const std::string& name) {
    Loaded out;
    IFile* file = files->OpenFile(name, FILE_READ);
    EXPECT_NE(file, nullptr) << name;
    if (!file)
        return out;
    out.ok = TgaRead(file, name, &out.image, memory, log);
    files->CloseFile(&file);
    if (out.ok && out.image.pixels)
        out.pixels.assign(out.image.pixels, out.image.pixels + size_t(out.image.width) *
                                                                   out.image.height *
                                                                   size_t(out.image.bytesPerPixel));
    return out;
}

using Variant = std::tuple<Tool, int, bool, bool>; // tool, bits, run-length, top-left origin

class TgaToolVariant : public ::testing::TestWithParam<Variant>, protected CDiskServices {
protected:
    // Has the tool write the source picture as picture.tga in the variant.
    void Write(Tool tool, int bits, bool rle, bool topLeft) {
        const std::string source = dir.File("source.rgba");
        WriteFileBytes(source, Source());
        const std::string target = dir.File("picture.tga");
        if (tool == Tool::Pillow) {
            ASSERT_EQ(RunTool({kPython, "-c", kPillowScript, "write", source,
                               std::to_string(kWidth), std::to_string(kHeight), target,
                               std::to_string(bits), rle ? "1" : "0", topLeft ? "1" : "0"}),
                      0)
                << "Pillow (python3-pil) could not write the file";
        } else {
            std::vector<std::string> args = {
                "convert", "-size", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                "-depth",  "8",     "rgba:" + source};
            if (bits == 24)
                args.insert(args.end(), {"-alpha", "off", "-type", "TrueColor"});
            else
                args.insert(args.end(), {"-type", "TrueColorAlpha"});
            // It writes its rows in their order under the origin tag given, so a bottom-left
            // file of the picture needs them turned over first.
            if (!topLeft)
                args.push_back("-flip");
            args.insert(args.end(), {"-compress", rle ? "RLE" : "None", "-orient",
                                     topLeft ? "TopLeft" : "BottomLeft", target});
            ASSERT_EQ(RunTool(args), 0) << "ImageMagick could not write the file";
        }
    }

    std::vector<uint8_t> Decode(Tool tool, int bits) {
        const std::string tga = dir.File("picture.tga");
        const std::string raw = dir.File("decoded.raw");
        if (tool == Tool::ImageMagick)
            return MagickDecode(tga, bits / 8, raw);
        EXPECT_EQ(RunTool({kPython, "-c", kPillowScript, "decode", tga, std::to_string(bits), raw}),
                  0);
        return ReadFileBytes(raw);
    }
};

TEST_P(TgaToolVariant, ReadsAsTheToolDecodesIt) {
    const auto [tool, bits, rle, topLeft] = GetParam();
    ASSERT_NO_FATAL_FAILURE(Write(tool, bits, rle, topLeft));

    // The tool wrote the variant meant, not another one.
    const std::vector<uint8_t> bytes = ReadFileBytes(dir.File("picture.tga"));
    ASSERT_GE(bytes.size(), 18u);
    EXPECT_EQ(bytes[2], rle ? 10 : 2);
    EXPECT_EQ(bytes[16], bits);
    EXPECT_EQ((bytes[17] & 0x20) != 0, topLeft);

    const int bpp = bits / 8;
    const size_t rowBytes = size_t(kWidth) * bpp;
    const std::vector<uint8_t> decoded = Decode(tool, bits);
    const std::vector<uint8_t> source = bits == 32 ? Source() : WithoutAlpha(Source());
    ASSERT_EQ(FirstDifferentRow(decoded, source, rowBytes), -1)
        << "the tool does not give back what it was given";

    const Loaded loaded = ReadTga(&files, &memory, &log, "picture.tga");
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.image.bytesPerPixel, bpp);
    EXPECT_EQ(loaded.image.width, kWidth);
    EXPECT_EQ(loaded.image.height, kHeight);
    EXPECT_EQ(FirstDifferentRow(loaded.pixels, decoded, rowBytes), -1)
        << "first row that differs from the tool's decoding";
    EXPECT_TRUE(log.lines.empty());
    memory.Free(reinterpret_cast<void**>(const_cast<uint8_t**>(&loaded.image.pixels)));
}

std::string VariantName(const ::testing::TestParamInfo<Variant>& info) {
    const auto [tool, bits, rle, topLeft] = info.param;
    return std::string(tool == Tool::Pillow ? "Pillow" : "ImageMagick") + std::to_string(bits) +
           (rle ? "RunLength" : "Raw") + (topLeft ? "TopLeft" : "BottomLeft");
}

INSTANTIATE_TEST_SUITE_P(Tools, TgaToolVariant,
                         ::testing::Combine(::testing::Values(Tool::Pillow, Tool::ImageMagick),
                                            ::testing::Values(24, 32), ::testing::Bool(),
                                            ::testing::Bool()),
                         VariantName);

// Every picture the game ships reads as an independent decoder reads it.
TEST(TgaShippedPictures, ReadAsImageMagickDecodesThem) {
    CDiskFileSystem shipped(ASSETS_OUT_DIR);
    CCountingMemory memory;
    CLineLog log;
    TempDir scratch;
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ASSETS_OUT_DIR)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".tga")
            continue;
        SCOPED_TRACE(name);
        ++pictures;
        const Loaded loaded = ReadTga(&shipped, &memory, &log, name);
        ASSERT_TRUE(loaded.ok);
        const std::vector<uint8_t> expected = MagickDecode(
            entry.path().string(), loaded.image.bytesPerPixel, scratch.File("decoded.raw"));
        EXPECT_EQ(FirstDifferentRow(loaded.pixels, expected,
                                    size_t(loaded.image.width) * loaded.image.bytesPerPixel),
                  -1);
        memory.Free(reinterpret_cast<void**>(const_cast<uint8_t**>(&loaded.image.pixels)));
    }
    EXPECT_GT(pictures, 0) << "no pictures in " ASSETS_OUT_DIR;
    EXPECT_TRUE(log.lines.empty());
}

} // namespace
