// The engine log, handed to every module.
#pragma once

class ILog {
public:
    virtual ~ILog() = default;
    // printf-style; one complete line. Text that comes from data is only ever a "%s" argument.
    virtual void Log(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // Lets a caller that switches logging for a moment put the state back as it found it.
    virtual bool IsEnabled() const = 0;
};
