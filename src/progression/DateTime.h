#pragma once
// A moment with the local offset it was taken in, written as ISO 8601 text such as
// "2024-05-01T18:30:00+02:00". Whole seconds: the game only ever compares days.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brv {

struct DateTime {
    std::int64_t unixSeconds = 0;      // the moment, in UTC
    std::int32_t offsetMinutes = 0;    // local time = UTC + offset

    static DateTime Now();
    static DateTime FromUnix(std::int64_t unixSeconds, std::int32_t offsetMinutes = 0);

    // Days since 1970-01-01 in the local time of the offset (for "a later day than").
    std::int64_t LocalDay() const;

    // "YYYY-MM-DDTHH:MM:SS+hh:mm", always with the offset ("+00:00" for UTC).
    std::string ToIso8601() const;
    // Accepts that form, with "Z" or no offset meaning UTC and any fraction of a second
    // (dropped). Refuses impossible dates and anything trailing.
    static std::optional<DateTime> FromIso8601(std::string_view text);

    bool operator==(const DateTime&) const = default;
};

}  // namespace brv
