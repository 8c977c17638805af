#pragma once
// A mailto: link whose subject and body are percent-encoded whole, so any user id or text
// arrives as written.
#include <string>
#include <string_view>

namespace brv {

// Every byte but the unreserved ones (letters, digits, "-._~") becomes %XX.
std::string PercentEncode(std::string_view text);
std::string MailLink(std::string_view mailbox, std::string_view subject, std::string_view body);

}  // namespace brv
