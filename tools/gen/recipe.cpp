// The line format of the asset sources.
#include "recipe.h"

#include "file_util.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

// Splits a text file into lines of words and looks up keyed values in them. ReadRecipe drops lines
// without words but keeps the file's own numbering; RecipeArgs then searches a line's words for a
// key and converts what follows it. Text, Numbers and Number all go through Words, and problems
// end in Fail, which sets a flag that callers test with ok() after reading their keys. A
// RecipeArgs points into the RecipeLine it was given, so that line must outlive it.
bool ReadRecipe(const std::string& path, std::vector<RecipeLine>* lines) {
    lines->clear();
    std::string text;
    if (!ReadTextFile(path, &text))
        return false;
    size_t pos = 0;
    int number = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        RecipeLine parsed;
        parsed.number = number;
        size_t i = 0;
        while (i < line.size()) {
            const char c = line[i];
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
            } else if (c == '#' &&
                       (i + 1 >= line.size() || line[i + 1] == ' ' || line[i + 1] == '#')) {
                break; // colours are written "#rrggbb", comments "# text"
            } else if (c == '"') {
                const size_t close = line.find('"', i + 1);
                if (close == std::string::npos) {
                    std::fprintf(stderr, "%s:%d: unterminated quote\n", path.c_str(), number);
                    return false;
                }
                // A quoted word may be empty and may hold blanks or '#', but not a quote, as there
                // is no escape.
                parsed.words.push_back(line.substr(i + 1, close - i - 1));
                i = close + 1;
            } else {
                size_t j = i;
                while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
                    ++j;
                parsed.words.push_back(line.substr(i, j - i));
                i = j;
            }
        }
        // The loaders read words[0] without a check, so a line without words must not reach them.
        if (!parsed.words.empty())
            lines->push_back(parsed);
    }
    return true;
}

RecipeArgs::RecipeArgs(const std::string& file, const RecipeLine& line, size_t first)
    : words_(&line.words), where_(file + ":" + std::to_string(line.number)), first_(first) {}

int RecipeArgs::Find(const std::string& key) const {
    for (size_t i = first_; i < words_->size(); ++i)
        if ((*words_)[i] == key)
            return (int)i;
    return -1;
}

bool RecipeArgs::Has(const std::string& key) const { return Find(key) >= 0; }

std::vector<std::string> RecipeArgs::Words(const std::string& key, size_t count) const {
    const int i = Find(key);
    if (i < 0)
        return {};
    // The last value sits at i + count: with 6 words and "box" at 2, four values would end at
    // index 6, one past the end.
    if ((size_t)i + count >= words_->size()) {
        Fail("'" + key + "' needs " + std::to_string(count) + " value(s)");
        return {};
    }
    return std::vector<std::string>(words_->begin() + i + 1, words_->begin() + i + 1 + count);
}

std::vector<double> RecipeArgs::Numbers(const std::string& key, size_t count,
                                        const std::vector<double>& fallback) const {
    const std::vector<std::string> words = Words(key, count);
    // Empty means an absent key or too few values. In the second case Words has already called
    // Fail, so the fallback does not hide the error.
    if (words.empty())
        return fallback;
    std::vector<double> values;
    for (const std::string& w : words) {
        char* end = nullptr;
        const double v = std::strtod(w.c_str(), &end);
        // strtod stops at the first character it cannot use, so "12px" is refused whole instead of
        // being read as 12.
        if (end == w.c_str() || *end != 0) {
            Fail("'" + key + "' expects a number, not '" + w + "'");
            return fallback;
        }
        values.push_back(v);
    }
    return values;
}

double RecipeArgs::Number(const std::string& key, double fallback) const {
    return Numbers(key, 1, {fallback})[0];
}

std::string RecipeArgs::Text(const std::string& key, const std::string& fallback) const {
    const std::vector<std::string> words = Words(key, 1);
    return words.empty() ? fallback : words[0];
}

void RecipeArgs::Fail(const std::string& message) const {
    std::fprintf(stderr, "%s: %s\n", where_.c_str(), message.c_str());
    ok_ = false;
}

bool ParseColour(const std::string& text, double rgba[4]) {
    if (text.size() != 7 && text.size() != 9)
        return false;
    if (text[0] != '#')
        return false;
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit((unsigned char)text[i]))
            return false;
    rgba[3] = 1.0;
    // Pair c starts at 1 + 2c. For "#ff8000" the loop ends after c = 2 with 1, about 0.502 and 0,
    // and alpha keeps the 1.0 set above.
    for (size_t c = 0; c * 2 + 1 < text.size(); ++c)
        rgba[c] = std::strtol(text.substr(1 + c * 2, 2).c_str(), nullptr, 16) / 255.0;
    return true;
}
