// The settings file on real files: the line rules, the lookups and the defaults.
#include "config_file.h"

#include "support/peak_memory.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// One lookup: kind 'b' bool, 'i' int, 's' string; default and expected value as text.
struct Lookup {
    char kind;
    std::string name;
    // For kind 'b' only "1" means true. For kind 'i' it goes through std::stoi, which throws on
    // text that doesn't start with a number, so an int lookup can't have an empty fallback.
    std::string fallback;
    std::string expected;
};

// One file and the lookups made on it. All lookups of a case share one loaded config, so a case
// can show that one getter finds an entry while another passes it over.
struct ConfigCase {
    const char* what;
    std::string file;
    std::vector<Lookup> lookups;
};

// Builds lines of an exact length. "string s=" is 9 characters, so Repeat('y', 1023 - 9) adds 1014
// and the line is 1023 long without its line end.
std::string Repeat(char c, size_t n) { return std::string(n, c); }

// Turns the answer of each getter into text, so that one table and one comparison serve all three
// types. A kind other than 'b' or 'i' is looked up as a string.
std::string LookUp(CConfigFile& config, const Lookup& lookup) {
    switch (lookup.kind) {
    case 'b':
        return config.GetBool(lookup.name, lookup.fallback == "1") ? "1" : "0";
    case 'i':
        return std::to_string(config.GetInt(lookup.name, std::stoi(lookup.fallback)));
    default:
        return config.GetString(lookup.name, lookup.fallback);
    }
}

const std::vector<ConfigCase>& Cases() {
    // A row reads: name of the case, file text, lookups. Where a value should be found, the
    // fallback differs from it: "xres" with fallback 800 must give 1024. Where both are the same,
    // the getter must have found nothing usable. That is why "log=true" is asked with 0 and with
    // 1: each default has to come back unchanged. Keep this when adding rows, or a lookup that
    // finds nothing would pass as a hit.
    static const std::vector<ConfigCase> cases = {
        {"bool one enables", "bool log=1\n", {{'b', "log", "0", "1"}}},
        {"bool zero disables", "bool fullscreen=0\n", {{'b', "fullscreen", "1", "0"}}},
        {"bool non-zero number is true", "bool log=7\n", {{'b', "log", "0", "1"}}},
        {"bool word is no number: the default stands",
         "bool log=true\n",
         {{'b', "log", "0", "0"}, {'b', "log", "1", "1"}}},
        {"first of two lines counts",
         "int xres=1024\nint xres=640\n",
         {{'i', "xres", "800", "1024"}}},
        {"string keeps its leading blank",
         "string gfxdll= my renderer.dll\n",
         {{'s', "gfxdll", "prism.dll", " my renderer.dll"}}},
        {"type word is case-sensitive", "Int xres=1024\n", {{'i', "xres", "800", "800"}}},
        {"string entry is not an int",
         "string xres=1024\n",
         {{'i', "xres", "800", "800"}, {'s', "xres", "", "1024"}}},
        {"blank before = is part of the name",
         "int xres = 800\n",
         {{'i', "xres", "1", "1"}, {'i', "xres ", "1", "800"}}},
        {"later type substring wins",
         "boolint depthbpp=24\n",
         {{'i', "depthbpp", "16", "24"}, {'b', "depthbpp", "0", "0"}}},
        {"number stops at the first other character",
         "int xres=800px\n",
         {{'i', "xres", "1", "800"}}},
        {"leading white space skipped", "int yres=   42\n", {{'i', "yres", "1", "42"}}},
        {"negative number", "int n=-12\n", {{'i', "n", "1", "-12"}}},
        {"number beyond int: the default stands", "int n=99999999999\n", {{'i', "n", "5", "5"}}},
        {"empty int value: the default stands", "int n=\n", {{'i', "n", "5", "5"}}},
        {"empty string value is a value", "string s=\n", {{'s', "s", "fallback", ""}}},
        {"value holds the rest after the first =", "string url=a=b\n", {{'s', "url", "", "a=b"}}},
        {"two blanks: the name begins with one",
         "string  s=x\n",
         {{'s', "s", "-", "-"}, {'s', " s", "-", "x"}}},
        {"line without a blank ignored",
         "intxres=5\n",
         {{'i', "xres", "1", "1"}, {'i', "intxres", "1", "1"}}},
        {"line without = ignored", "int xres 5\n", {{'i', "xres", "1", "1"}}},
        {"unknown type word ignored", "float f=1\n", {{'i', "f", "3", "3"}, {'s', "f", "-", "-"}}},
        {"same name, three types: each getter its own",
         "int v=3\nstring v=hello\nbool v=0\n",
         {{'i', "v", "1", "3"}, {'s', "v", "", "hello"}, {'b', "v", "1", "0"}}},
        {"last line without a line break is read",
         "int a=1\nint b=2",
         {{'i', "a", "0", "1"}, {'i', "b", "0", "2"}}},
        {"CR LF line ends lose the CR",
         "int a=1\r\nstring s=abc\r\nbool on=1\r\n",
         {{'i', "a", "0", "1"}, {'s', "s", "", "abc"}, {'b', "on", "0", "1"}}},
        {"empty lines ignored", "\n\nint a=4\n\n", {{'i', "a", "0", "4"}}},
        {"over-long line skipped, reading goes on",
         "string long=" + Repeat('x', 2000) + "\nint after=7\n",
         {{'s', "long", "-", "-"}, {'i', "after", "0", "7"}}},
        {"line of exactly 1023 characters is read",
         "string s=" + Repeat('y', 1023 - 9) + "\n",
         {{'s', "s", "-", Repeat('y', 1023 - 9)}}},
        {"line of 1024 characters is not",
         "string s=" + Repeat('y', 1024 - 9) + "\nint n=1\n",
         {{'s', "s", "-", "-"}, {'i', "n", "0", "1"}}},
        {"line of 1023 characters before CR LF is read",
         "string s=" + Repeat('y', 1023 - 9) + "\r\nint n=1\r\n",
         {{'s', "s", "-", Repeat('y', 1023 - 9)}, {'i', "n", "0", "1"}}},
        {"line of 1024 characters before CR LF is not",
         "string s=" + Repeat('y', 1024 - 9) + "\r\nint n=1\r\n",
         {{'s', "s", "-", "-"}, {'i', "n", "0", "1"}}},
        {"over-long last line without a line break skipped",
         "int n=1\nstring s=" + Repeat('z', 5000),
         {{'s', "s", "-", "-"}, {'i', "n", "0", "1"}}},
    };
    return cases;
}

