/*
 * Gives the shared addresses their starting values from build macros; they stay writable, so later
 * assignments reach subsequent readers.
 */
#include "services/WebAddresses.h"

namespace brv {

std::string WebAddresses::News = BRV_NEWS_URL;
std::string WebAddresses::Promotions = BRV_PROMO_URL;
std::string WebAddresses::Store = BRV_STORE_URL;
std::string WebAddresses::SocialAccount = BRV_SOCIAL_ACCOUNT_URL;
std::string WebAddresses::SocialPage = BRV_SOCIAL_PAGE_URL;
std::string WebAddresses::PostLink = BRV_POST_LINK_URL;

}  // namespace brv
