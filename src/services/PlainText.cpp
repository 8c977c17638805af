/*
 * Checks downloaded bytes and links before the game uses them. LooksLikeText and PlainText both
 * step through their input with SequenceLength but treat a bad sequence differently: the first
 * rejects the whole input, the second drops one byte and goes on. IsWebAddress stands apart and
 * narrows its string from scheme to characters to host and port. No state is kept, so the order of
 * calls does not matter.
 */
#include "services/PlainText.h"

#include <cctype>
#include <string>

namespace brv {
namespace {

// Length of the UTF-8 sequence starting at `i`, 0 when it is not a valid one.
std::size_t SequenceLength(std::string_view s, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length; a stray continuation byte such as 0x80 matches no
    // case and gives 0.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    if (n == 2 && c < 0xC2) return 0;  // overlong
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return 0;
    return n;
}

}  // namespace

bool LooksLikeText(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        if (bytes[i] == '\0') return false;
        const std::size_t n = SequenceLength(bytes, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string PlainText(std::string_view text, std::size_t maxBytes) {
    std::string out;
    out.reserve(text.size() < maxBytes ? text.size() : maxBytes);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = SequenceLength(text, i);
        if (n == 0) {
            // Only one byte is skipped, so a valid character right after the bad one is still
            // found.
            ++i;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool control = n == 1 && (c < 0x20 || c == 0x7F) && c != '\n' && c != '\t';
        if (!control) {
            // Stops at the first character that does not fit instead of trying shorter ones behind
            // it: with maxBytes 4, "abcé" gives "abc", since 3 + 2 exceeds 4.
            if (out.size() + n > maxBytes) break;
            out.append(text.substr(i, n));
        }
        i += n;
    }
    return out;
}

bool IsWebAddress(std::string_view a) {
    if (a.size() > 2048) return false;
    auto startsWith = [&](std::string_view prefix) {
        if (a.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != prefix[i]) return false;
        return true;
    };
    std::size_t at;
    if (startsWith("https://")) at = 8;
    else if (startsWith("http://")) at = 7;
    else return false;
    for (char ch : a) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7F || c == '\\' || c == '"' || c == '<' || c == '>') return false;
    }
    // The authority: host[:port], up to the first '/', '?' or '#'.
    std::size_t end = a.find_first_of("/?#", at);
    if (end == std::string_view::npos) end = a.size();
    std::string_view authority = a.substr(at, end - at);
    if (authority.find('@') != std::string_view::npos) return false;
    std::string_view host = authority, port;
    if (std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
        // At most five digits reach std::stoi below, so it can neither throw nor overflow.
        if (port.empty() || port.size() > 5) return false;
        for (char c : port)
            if (c < '0' || c > '9') return false;
        if (std::stoi(std::string(port)) > 65535) return false;
    }
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-' || host.back() == '-')
        return false;
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    return host.find("..") == std::string_view::npos;
}

}  // namespace brv
