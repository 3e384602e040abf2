// Engine logs for tests: one that keeps every line it is given, in order, and one that drops
// them all.
#pragma once

#include "log_interface.h"

#include <string>
#include <vector>

class CLineLog : public ILog {
public:
    __attribute__((format(printf, 2, 3))) void Log(const char* format, ...) override;
    // Off: lines are dropped, as the engine's log drops them.
    void SetEnabled(bool on) override { enabled = on; }
    bool IsEnabled() const override { return enabled; }

    bool Has(const std::string& line) const;
    int Count(const std::string& line) const;

    std::vector<std::string> lines;
    bool enabled = true;
};

class CQuietLog : public ILog {
public:
    __attribute__((format(printf, 2, 3))) void Log(const char*, ...) override {}
    void SetEnabled(bool) override {}
    bool IsEnabled() const override { return false; }
};
