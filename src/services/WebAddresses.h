#pragma once
// Where the game reaches outside itself. Each address is a setting of the build (CMake cache
// entries); tests point them at a server of their own. An empty address turns its feature off.
#include <string>

namespace brv {

struct WebAddresses {
    static std::string News;           // the news file
    static std::string Promotions;     // the promotion instruction file
    static std::string Store;          // the game's store page (the review prompt's "Ok")
    static std::string SocialAccount;  // the game's account on the short-message network
    static std::string SocialPage;     // the game's page on the social-page network
    static std::string PostLink;       // the short link that posts about a run carry
};

}  // namespace brv