// The parameter is an index into Cases(), not the case itself, so inserting a row shifts the
// numbers of the tests after it.
class ConfigFileTable : public ::testing::TestWithParam<size_t> {};

TEST_P(ConfigFileTable, LinesGiveTheirValues) {
    const ConfigCase& c = Cases()[GetParam()];
    // The test is known only by its index, so the trace puts the readable case name into a failure
    // message.
    SCOPED_TRACE(c.what);
    TempDir dir;
    // Declared after dir and so destroyed before it: the change of working directory ends while
    // dir still exists. Keep this order in the other tests too.
    ScopedWorkingDir cwd(dir.Path());
    WriteWholeFile(dir / "config.dat", c.file);

    CConfigFile config;
    // ASSERT rather than EXPECT: if the file did not open, every lookup below would fail or pass
    // on its default alone.
    ASSERT_TRUE(config.Open("config.dat"));
    for (const Lookup& lookup : c.lookups) {
        SCOPED_TRACE(std::string(1, lookup.kind) + " " + lookup.name);
        EXPECT_EQ(LookUp(config, lookup), lookup.expected);
    }
}

// Range leaves out its end, so the indexes run from 0 to size() - 1 and a new row in Cases()
// becomes a test with no change here.
INSTANTIATE_TEST_SUITE_P(Lines, ConfigFileTable, ::testing::Range<size_t>(0, Cases().size()));

