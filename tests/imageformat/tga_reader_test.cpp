// The TGA reader on real files written by the tests: pixel paths, row orders, header fields,
// truncated and hostile files.
#include "tga_reader.h"

#include "imageformat/disk_files.h"
#include "imageformat/tga_writer.h"
#include "support/temp_dir.h"
#include "support/line_log.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Builds TGA files in memory, writes them to a temporary directory, reads them back through
// TgaRead and checks the record, the pixels, the log lines and the allocator's counts. The
// fixture's Load makes that trip and copies the pixels out, so results compare as plain vectors.
// One table of accepted files and one of refused files drive the parameterised tests; the tests
// after them cover cut headers, a failing allocator, the size limit and leftover bytes. Log and
// allocator belong to the fixture, so they start fresh in each test but add up over several loads
// within one.
const char* const kShorterLine = "CEasel::Load file shorter than its header says: picture.tga";

// One load's outcome. The vector is a copy, while image.pixels still points at the block in the
// fixture's memory; Load does not free it, so a test that loads again and checks for live blocks
// must free it first.
struct Loaded {
    bool ok = false;
    CImage image;
    std::vector<uint8_t> pixels;
};

class TgaReaderTest : public ::testing::Test {
protected:
    // Writes the file, opens it through the file system and reads it.
    Loaded Load(const std::vector<uint8_t>& bytes, int64_t maxPixels = TGA_MAX_PIXELS) {
        EXPECT_TRUE(WriteBytes(dir.File("picture.tga"), bytes));
        IFile* file = files.OpenFile("picture.tga", FILE_READ);
        // The ASSERT_ macros need a function returning void, so a failed open is recorded here and
        // the early return below keeps the null file from reaching the reader.
        EXPECT_NE(file, nullptr);
        Loaded out;
        if (!file)
            return out;
        out.ok = TgaRead(file, "picture.tga", &out.image, &memory, &log, maxPixels);
        files.CloseFile(&file);
        // A picture with a zero side loads with no block, so success alone does not allow the
        // copy; the vector then stays empty.
        if (out.ok && out.image.pixels) {
            const size_t size =
                size_t(out.image.width) * out.image.height * size_t(out.image.bytesPerPixel);
            // The block asked for must match the picture exactly, with no row padding: 2 x 2 at 3
            // bytes is 12.
            EXPECT_EQ(size_t(memory.lastBytes), size);
            out.pixels.assign(out.image.pixels, out.image.pixels + size);
        }
        return out;
    }

    // Needs a log that was empty before the load and no block left from an earlier one, because it
    // compares the whole log and the whole set of live blocks.
    void ExpectRefused(const Loaded& loaded) {
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(log.lines,
                  std::vector<std::string>{"CEasel::Load FAILED unknown fileformat: picture.tga"});
        EXPECT_TRUE(memory.live.empty());
        EXPECT_EQ(loaded.image.pixels, nullptr);
        // The record must still hold zeros: a refusal found after the header was parsed may not
        // leave the header's size behind.
        EXPECT_EQ(loaded.image.bytesPerPixel, 0);
        EXPECT_EQ(loaded.image.width, 0);
        EXPECT_EQ(loaded.image.height, 0);
    }

    // Members are built in the order declared, so the directory must come before the file system
    // that takes its path; it is also removed last.
    TempDir dir;
    CDiskFileSystem files{dir.Path()};
    CCountingMemory memory;
    CLineLog log;
};

// File bytes in, record out: every accepted path and header field.
struct ReadCase {
    const char* name;
    TgaFile file;
    // Bytes per pixel in memory, not in the file: 16-bit files expect 3 here.
    int bytesPerPixel;
    int width;
    int height;
    // Expected bytes as R, G, B and perhaps alpha, top row first. Empty means the load must
    // succeed without allocating.
    std::vector<uint8_t> pixels;
    size_t cutTo = 0;     // non-zero: the written file ends after this many bytes
    bool shorter = false; // the file ends before its pixels do
};

