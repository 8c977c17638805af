#pragma once
// What the game accepts from files it downloads: text it shows as written (never as markup)
// and links it only opens when they are plain web addresses.
#include <cstddef>
#include <string>
#include <string_view>

namespace brv {

// A downloaded file is taken only as UTF-8 text without NUL bytes.
bool LooksLikeText(std::string_view bytes);
// The text as a label shows it: control characters other than line breaks and tabs dropped,
// cut to at most `maxBytes` on a character boundary.
std::string PlainText(std::string_view text, std::size_t maxBytes);
// A well-formed http:// or https:// address: a host of letters, digits, dots and hyphens, an
// optional port, then a path; no spaces, control characters, backslashes or user names.
bool IsWebAddress(std::string_view address);

}  // namespace brv
