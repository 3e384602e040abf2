// The web links: the four real addresses, stored arrays and keys that fail their checks, the
// length limit, and which texts OpenUrl hands to the shell's opener.
#include "web_links.h"

#include "game_fakes.h"
#include "game_globals.h"
#include "game_settings.h"
#include "support/line_log.h"
#include "support/record_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The stored form of a text with a key, as the settings header holds it.
std::vector<int32_t> Scramble(const std::string& text, const std::string& key) {
    std::vector<int32_t> table;
    // Each element is the text's byte plus the key's byte at the same place, the key starting over
    // when it runs out: 'h', 104, with a key byte of 65 is stored as 169. The text byte counts as
    // unsigned and the key byte as signed.
    for (size_t i = 0; i < text.size(); ++i)
        table.push_back(int32_t(uint8_t(text[i])) + int32_t(int8_t(key[i % key.size()])));
    // The zero marks the end of the table, and it adds nothing to the element sum.
    table.push_back(0);
    return table;
}

// The check value over the stored elements. It is added up unsigned, so a large total wraps at 32
// bits instead of overflowing a signed integer.
int32_t ElementSum(const std::vector<int32_t>& table) {
    uint32_t sum = 0;
    for (int32_t v : table)
        sum += uint32_t(v);
    return int32_t(sum);
}

// The check value over the plain text. Each character counts as 0 to 255, also where char is
// signed.
int32_t CharSum(const std::string& text) {
    uint32_t sum = 0;
    for (char c : text)
        sum += uint8_t(c);
    return int32_t(sum);
}

TEST(WebLinksTest, TheGettersGiveTheFourPagesWithTheKey) {
    const struct {
        const char* (*getter)(const char*);
        const char* address;
    } pages[] = {
        {GetHomePageUrlSwe, "https://glimmerfrost.example/sv/"},
        {GetHomePageUrlEng, "https://glimmerfrost.example/en/"},
        {GetFullListUrlSwe, "https://glimmerfrost.example/sv/topplista/"},
        {GetFullListUrlEng, "https://glimmerfrost.example/en/highscores/"},
    };
    for (const auto& page : pages) {
        const char* url = page.getter(WEB_LINK_KEY);
        ASSERT_NE(url, nullptr) << page.address;
        // The text is compared at once, since the next successful getter call writes over it.
        EXPECT_STREQ(url, page.address);
        EXPECT_EQ(page.getter(nullptr), nullptr) << page.address;
        EXPECT_EQ(page.getter(""), nullptr) << page.address;
    }
    EXPECT_EQ(std::string(WEB_LINK_KEY).size(), 20u);
}

// The getters return a pointer into one shared buffer. After the second call the first pointer
// reads the second address, so a caller that needs both must copy the first.
TEST(WebLinksTest, TwoCallsShareOneResult) {
    const char* first = GetHomePageUrlSwe(WEB_LINK_KEY);
    const char* second = GetFullListUrlEng(WEB_LINK_KEY);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "https://glimmerfrost.example/en/highscores/");
}

// Two checks stand between a table and its text: the sum of the stored elements, then the sum of
// the descrambled characters. Each row changes the table, the key or a check value, starting from
// a set that is first shown to work.
TEST(WebLinksTest, TamperedArraysAndOtherKeysGiveNull) {
    const std::string key = WEB_LINK_KEY;
    const std::string text = "https://glimmerfrost.example/en/";
    const std::vector<int32_t> table = Scramble(text, key);
    const int32_t sum = ElementSum(table);
    const int32_t chars = CharSum(text);
    ASSERT_STREQ(GetWebLinkUrl(key.c_str(), table.data(), sum, chars), text.c_str());

    std::vector<int32_t> changed = table;
    changed[9] += 1; // one character changed: the element sum differs
    std::vector<int32_t> swapped = table;
    swapped[3] += 5; // the element sum kept, and with it the character sum: only the text moves
    swapped[4] -= 5;
    std::vector<int32_t> cut = table;
    cut[10] = 0; // shortened: both sums differ

    // A key of another character total over the address's length fails the second check; one
    // of the same total passes it, so the check cannot tell such a key from the right one.
    std::string otherTotal = key;
    // The address has 32 characters and the key 20, so key characters 0 to 11 are used twice.
    // Raising the first by one therefore lowers the descrambled sum by two.
    otherTotal[0] = char(otherTotal[0] + 1);
    std::string sameTotal = key;
    sameTotal[0] = char(sameTotal[0] + 1);
    // Characters 0 and 1 are both used twice, so one up and one down cancel out over the whole
    // address.
    sameTotal[1] = char(sameTotal[1] - 1);
    // With ten characters the key starts over at place 10 instead of 20, so the places from 10 to
    // 19 are descrambled with other key characters.
    std::string shorterKey = key.substr(0, 10);

    const struct {
        const char* name;
        const std::vector<int32_t>& table;
        std::string key;
        int32_t sum, chars;
        bool found;
    } cases[] = {
        {"one element changed", changed, key, sum, chars, false},
        {"two elements changed, sum kept", swapped, key, sum, chars, true},
        {"shortened", cut, key, sum, chars, false},
        {"wrong element check value", table, key, sum + 1, chars, false},
        {"wrong character check value", table, key, sum, chars - 1, false},
        {"key of another total", table, otherTotal, sum, chars, false},
        {"key of the same total", table, sameTotal, sum, chars, true},
        {"key repeated sooner", table, shorterKey, sum, chars, false},
    };
    for (const auto& c : cases) {
        const char* url = GetWebLinkUrl(c.key.c_str(), c.table.data(), c.sum, c.chars);
        EXPECT_EQ(url != nullptr, c.found) << c.name;
        if (url && c.table == table && c.key == key) {
            EXPECT_STREQ(url, text.c_str()) << c.name;
        }
    }
    // Key characters beyond a short address's length take no part.
    const std::string shortText = "https://x/";
    const std::vector<int32_t> shortTable = Scramble(shortText, key);
    // The address is ten characters long, so only the first ten of the key are used and the number
    // signs after them are never reached.
    const std::string tail = key.substr(0, shortText.size()) + "##########";
    EXPECT_STREQ(
        GetWebLinkUrl(tail.c_str(), shortTable.data(), ElementSum(shortTable), CharSum(shortText)),
        shortText.c_str());
    EXPECT_STRNE(GetWebLinkUrl(sameTotal.c_str(), table.data(), sum, chars), text.c_str());
}

