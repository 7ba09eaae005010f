#pragma once

#include <cstddef>

// The texts of a crash report, formatted into the caller's buffers. They run on the crash path,
// inside a signal handler or an exception filter, so nothing here allocates, locks or calls a
// function that is not async-signal-safe.
namespace CrashReportText {

struct UtcTime
{
    long long year;
    unsigned month, day, hour, minute, second;
};

// Buffer sizes that always suffice.
inline constexpr std::size_t numberCapacity = 24;
inline constexpr std::size_t timeCapacity = 48;
inline constexpr std::size_t fileNameCapacity = 64;
inline constexpr std::size_t causeCapacity = 128;

// The civil date and time of a number of seconds since 1970-01-01T00:00:00Z (gmtime is not
// async-signal-safe).
UtcTime utcTime(long long secondsSinceEpoch);

// Each formatter writes into `out` without a terminator and returns the length written.
// Decimal digits, zero-padded to `width`.
std::size_t formatNumber(char* out, unsigned long long value, int width = 1);
// "0x" and lower-case hexadecimal digits without leading zeros ("0x0" for zero).
std::size_t formatHex(char* out, unsigned long long value);
// "20260314T101502Z" (compact, for file names) or "2026-03-14T10:15:02Z".
std::size_t formatTime(char* out, const UtcTime& time, bool compact);
// The report file's name: the compact time, then "-<attempt>" when an earlier attempt found the
// name taken, then ".txt".
std::size_t fileName(char* out, const UtcTime& time, int attempt);
// "signal: 11 SIGSEGV", with " at 0x…" when the fault has an address.
std::size_t signalCause(char* out, int signal, const char* name, const void* address);
// "exception: code 0xc0000005", with " at 0x…" when the exception has an address (Windows).
std::size_t exceptionCause(char* out, unsigned long long code, const void* address);

} // namespace CrashReportText