TEST(ConfigFile, MissingFileGivesEveryDefault) {
    TempDir dir;
    ScopedWorkingDir cwd(dir.Path());
    CConfigFile config;
    // Open reports the failure, yet the object stays usable: the getters answer with the caller's
    // default and the entry list is empty.
    EXPECT_FALSE(config.Open("config.dat"));
    EXPECT_TRUE(config.GetBool("fullscreen", true));
    EXPECT_EQ(config.GetInt("xres", 800), 800);
    EXPECT_EQ(config.GetString("gfxdll", "prism.dll"), "prism.dll");
    EXPECT_TRUE(config.Entries().empty());
}

// A line is never held whole: a file of one endless line costs no more memory than a short one.
TEST(ConfigFile, AnEndlessLineIsSkippedWithoutBeingHeld) {
    TempDir dir;
    ScopedWorkingDir cwd(dir.Path());
    // 256 MiB, four times the 64 MiB of growth allowed at the end, so holding the line even once
    // would break the limit.
    const long kLength = 256L * 1024 * 1024;
    {
        // The inner block closes the stream, which writes its buffer out. Without that the text
        // could still be in memory when the file is resized.
        std::ofstream file(dir / "config.dat", std::ios::binary);
        file << "string s=";
    }
    // Sparse: the rest of the line is zero bytes that take no room on the disk.
    fs::resize_file(dir / "config.dat", kLength);
    {
        // Append mode writes after the zero bytes. The leading line break ends the long line, and
        // the entry behind it shows that reading picks up again at the next line.
        std::ofstream file(dir / "config.dat", std::ios::binary | std::ios::app);
        file << "\nint n=5\n";
    }
    // Taken just before the config is made, so that what the test used earlier isn't counted as
    // growth.
    const long before = PeakMemoryKb();
    CConfigFile config;
    ASSERT_TRUE(config.Open("config.dat"));
    EXPECT_EQ(config.GetInt("n", 0), 5);
    // The long line starts like a valid string entry, so getting the default back shows that the
    // whole line was dropped, not cut short and kept.
    EXPECT_EQ(config.GetString("s", "-"), "-");
    EXPECT_LT(PeakMemoryKb() - before, 64L * 1024) << "kB more at the peak";
}

TEST(ConfigFile, NoRegularFileIsRead) {
    TempDir dir;
    ScopedWorkingDir cwd(dir.Path());
    // The link has an ordinary name, but its target gives zero bytes without end and never a line
    // break. Open must refuse it up front, since reading to the end would never finish.
    fs::create_symlink("/dev/zero", dir / "config.dat");
    CConfigFile config;
    EXPECT_FALSE(config.Open("config.dat"));
    EXPECT_TRUE(config.Entries().empty());
}

TEST(ConfigFile, FileNameLetterCaseDoesNotMatter) {
    TempDir dir;
    ScopedWorkingDir cwd(dir.Path());
    // Written in upper case and opened in lower case. On a file system that tells the two apart,
    // Open has to find the matching name itself.
    WriteWholeFile(dir / "CONFIG.DAT", "int xres=1024\n");
    CConfigFile config;
    ASSERT_TRUE(config.Open("config.dat"));
    EXPECT_EQ(config.GetInt("xres", 800), 1024);
}

TEST(ConfigFile, ShippedSettingsReadAsWritten) {
    TempDir dir;
    ScopedWorkingDir cwd(dir.Path());
    // The copy puts the shipped file under the name and working directory that Open is given here.
    // The values below are pinned to that file, so changing a setting there means changing it here
    // as well.
    fs::copy_file(fs::path(TEST_SOURCE_DIR) / "../engine/config.dat", dir / "config.dat");
    CConfigFile config;
    ASSERT_TRUE(config.Open("config.dat"));
    // The fallback is the opposite of the expected value, so false can only come from the file.
    // The log, xres, yres and gamedll checks work the same way.
    EXPECT_FALSE(config.GetBool("fullscreen", true));
    EXPECT_TRUE(config.GetBool("log", false));
    EXPECT_EQ(config.GetInt("xres", 1), 800);
    EXPECT_EQ(config.GetInt("yres", 1), 600);
    EXPECT_EQ(config.GetString("gamedll", "game.dll"), "glimmerfrost.so");
    EXPECT_EQ(config.GetString("gfxdll", "prism.dll"), "prism.dll");
}

} // namespace