// Leaves id, colour map, origin and descriptor at their defaults, which makes a bottom-up file.
// The data is not matched against the size, so a case can hold too few or too many pixel bytes.
TgaFile Make(uint8_t type, uint8_t depth, uint16_t width, uint16_t height,
             std::vector<uint8_t> data) {
    TgaFile tga;
    tga.imageType = type;
    tga.depth = depth;
    tga.width = width;
    tga.height = height;
    tga.data = std::move(data);
    return tga;
}

// Takes the file by value and returns the changed copy, so these helpers nest around Make inside a
// table row.
TgaFile WithId(TgaFile tga, std::vector<uint8_t> id) {
    tga.id = std::move(id);
    return tga;
}

// The header's length and the map bytes are given separately, so they may disagree: one case
// declares 4 entries under map type 0 and supplies none. Entries of 15 bits fill two bytes, so 3
// of them need 6.
TgaFile WithColourMap(TgaFile tga, uint8_t type, uint16_t length, uint8_t bits,
                      std::vector<uint8_t> map) {
    tga.colourMapType = type;
    tga.colourMapLength = length;
    tga.colourMapEntryBits = bits;
    tga.colourMap = std::move(map);
    return tga;
}

TgaFile WithDescriptor(TgaFile tga, uint8_t descriptor, uint16_t x, uint16_t y) {
    tga.descriptor = descriptor;
    tga.xOrigin = x;
    tga.yOrigin = y;
    return tga;
}

// Pixels P Q S T of the 2 x 2 images, as the file stores them (B, G, R).
const std::vector<uint8_t> kRowsPQ_ST = {
    0x01, 0x02, 0x03, 0x11, 0x12, 0x13, // P Q
    0x21, 0x22, 0x23, 0x31, 0x32, 0x33, // S T
};
// The same in memory: rows reversed, red and blue exchanged.
const std::vector<uint8_t> kMemST_PQ = {
    0x23, 0x22, 0x21, 0x33, 0x32, 0x31, // S T
    0x03, 0x02, 0x01, 0x13, 0x12, 0x11, // P Q
};
// From a file whose origin is top left: rows kept, red and blue exchanged.
const std::vector<uint8_t> kMemPQ_ST = {
    0x03, 0x02, 0x01, 0x13, 0x12, 0x11, // P Q
    0x23, 0x22, 0x21, 0x33, 0x32, 0x31, // S T
};
// Bit 5 of the descriptor, set when the first stored row is the top one. Cases combine it with the
// alpha-bit count in the low bits, as in 0x20 | 0x08.
constexpr uint8_t kTopLeft = 0x20;

// Appends the whole unit each time: {3, 2, 1} three times gives nine bytes.
std::vector<uint8_t> Repeat(std::vector<uint8_t> unit, int times) {
    std::vector<uint8_t> out;
    for (int i = 0; i < times; ++i)
        out.insert(out.end(), unit.begin(), unit.end());
    return out;
}

