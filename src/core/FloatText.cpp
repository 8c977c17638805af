#include "core/FloatText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace brv {
namespace {

template <typename T>
T ReadBack(const char* text) {
    if constexpr (sizeof(T) == sizeof(float)) return std::strtof(text, nullptr);
    else return std::strtod(text, nullptr);
}

// The decimal digits (without a point) and the power of ten of the first one.
struct Digits {
    char text[24] = {};
    int count = 0;
    int exponent = 0;
};

// Splits "d.ddde±x" as printf writes it.
Digits Split(const char* scientific) {
    Digits d;
    const char* p = scientific;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.text[d.count++] = *p;
    d.exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    while (d.count > 1 && d.text[d.count - 1] == '0') --d.count;
    d.text[d.count] = 0;
    return d;
}

// Adds `step` (+1 or -1) to the last digit, carrying; false when the count of digits would
// change (those texts are never the shortest anyway).
bool Nudge(std::string& digits, int step) {
    for (size_t i = digits.size(); i-- > 0;) {
        const int v = digits[i] - '0' + step;
        if (v >= 0 && v <= 9) {
            digits[i] = char('0' + v);
            return digits[0] != '0';
        }
        digits[i] = step > 0 ? '0' : '9';
    }
    return false;
}

std::string Scientific(const Digits& d) {
    std::string s(1, d.text[0]);
    if (d.count > 1) s += '.' + std::string(d.text + 1, size_t(d.count - 1));
    char exp[8];
    std::snprintf(exp, sizeof exp, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return s + exp;
}

// The fewest digits that read back as `value` (positive, finite, not zero); among several
// such, the one nearest the value.
template <typename T>
Digits Shortest(T value) {
    constexpr int maxDigits = std::numeric_limits<T>::max_digits10;
    char buffer[48];
    for (int precision = 1; precision < maxDigits; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, double(value));
        if (ReadBack<T>(buffer) == value) return Split(buffer);
        // The nearest text of this length can miss where the gap below the value is narrower
        // than the one above (just over a power of two); a neighbour may still read back.
        std::string digits;
        for (const char* p = buffer; *p && *p != 'e'; ++p)
            if (*p >= '0' && *p <= '9') digits += *p;
        const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
        for (const int step : {-1, 1}) {
            std::string near = digits;
            if (!Nudge(near, step)) continue;
            const std::string text = near.substr(0, 1) + "." + near.substr(1) + "e" + std::to_string(exponent);
            if (ReadBack<T>(text.c_str()) == value) return Split(text.c_str());
        }
    }
    std::snprintf(buffer, sizeof buffer, "%.*e", maxDigits - 1, double(value));
    return Split(buffer);
}

template <typename T>
std::string Format(T value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) return sign + "0";
    const T magnitude = std::fabs(value);
    const Digits d = Shortest(magnitude);
    const std::string scientific = Scientific(d);
    std::string plain;
    if (d.exponent >= d.count - 1) {
        // A whole number: written out exactly, as every digit of it is known.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", double(magnitude));
        plain = whole;
    } else if (d.exponent >= 0) {
        plain = std::string(d.text, size_t(d.exponent + 1)) + '.' + (d.text + d.exponent + 1);
    } else {
        plain = "0." + std::string(size_t(-d.exponent - 1), '0') + d.text;
    }
    return sign + (plain.size() <= scientific.size() ? plain : scientific);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsWord(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if ((text[i] | 0x20) != word[i]) return false;
    return true;
}

// -? (digits [. digits?] | . digits) ([eE] [+-]? digits)?, or inf, infinity, nan.
bool WellFormed(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    const std::string_view rest = text.substr(i);
    if (IsWord(rest, "inf") || IsWord(rest, "infinity") || IsWord(rest, "nan")) return true;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < text.size() && IsDigit(text[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == text.size();
}

template <typename T>
bool Read(std::string_view text, T& out) {
    if (text.empty() || text.size() > 400 || !WellFormed(text)) return false;
    char buffer[401];
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
    errno = 0;
    char* end = nullptr;
    T value;
    if constexpr (sizeof(T) == sizeof(float)) value = std::strtof(buffer, &end);
    else value = std::strtod(buffer, &end);
    if (end != buffer + text.size()) return false;
    // Out of range: too large for the type, or so small it reads as zero.
    if (errno == ERANGE && (std::isinf(value) || value == 0)) return false;
    out = value;
    return true;
}

}  // namespace

std::string ShortestText(float value) { return Format(value); }
std::string ShortestText(double value) { return Format(value); }
bool ReadFloat(std::string_view text, float& out) { return Read(text, out); }
bool ReadFloat(std::string_view text, double& out) { return Read(text, out); }

}  // namespace brv
