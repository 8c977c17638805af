#pragma once
// The services that face the social networks and the app store: the texts of posts about a
// run, the outcome of a post, and the prompt that asks the player for a review after enough
// starts. No social network is attached: a post is composed and never sent.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/time/Task.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brv {

class TweetPile : public Component {
public:
    static inline TweetPile* SharedInstance = nullptr;
    std::string TweetURL;  // the build's short link unless the scene or an instruction gives one
    std::vector<std::string> Tweets;  // short-message templates
    std::vector<std::string> Posts;   // social-page templates

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnDestroy() override;

    std::string GetRandomTwitterMessage(bool addURL) const;
    std::string GetRandomFacebookMessage(bool addURL) const;
    // {0}, {1} and {2} become the loot, distance and score as text; nothing else in the
    // template means anything.
    static std::string FillTemplate(std::string_view text, int loot, int distance, int score);

private:
    std::string Compose(const std::vector<std::string>& templates, std::string_view fallback, bool addURL) const;
};

class SocialManager : public Component {
public:
    static inline SocialManager* SharedInstance = nullptr;
    static inline std::vector<std::string> permissions{"publish_actions"};
    bool _hasPublishActions = false, tappedBug = false;
    std::string SuccessHeader = "Success!", SuccessText = "Message posted!";
    std::string FailHeader = "Fail!", FailText = "Your message was not posted due to this error:\r ";
    std::string CopiedNotice = "Post copied to the clipboard";
    // A composed post, for the desktop to offer (the clipboard); empty: nothing more happens.
    std::function<void(const std::string& post)> OnPostComposed;
    std::string LastPost;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnDestroy() override;

    void StartLogin() {}
    void StartTweet();
    void TwitterInitialized();
    void TwitterPosted();
    void TwitterPostFailed(std::string_view error);

private:
    Task Tweet();
};

class ReviewBegManager : public Component {
public:
    static inline ReviewBegManager* SharedInstance = nullptr;
    static constexpr std::string_view PlayedSessionsKey = "PlayedSessions";
    static constexpr std::string_view HasRatedAppKey = "HasRatedApp";
    std::int32_t SessionsUntilBeg = 3;
    std::int32_t HoursUntilFirstPrompt = 1;
    std::int32_t HoursBetweenBegs = 24;
    std::string BegTitle = "Tell Us What You Think!";
    std::string BegMessage = "Enjoying the game?  Please rate Brevarion and thanks for your support!";
    std::string NotNowText = "Not Now", OkText = "Ok";
    // The store page opened by "Ok": the build's address unless the scene gives one.
    std::string StoreURL;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnDestroy() override;

    void AskForReview();
    void AppRateYes();
    void AppRateLater();
    bool PromptOpen() const;

private:
    ObjectHandle openBox;
};

}  // namespace brv