std::vector<uint8_t> Cat(std::vector<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Sixteen-bit words hold five bits a channel, moved to the top of a byte: 0x7C00 is red 31, so 31
// * 8 = 248, and 0x0421 has 1 in each channel, giving 8, 8, 8. A run-length header with its top
// bit set repeats one pixel, otherwise raw pixels follow; the low seven bits plus one are the
// count. In RunAcrossRowsBottomUp 0x83 stores four pixels, filling the first row of three and
// starting the second, then 0x01 brings two raw ones; the second row comes first in memory.
const ReadCase kReadCases[] = {
    {"Uncompressed24RowsReversedRedBlueExchanged", Make(2, 24, 2, 2, kRowsPQ_ST), 3, 2, 2,
     kMemST_PQ},
    {"Uncompressed32KeepsAlphaFourth",
     Make(2, 32, 3, 2, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, //
                        0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C}),
     4,
     3,
     2,
     {0x13, 0x12, 0x11, 0x14, 0x17, 0x16, 0x15, 0x18, 0x1B, 0x1A, 0x19, 0x1C, //
      0x03, 0x02, 0x01, 0x04, 0x07, 0x06, 0x05, 0x08, 0x0B, 0x0A, 0x09, 0x0C}},
    {"Type9ReadAsUncompressed", Make(9, 24, 2, 2, kRowsPQ_ST), 3, 2, 2, kMemST_PQ},
    {"Type11ReadAsUncompressed", Make(11, 24, 2, 2, kRowsPQ_ST), 3, 2, 2, kMemST_PQ},
    {"Type0ReadAsUncompressed", Make(0, 24, 2, 2, kRowsPQ_ST), 3, 2, 2, kMemST_PQ},
    {"TopLeftOriginKeepsTheRows", WithDescriptor(Make(2, 24, 2, 2, kRowsPQ_ST), kTopLeft, 0, 0), 3,
     2, 2, kMemPQ_ST},
    {"TopLeftWithAlphaBitsAndOriginFields",
     WithDescriptor(Make(2, 24, 2, 2, kRowsPQ_ST), kTopLeft | 0x08, 7, 9), 3, 2, 2, kMemPQ_ST},
    {"AlphaBitsAndOriginFieldsLeaveBottomUp",
     WithDescriptor(Make(2, 24, 2, 2, kRowsPQ_ST), 0x08, 7, 9), 3, 2, 2, kMemST_PQ},
    {"TopLeftType9ReadAsUncompressed",
     WithDescriptor(Make(9, 24, 2, 2, kRowsPQ_ST), kTopLeft, 0, 0), 3, 2, 2, kMemPQ_ST},
    {"IdFieldSkipped", WithId(Make(2, 24, 2, 2, kRowsPQ_ST), {0xEE, 0xEE, 0xEE, 0xEE, 0xEE}), 3, 2,
     2, kMemST_PQ},
    {"ColourMapSkippedAfterId",
     WithColourMap(WithId(Make(2, 24, 2, 2, kRowsPQ_ST), {0xEE, 0xEE}), 1, 4, 24,
                   Repeat({0xDD, 0xDD, 0xDD}, 4)),
     3, 2, 2, kMemST_PQ},
    {"FifteenBitColourMapEntriesTakeTwoBytes",
     WithColourMap(Make(2, 24, 2, 2, kRowsPQ_ST), 1, 3, 15, Repeat({0xDD, 0xDD}, 3)), 3, 2, 2,
     kMemST_PQ},
    {"MapLengthWithoutMapTypeNotSkipped",
     WithColourMap(Make(2, 24, 2, 1, {0x01, 0x02, 0x03, 0x11, 0x12, 0x13}), 0, 4, 24, {}),
     3,
     2,
     1,
     {0x03, 0x02, 0x01, 0x13, 0x12, 0x11}},
    {"SixteenBitChannelsInTopBits",
     Make(2, 16, 5, 1, Words({0x7FFF, 0x8000, 0x001F, 0x7C00, 0x03E0})),
     3,
     5,
     1,
     {248, 248, 248, 0, 0, 0, 0, 0, 248, 248, 0, 0, 0, 248, 0}},
    {"SixteenBitBottomUpRowsReversed",
     Make(2, 16, 1, 2, Words({0x7C00, 0x001F})),
     3,
     1,
     2,
     {0, 0, 248, 248, 0, 0}},
    {"SixteenBitTopLeftRowsKept",
     WithDescriptor(Make(2, 16, 1, 2, Words({0x7C00, 0x001F})), kTopLeft, 0, 0),
     3,
     1,
     2,
     {248, 0, 0, 0, 0, 248}},
    {"SixteenBitLowBitsDropped", Make(2, 16, 1, 1, Words({0x0421})), 3, 1, 1, {8, 8, 8}},
    {"RunLength24BottomUpRowsReversed",
     Make(10, 24, 2, 2,
          {0x81, 0x01, 0x02, 0x03,                     // run of 2: P P
           0x01, 0x21, 0x22, 0x23, 0x31, 0x32, 0x33}), // raw 2: S T
     3,
     2,
     2,
     {0x23, 0x22, 0x21, 0x33, 0x32, 0x31, 0x03, 0x02, 0x01, 0x03, 0x02, 0x01}},
    {"RunLength24TopLeftRowsKept",
     WithDescriptor(
         Make(10, 24, 2, 2, {0x81, 0x01, 0x02, 0x03, 0x01, 0x21, 0x22, 0x23, 0x31, 0x32, 0x33}),
         kTopLeft, 0, 0),
     3,
     2,
     2,
     {0x03, 0x02, 0x01, 0x03, 0x02, 0x01, 0x23, 0x22, 0x21, 0x33, 0x32, 0x31}},
    // A run that crosses from the file's first row into its second.
    {"RunAcrossRowsBottomUp",
     Make(10, 24, 3, 2, {0x83, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9}),
     3,
     3,
     2,
     {3, 2, 1, 6, 5, 4, 9, 8, 7, 3, 2, 1, 3, 2, 1, 3, 2, 1}},
    {"RunLength32KeepsAlpha",
     Make(10, 32, 3, 1,
          {0x80, 0x01, 0x02, 0x03, 0x04, 0x01, 0x11, 0x12, 0x13, 0x14, 0x21, 0x22, 0x23, 0x24}),
     4,
     3,
     1,
     {0x03, 0x02, 0x01, 0x04, 0x13, 0x12, 0x11, 0x14, 0x23, 0x22, 0x21, 0x24}},
    {"RunHeader80StoresOnce",
     Make(10, 24, 1, 1, {0x80, 0x0A, 0x0B, 0x0C}),
     3,
     1,
     1,
     {0x0C, 0x0B, 0x0A}},
    {"RunHeaderFFStores128", Make(10, 24, 130, 1, Cat({{0xFF, 1, 2, 3}, {0x01, 4, 5, 6, 7, 8, 9}})),
     3, 130, 1, Cat({Repeat({3, 2, 1}, 128), {6, 5, 4, 9, 8, 7}})},
    {"RawHeader7FReads128",
     Make(10, 24, 129, 1, Cat({{0x7F}, Repeat({1, 2, 3}, 128), {0x80, 4, 5, 6}})), 3, 129, 1,
     Cat({Repeat({3, 2, 1}, 128), {6, 5, 4}})},
    {"RunSurplusDropped", Make(10, 24, 3, 1, {0x83, 1, 2, 3, 0x80, 9, 9, 9}), 3, 3, 1,
     Repeat({3, 2, 1}, 3)},
    {"RawSurplusDropped",
     Make(10, 24, 2, 1, {0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
     3,
     2,
     1,
     {3, 2, 1, 6, 5, 4}},
    {"RunLengthAfterIdAndColourMap",
     WithColourMap(WithId(Make(10, 24, 1, 1, {0x80, 1, 2, 3}), {0xEE}), 1, 2, 32,
                   Repeat({0xDD}, 8)),
     3,
     1,
     1,
     {3, 2, 1}},
    {"WidthZeroIsEmpty", Make(2, 24, 0, 7, {}), 3, 0, 7, {}},
    {"HeightZeroIsEmpty", Make(2, 32, 7, 0, {}), 4, 7, 0, {}},
    {"RunLengthZeroSizeReadsNothing", Make(10, 24, 0, 0, {0x80, 1, 2, 3}), 3, 0, 0, {}},
    // A file that ends before its pixels do: the missing pixels are 0.
    {"TruncatedUncompressedMissingRowsZero",
     Make(2, 24, 2, 2, {0x01, 0x02, 0x03, 0x11, 0x12, 0x13}),
     3,
     2,
     2,
     {0, 0, 0, 0, 0, 0, 0x03, 0x02, 0x01, 0x13, 0x12, 0x11},
     0,
     true},
    {"TruncatedTopLeftMissingRowsZero",
     WithDescriptor(Make(2, 24, 2, 2, {0x01, 0x02, 0x03, 0x11, 0x12, 0x13}), kTopLeft, 0, 0),
     3,
     2,
     2,
     {0x03, 0x02, 0x01, 0x13, 0x12, 0x11, 0, 0, 0, 0, 0, 0},
     0,
     true},
    {"TruncatedUncompressedPartialRow",
     Make(2, 24, 2, 1, {0x01, 0x02, 0x03, 0x11}),
     3,
     2,
     1,
     {0x03, 0x02, 0x01, 0, 0, 0x11},
     0,
     true},
    {"TruncatedSixteenBit",
     Make(2, 16, 3, 1, Words({0x7FFF})),
     3,
     3,
     1,
     {248, 248, 248, 0, 0, 0, 0, 0, 0},
     0,
     true},
    {"TruncatedRunLengthAfterHeader", Make(10, 24, 2, 2, {0x80, 1, 2, 3, 0x81}), 3, 2, 2,
     Cat({Repeat({0}, 6), {3, 2, 1}, Repeat({0}, 3)}), 0, true},
    {"TruncatedRunLengthRawPacket",
     Make(10, 32, 3, 1, {0x02, 1, 2, 3, 4, 5}),
     4,
     3,
     1,
     {3, 2, 1, 4, 0, 0, 5, 0, 0, 0, 0, 0},
     0,
     true},
    {"HeaderOnly", Make(2, 32, 2, 1, {}), 4, 2, 1, Repeat({0}, 8), 0, true},
    {"IdLongerThanFile",
     WithId(Make(2, 24, 1, 1, {}), Repeat({0xEE}, 3)),
     3,
     1,
     1,
     {0, 0, 0},
     19,
     true},
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadCase. Failures then show the case's name instead of a dump of its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// The fixture is already a Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class TgaReadTable : public TgaReaderTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(TgaReadTable, GivesTheRecord) {
    const ReadCase& c = GetParam();
    std::vector<uint8_t> bytes = c.file.Bytes();
    // Zero keeps the whole file. A cut to 19 leaves the 18-byte header and one of the three id
    // bytes.
    if (c.cutTo)
        bytes.resize(c.cutTo);
    const Loaded loaded = Load(bytes);
    ASSERT_TRUE(loaded.ok);
    // A short file still loads, so the log line is the only sign of it; a complete file must log
    // nothing.
    EXPECT_EQ(log.lines,
              c.shorter ? std::vector<std::string>{kShorterLine} : std::vector<std::string>{});
    EXPECT_EQ(loaded.image.bytesPerPixel, c.bytesPerPixel);
    EXPECT_EQ(loaded.image.width, c.width);
    EXPECT_EQ(loaded.image.height, c.height);
    EXPECT_EQ(loaded.pixels, c.pixels);
    // An empty picture must not even ask for a block, while a picture with pixels must ask exactly
    // once and hand back the pointer it was given.
    if (c.pixels.empty()) {
        EXPECT_EQ(loaded.image.pixels, nullptr);
        EXPECT_EQ(memory.allocs, 0);
    } else {
        EXPECT_EQ(memory.allocs, 1);
        EXPECT_EQ(memory.live.count(loaded.image.pixels), 1u);
    }
}

// The row names become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, TgaReadTable, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Files that are refused with the format line, nothing allocated and the record untouched.
struct RefuseCase {
    const char* name;
    TgaFile file;
};

// Depth8Grey carries all its pixel bytes, so its depth and not a short file causes the refusal.
// Depth 16 is read uncompressed but refused with run-length data. 65535 x 65535 is 4294836225
// pixels, more than a 32-bit int holds, so the limit check has to work in a wider type.
const RefuseCase kRefuseCases[] = {
    {"Depth8Grey", Make(3, 8, 2, 2, Repeat({7}, 4))},
    {"Depth8ColourMapped",
     WithColourMap(Make(1, 8, 2, 2, Repeat({0}, 4)), 1, 2, 24, Repeat({1}, 6))},
    {"Depth15", Make(2, 15, 1, 1, {0, 0})},
    {"Depth0", Make(2, 0, 1, 1, {})},
    {"RunLengthDepth16", Make(10, 16, 2, 1, {0x81, 0xFF, 0x7F})},
    {"RunLengthDepth8", Make(10, 8, 4, 1, {0x83, 0x10})},
    {"WiderThanTheLimit", Make(2, 24, 8193, 8192, {})},
    {"LargestHeader32", Make(2, 32, 65535, 65535, {})},
    {"LargestHeaderRunLength", Make(10, 32, 65535, 65535, {0xFF, 1, 2, 3, 4})},
    {"LargestHeader16", Make(2, 16, 65535, 65535, {})},
};

void PrintTo(const RefuseCase& c, std::ostream* os) { *os << c.name; }

class TgaRefuseTable : public TgaReaderTest, public ::testing::WithParamInterface<RefuseCase> {};

TEST_P(TgaRefuseTable, RefusesWithTheFormatLine) {
    ExpectRefused(Load(GetParam().file.Bytes()));
    // No live block would also be true after an allocation that was freed again; the count shows
    // that the size is refused before memory is asked for.
    EXPECT_EQ(memory.allocs, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, TgaRefuseTable, ::testing::ValuesIn(kRefuseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TgaReaderTest, FileShorterThanTheHeaderIsRefused) {
    std::vector<uint8_t> bytes = Make(2, 24, 1, 1, {1, 2, 3}).Bytes();
    // Sixteen bytes end just before the depth, at offset 16, so the reader cannot know the pixel
    // format.
    bytes.resize(16);
    ExpectRefused(Load(bytes));
}

TEST_F(TgaReaderTest, HeaderCutBeforeItsLastByteStillLoads) {
    std::vector<uint8_t> bytes = Make(2, 24, 1, 2, {}).Bytes();
    // Seventeen bytes keep the depth and lose only the descriptor. The picture of 1 x 2 then has
    // no pixel data at all and comes out as 6 zero bytes.
    bytes.resize(17);
    const Loaded loaded = Load(bytes);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.pixels, Repeat({0}, 6));
    EXPECT_EQ(log.lines, std::vector<std::string>{kShorterLine});
}

TEST_F(TgaReaderTest, RefusedAllocationFailsWithNothingKept) {
    memory.refuse = true;
    ExpectRefused(Load(Make(2, 24, 2, 2, kRowsPQ_ST).Bytes()));
    // One request shows that the header was accepted and that the allocator's refusal made the
    // load fail.
    EXPECT_EQ(memory.allocs, 1);
}

TEST_F(TgaReaderTest, SizeLimitIsInclusive) {
    const struct {
        uint16_t width;
        uint16_t height;
        // The limit given below is 16 and counts pixels, not bytes or sides: 4 x 4 and 16 x 1 just
        // fit, 17 x 1 and 5 x 4 do not.
        bool ok;
    } cases[] = {{4, 4, true}, {16, 1, true}, {17, 1, false}, {1, 17, false}, {5, 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // The loads share one log, and ExpectRefused compares all of it.
        log.lines.clear();
        const Loaded loaded = Load(Make(2, 16, c.width, c.height, {}).Bytes(), 16);
        EXPECT_EQ(loaded.ok, c.ok);
        if (loaded.ok) {
            EXPECT_EQ(loaded.pixels, std::vector<uint8_t>(size_t(c.width) * c.height * 3, 0));
            // Freed here because the refused sizes that follow expect no live block. The casts are
            // needed since loaded is const and Free takes the address of the pointer.
            memory.Free(reinterpret_cast<void**>(const_cast<uint8_t**>(&loaded.image.pixels)));
        } else {
            ExpectRefused(loaded);
        }
    }
}

// Memory starts as 0xA5 bytes: a truncated file must not leave any of them behind.
TEST_F(TgaReaderTest, TruncatedLargeFileHoldsNoUninitialisedByte) {
    // Each picture needs 60000 pixels and gets far fewer: 1000 whole ones, then 499 words and a
    // single odd byte, then a run of 128 followed by a raw packet cut inside its first pixel.
    const TgaFile files[] = {Make(2, 32, 300, 200, Repeat({9, 9, 9, 9}, 1000)),
                             Make(2, 16, 300, 200, Repeat({0xFF}, 999)),
                             Make(10, 24, 300, 200, {0xFF, 1, 1, 1, 0x7F, 2, 2})};
    for (const TgaFile& file : files) {
        log.lines.clear();
        const Loaded loaded = Load(file.Bytes());
        EXPECT_EQ(log.lines, std::vector<std::string>{kShorterLine});
        ASSERT_TRUE(loaded.ok);
        size_t leftover = 0;
        // None of the files can produce 0xA5 itself: their bytes are other values, and 16-bit
        // channels are multiples of 8 while 0xA5 is 165. Any match is therefore memory the reader
        // did not write.
        for (uint8_t b : loaded.pixels)
            leftover += b == 0xA5;
        EXPECT_EQ(leftover, 0u) << "depth " << int(file.depth) << " type " << int(file.imageType);
    }
}

} // namespace