TEST(WebLinksTest, TheEmptyArrayIsTheEmptyAddress) {
    // A lone end mark has no elements and no characters, so both check values are 0. The result is
    // an empty string and not null, which stays the sign of a failure.
    const int32_t empty[] = {0};
    EXPECT_TRUE(CheckTableSum(empty, 0));
    const char* url = GetWebLinkUrl(WEB_LINK_KEY, empty, 0, 0);
    ASSERT_NE(url, nullptr);
    EXPECT_STREQ(url, "");
    EXPECT_EQ(GetWebLinkUrl(WEB_LINK_KEY, empty, 0, 1), nullptr);
    EXPECT_EQ(GetWebLinkUrl("", empty, 0, 0), nullptr) << "an empty key gives null";
}

TEST(WebLinksTest, TheSumsWrapAtThirtyTwoBits) {
    // The first two make 0xFFFFFFFE and adding 3 gives 0x100000001, of which the low 32 bits are
    // 1.
    const int32_t table[] = {0x7FFFFFFF, 0x7FFFFFFF, 3, 0};
    EXPECT_TRUE(CheckTableSum(table, 1)); // 0xFFFFFFFE + 3
    EXPECT_FALSE(CheckTableSum(table, 0));
    EXPECT_FALSE(CheckTableSum(nullptr, 0));
}

TEST(WebLinksTest, DescramblingStopsAfter1023Characters) {
    const std::string key = WEB_LINK_KEY;
    // The lengths lie on both sides of the limit: 1023 characters and the closing zero fill 1024
    // bytes, and 1024 characters would need one more.
    for (size_t length : {size_t(1022), size_t(1023), size_t(1024), size_t(5000)}) {
        const std::string text = "https://" + std::string(length - 8, 'a');
        // The table and both check values are right at every length, so only the length can make a
        // call fail.
        const std::vector<int32_t> table = Scramble(text, key);
        char out[WEB_LINK_BUFFER_SIZE];
        // A marker that shows whether a refused call wrote anything to the output.
        out[0] = 'X';
        out[1] = 0;
        const bool ok = Descramble(key.c_str(), table.data(), CharSum(text), out);
        EXPECT_EQ(ok, length <= 1023) << length;
        if (ok) {
            EXPECT_EQ(std::string(out), text) << length;
        } else {
            EXPECT_STREQ(out, "X") << "the output is left untouched at " << length;
        }
        const char* url =
            GetWebLinkUrl(key.c_str(), table.data(), ElementSum(table), CharSum(text));
        EXPECT_EQ(url != nullptr, length <= 1023) << length;
    }
}

TEST(WebLinksTest, AFailedDescrambleLeavesTheOutputUntouched) {
    const std::vector<int32_t> table = Scramble("https://x/", WEB_LINK_KEY);
    char out[WEB_LINK_BUFFER_SIZE] = "before";
    // The sum is known only when the whole text has been descrambled, so Descramble must not write
    // to the output before that check has passed.
    EXPECT_FALSE(Descramble(WEB_LINK_KEY, table.data(), CharSum("https://x/") + 1, out));
    EXPECT_FALSE(Descramble(nullptr, table.data(), CharSum("https://x/"), out));
    EXPECT_FALSE(Descramble("", table.data(), CharSum("https://x/"), out));
    EXPECT_STREQ(out, "before");
}

// Runs OpenUrl with a log that keeps its lines and a record file in place of the browser, so
// accepted and refused addresses can both be read back.
class OpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameGlobals();
        g_log = &log;
    }
    void TearDown() override { ResetGameGlobals(); }

    // Opening writes its address here instead of starting a browser.
    CRecordFile record;
    CLineLog log;
};

TEST_F(OpenUrlTest, OnlyWebAddressesReachTheOpener) {
    OpenUrl(nullptr);
    OpenUrl("https://glimmerfrost.example/en/");
    OpenUrl("http://glimmerfrost.example/sv/");
    // Near misses stand beside plainly different texts: a longer scheme name, a scheme without its
    // slashes and a leading space. The last one also shows that percent signs reach the log as
    // plain text.
    const char* refused[] = {
        "",       "file:///etc/passwd", "javascript:alert(1)", "--help", "httpx://host/",
        "https:", " https://host/",     "/usr/bin/xterm",      "%n%s%x"};
    for (const char* url : refused)
        OpenUrl(url);
    EXPECT_EQ(record.Text(), "shell\topen\thttps://glimmerfrost.example/en/\n"
                             "shell\topen\thttp://glimmerfrost.example/sv/\n");
    // Nine refused texts give nine lines, so the null passed at the start was dropped without a
    // line of its own.
    ASSERT_EQ(log.lines.size(), std::size(refused));
    for (size_t i = 0; i < std::size(refused); ++i)
        EXPECT_EQ(log.lines[i], std::string("OpenUrl FAILED not a web address ") + refused[i]);
}

} // namespace
