/*
 * Builds the pieces of a crash report (UTC time, file name, cause line) by writing characters into
 * buffers the caller supplies. Nothing here allocates memory or calls the C library. The writers
 * return how far they got, and the next piece starts there. They add no terminating null, and the
 * caller must provide enough room.
 */
#include "platform/crash/crash_report_text.h"

#include <cstdint>

namespace CrashReportText {

namespace {
// Returns the new end offset, not the count copied. A null `text` adds nothing.
std::size_t append(char* out, std::size_t at, const char* text, std::size_t limit)
{
    std::size_t n = 0;
    while (text && text[n] && n < limit) {
        out[at + n] = text[n];
        ++n;
    }
    return at + n;
}

std::size_t appendAddress(char* out, std::size_t at, const void* address)
{
    if (!address)
        return at;
    at = append(out, at, " at ", 4);
    return at
        + formatHex(out + at, static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
}
} // namespace

UtcTime utcTime(long long seconds)
{
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    // Division truncates towards zero, so a time before 1970 leaves a negative rest: second -1
    // becomes day -1, rest 86399.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Counts from 1 March of year 0 instead of 1970, which puts the leap day at the end of a year.
    // An era is 400 years, or 146097 days.
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = unsigned(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0: dayOfYear 306 gives mp 10, day 1, month 1.
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the March-based year before. Second 0 gives era 4 and
    // yearOfEra 369: 369 + 1600 + 1 = 1970.
    const long long year = (long long)yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return { year, month, day, unsigned(rest / 3600), unsigned(rest % 3600 / 60), unsigned(rest % 60) };
}

std::size_t formatNumber(char* out, unsigned long long value, int width)
{
    char digits[numberCapacity];
    int n = 0;
    // Digits are gathered lowest first and reversed below; the do loop gives 0 its one digit. With
    // width 2, 7 is written as 07.
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < int(numberCapacity));
    while (n < width && n < int(numberCapacity))
        digits[n++] = '0';
    for (int i = 0; i < n; ++i)
        out[i] = digits[n - 1 - i];
    return std::size_t(n);
}

std::size_t formatHex(char* out, unsigned long long value)
{
    out[0] = '0';
    out[1] = 'x';
    std::size_t n = 2;
    bool started = false;
    for (int shift = 60; shift >= 0; shift -= 4) {
        const unsigned digit = unsigned(value >> shift) & 0xf;
        // Skips leading zeros but keeps the last digit: 0 gives 0x0, 255 gives 0xff.
        if (digit || started || shift == 0) {
            started = true;
            out[n++] = "0123456789abcdef"[digit];
        }
    }
    return n;
}

std::size_t formatTime(char* out, const UtcTime& t, bool compact)
{
    std::size_t n = formatNumber(out, (unsigned long long)(t.year < 0 ? 0 : t.year), 4);
    // Advances `n` by reference, so the calls must stay in output order; separator 0 writes none.
    auto part = [&](char separator, unsigned value) {
        if (separator)
            out[n++] = separator;
        n += formatNumber(out + n, value, 2);
    };
    part(compact ? 0 : '-', t.month);
    part(compact ? 0 : '-', t.day);
    part('T', t.hour);
    part(compact ? 0 : ':', t.minute);
    part(compact ? 0 : ':', t.second);
    out[n++] = 'Z';
    return n;
}

std::size_t fileName(char* out, const UtcTime& time, int attempt)
{
    std::size_t n = formatTime(out, time, true);
    if (attempt > 0) {
        out[n++] = '-';
        n += formatNumber(out + n, (unsigned long long)attempt);
    }
    return append(out, n, ".txt", 4);
}

std::size_t signalCause(char* out, int signal, const char* name, const void* address)
{
    std::size_t n = append(out, 0, "signal: ", 8);
    // A negative signal is written as 0, since the unsigned cast would make it huge.
    n += formatNumber(out + n, (unsigned long long)(signal < 0 ? 0 : signal));
    out[n++] = ' ';
    n = append(out, n, name, 32);
    return appendAddress(out, n, address);
}

std::size_t exceptionCause(char* out, unsigned long long code, const void* address)
{
    std::size_t n = append(out, 0, "exception: code ", 16);
    n += formatHex(out + n, code);
    return appendAddress(out, n, address);
}

} // namespace CrashReportText
