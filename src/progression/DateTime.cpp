/*
 * Converts between a moment in UTC seconds with its offset and ISO 8601 text, and finds its local
 * day. Both directions go through local seconds, which are UTC seconds plus the offset: writing
 * splits them into day and time of day, and reading joins them and takes the offset off again. The
 * parser consumes its text from the front, and whatever is left at the end makes it fail.
 */
#include "progression/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace brv {
namespace {

constexpr std::int64_t secondsPerDay = 86400;
// Years outside this range cannot be a game's date; keeping them out keeps the arithmetic small.
constexpr int minYear = 1, maxYear = 9999;
constexpr std::int32_t maxOffsetMinutes = 18 * 60;

// Integer division rounds toward zero, which would put moments just before 1970 on day 0.
// FloorDiv(-1, 86400) gives 0 - 1 = -1, the day before.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Reads exactly `count` digits.
bool Digits(std::string_view& text, int count, int& out) {
    // A failed read leaves both text and out untouched; only a full match consumes characters.
    if (text.size() < size_t(count)) return false;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        char c = text[size_t(i)];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    text.remove_prefix(size_t(count));
    out = value;
    return true;
}

bool Expect(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

DateTime DateTime::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // tm_gmtoff counts seconds east of UTC, so 7200 becomes an offset of 120 minutes.
    return FromUnix(std::int64_t(now), std::int32_t(local.tm_gmtoff / 60));
}

DateTime DateTime::FromUnix(std::int64_t seconds, std::int32_t offset) {
    DateTime result;
    result.unixSeconds = seconds;
    result.offsetMinutes = offset;
    return result;
}

std::int64_t DateTime::LocalDay() const {
    // With unixSeconds 84600 (23:30 UTC) and an offset of 60 the sum is 88200, which is day 1
    // although the UTC day is still 0.
    return FloorDiv(unixSeconds + std::int64_t(offsetMinutes) * 60, secondsPerDay);
}

std::string DateTime::ToIso8601() const {
    using namespace std::chrono;
    const std::int64_t local = unixSeconds + std::int64_t(offsetMinutes) * 60;
    const std::int64_t day = FloorDiv(local, secondsPerDay);
    // Because the day was rounded down, this lies between 0 and 86399 even before 1970: local -1
    // gives day -1 and second 86399, or 23:59:59.
    const std::int64_t second = local - day * secondsPerDay;
    const year_month_day date{sys_days{days{day}}};
    // The sign is printed on its own, so hours and minutes come from the magnitude: -330 gives
    // "-05:30".
    const std::int32_t offset = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d%c%02d:%02d", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(second / 3600), int(second / 60 % 60),
                  int(second % 60), offsetMinutes < 0 ? '-' : '+', int(offset / 60), int(offset % 60));
    return text;
}

std::optional<DateTime> DateTime::FromIso8601(std::string_view text) {
    using namespace std::chrono;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' ||
                             text.front() == '\n'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);

    int y, mo, d, h, mi, s;
    // The chain stops at the first mismatch, so all six numbers are set once it has passed.
    if (!Digits(text, 4, y) || !Expect(text, '-') || !Digits(text, 2, mo) || !Expect(text, '-') ||
        !Digits(text, 2, d) || !Expect(text, 'T') || !Digits(text, 2, h) || !Expect(text, ':') ||
        !Digits(text, 2, mi) || !Expect(text, ':') || !Digits(text, 2, s))
        return std::nullopt;
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        size_t n = 0;
        while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
        // A point must be followed by at least one digit.
        if (n == 0) return std::nullopt;
        text.remove_prefix(n);
    }
    std::int32_t offset = 0;
    if (!text.empty() && text.front() == 'Z') {
        text.remove_prefix(1);
    } else if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        const bool negative = text.front() == '-';
        text.remove_prefix(1);
        int oh, om;
        if (!Digits(text, 2, oh) || !Expect(text, ':') || !Digits(text, 2, om) || om > 59) return std::nullopt;
        offset = oh * 60 + om;
        // The limit is on the total: "+18:00" makes 1080 and passes, "+18:01" does not.
        if (offset > maxOffsetMinutes) return std::nullopt;
        if (negative) offset = -offset;
    }
    if (!text.empty()) return std::nullopt;

    if (y < minYear || y > maxYear || h > 23 || mi > 59 || s > 59) return std::nullopt;
    const year_month_day date{year{y}, month{unsigned(mo)}, day{unsigned(d)}};
    // Catches month 13 or 30 February, and has to precede the conversion to sys_days, which gives
    // no specified result for an invalid date.
    if (!date.ok()) return std::nullopt;
    const std::int64_t localDay = sys_days{date}.time_since_epoch().count();
    const std::int64_t local = localDay * secondsPerDay + h * 3600 + mi * 60 + s;
    // For 18:30 at +02:00 this takes off 7200 seconds, giving 16:30 UTC.
    return FromUnix(local - std::int64_t(offset) * 60, offset);
}

}  // namespace brv
