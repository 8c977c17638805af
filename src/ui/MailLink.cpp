/*
 * Builds mailto: links, encoding the subject and body byte by byte so that an "&" or "?" inside
 * them cannot be read as part of the link's own structure.
 */
#include "ui/MailLink.h"

namespace brv {

std::string PercentEncode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Plain char may be signed; a negative value shifted below would index outside hex.
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
            b == '_' || b == '~') {
            out += c;
        } else {
            // High four bits first, then the low four: a space, 0x20, becomes "%20".
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

std::string MailLink(std::string_view mailbox, std::string_view subject, std::string_view body) {
    // The mailbox goes in unencoded, so it must already be valid in a link.
    return "mailto:" + std::string(mailbox) + "?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
}

}  // namespace brv
