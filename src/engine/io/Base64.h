#pragma once
// Standard base64 (RFC 4648, with padding): arbitrary bytes as one word of plain text, for
// saved files that must stay text (replays carry the data folder's files this way).
#include <optional>
#include <string>
#include <string_view>

namespace brv {

std::string EncodeBase64(std::string_view bytes);
// nullopt for anything that is not canonical padded base64 (stray characters, bad length,
// bits left over after the last byte).
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace brv
