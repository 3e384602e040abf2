// The line format of the asset sources: words split by blanks, "quoted text" as one word,
// '#' to the end of a line a comment.
#pragma once

#include <map>
#include <string>
#include <vector>

struct RecipeLine {
    int number = 0; // 1-based line in its file, for messages
    std::vector<std::string> words;
};

// False (with a message naming file and line) on an unterminated quote or a missing file.
bool ReadRecipe(const std::string& path, std::vector<RecipeLine>* lines);

// Reads "key value" pairs from words[first..]; a key without a value is an error.
class RecipeArgs {
public:
    RecipeArgs(const std::string& file, const RecipeLine& line, size_t first);
    bool Has(const std::string& key) const;
    double Number(const std::string& key, double fallback) const;
    std::string Text(const std::string& key, const std::string& fallback) const;
    // Several numbers after one key ("box 10 20 30 40"): count of them, or fallback.
    std::vector<double> Numbers(const std::string& key, size_t count,
                                const std::vector<double>& fallback) const;
    std::vector<std::string> Words(const std::string& key, size_t count) const;
    // Reports an error and remembers it; ok() is false from then on.
    void Fail(const std::string& message) const;
    bool ok() const { return ok_; }

private:
    const std::vector<std::string>* words_;
    std::string where_;
    size_t first_;
    mutable bool ok_ = true;
    int Find(const std::string& key) const;
};

// "#rrggbb" or "#rrggbbaa" into 0..1 components; false when malformed.
bool ParseColour(const std::string& text, double rgba[4]);
