/*
 * Writes the text of social posts and decides when to ask the player for a store review.
 * StartTweet runs Tweet as a task, which asks the TweetPile for a message, keeps it in LastPost
 * and hands it to OnPostComposed if that is set. The review part is separate: Awake counts
 * sessions in the settings store, AskForReview tests that count, and the two buttons write the
 * answer back to the same store.
 */
#include "services/Social.h"

#include "core/Log.h"
#include "core/Random.h"
#include "engine/io/SettingsStore.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/TaskScheduler.h"
#include "knight/Character.h"
#include "services/PlainText.h"
#include "services/WebAddresses.h"
#include "ui/DialogBox.h"
#include "ui/DialogManager.h"

#include <nlohmann/json.hpp>

namespace brv {

bool TweetPile::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("TweetURL", TweetURL, "an address");
    r.Strings("Tweets", Tweets, "a list of texts");
    r.Strings("Posts", Posts, "a list of texts");
    return r.Ok();
}

void TweetPile::Awake() {
    SharedInstance = this;
    if (TweetURL.empty()) TweetURL = WebAddresses::PostLink;
}

void TweetPile::OnDestroy() {
    if (SharedInstance == this) SharedInstance = nullptr;
}

// Copies the text in a single pass and puts loot, distance and score in place of {0}, {1} and {2}:
// with loot 25 and distance 310, "{1} m, {0} coins" becomes "310 m, 25 coins". Anything else in
// braces, such as {3}, stays as written.
std::string TweetPile::FillTemplate(std::string_view text, int loot, int distance, int score) {
    const std::string values[3] = {std::to_string(loot), std::to_string(distance), std::to_string(score)};
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' && text[i + 1] >= '0' && text[i + 1] <= '2') {
            out += values[text[i + 1] - '0'];
            // Moves to the closing brace; the loop's own step then goes past it.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string TweetPile::Compose(const std::vector<std::string>& templates, std::string_view fallback,
                               bool addURL) const {
    std::string text;
    // An empty list must be caught here, as there would be no template to index. The fallback is
    // used as it is, without filling.
    if (templates.empty()) {
        text = std::string(fallback);
    } else {
        // The index stays inside the list only as long as Range never returns its upper bound.
        const std::string& chosen = templates[size_t(CosmeticRandom().Range(0, int(templates.size())))];
        const Character* knight = Character::SharedInstance;
        text = FillTemplate(chosen, knight ? knight->LastRunLoot : 0, knight ? knight->LastRunDistance : 0,
                            knight ? knight->LastRunScore : 0);
    }
    if (addURL) text += " " + TweetURL;
    return text;
}

std::string TweetPile::GetRandomTwitterMessage(bool addURL) const {
    return Compose(Tweets, "Default Twitter Message!", addURL);
}

std::string TweetPile::GetRandomFacebookMessage(bool addURL) const {
    return Compose(Posts, "Default Facebook Message!", addURL);
}

bool SocialManager::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Text("SuccessHeader", SuccessHeader);
    r.Text("SuccessText", SuccessText);
    r.Text("FailHeader", FailHeader);
    r.Text("FailText", FailText);
    r.Text("CopiedNotice", CopiedNotice);
    return r.Ok();
}

void SocialManager::Awake() { SharedInstance = this; }

void SocialManager::OnDestroy() {
    if (SharedInstance == this) SharedInstance = nullptr;
}

void SocialManager::StartTweet() { GetScene().Tasks().Start(this, Tweet()); }

// No network is attached: the post is composed, kept and offered to the desktop, never sent.
Task SocialManager::Tweet() {
    co_await NextFrame();
    // Looked up after the wait, so a pile destroyed during that frame is not touched: its
    // OnDestroy has cleared the instance.
    const TweetPile* pile = TweetPile::SharedInstance;
    LastPost = pile ? pile->GetRandomTwitterMessage(true) : std::string("Default Twitter Message!");
    Log::Info("SOCIAL: post composed, not sent: " + LastPost);
    if (OnPostComposed) OnPostComposed(LastPost);
}

void SocialManager::TwitterInitialized() { Log::Info("Twitter Initialized."); }

void SocialManager::TwitterPosted() {
    if (DialogManager* dialogs = DialogManager::SharedInstance) dialogs->AddOKDialogBox(SuccessHeader, SuccessText);
}

// PlainText drops control characters from the error and cuts it to 500 bytes, so a long one cannot
// flood the box.
void SocialManager::TwitterPostFailed(std::string_view error) {
    if (DialogManager* dialogs = DialogManager::SharedInstance)
        dialogs->AddOKDialogBox(FailHeader, FailText + PlainText(error, 500));
}

bool ReviewBegManager::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Int("SessionsUntilBeg", SessionsUntilBeg);
    r.Int("HoursUntilFirstPrompt", HoursUntilFirstPrompt);
    r.Int("HoursBetweenBegs", HoursBetweenBegs);
    r.Text("BegTitle", BegTitle);
    r.Text("BegMessage", BegMessage);
    r.Text("NotNowText", NotNowText);
    r.Text("OkText", OkText);
    r.String("StoreURL", StoreURL, "an address");
    return r.Ok();
}

void ReviewBegManager::Awake() {
    SharedInstance = this;
    if (StoreURL.empty()) StoreURL = WebAddresses::Store;
    // Counts one session each time the component wakes; a missing key reads as 0, so the first
    // session stores 1.
    if (SettingsStore* settings = GetScene().Services().settings)
        settings->SetInt(PlayedSessionsKey, settings->GetInt(PlayedSessionsKey, 0) + 1);
}

void ReviewBegManager::OnDestroy() {
    if (SharedInstance == this) SharedInstance = nullptr;
}

// Having a box object is not enough: the dialog manager must also report it as open, since the
// handle is not reset when a button is pressed.
bool ReviewBegManager::PromptOpen() const {
    GameObject* open = openBox.Get();
    return open && DialogManager::SharedInstance && DialogManager::SharedInstance->IsOpen(open->GetComponent<DialogBox>());
}

void ReviewBegManager::AskForReview() {
    SettingsStore* settings = GetScene().Services().settings;
    // A stored 1 ends the asking for good; without a store nothing is asked, since the answer
    // could not be kept.
    if (!settings || settings->GetInt(HasRatedAppKey, 0) == 1) return;
    if (settings->GetInt(PlayedSessionsKey, 0) < SessionsUntilBeg) return;
    if (PromptOpen()) return;
    DialogManager* dialogs = DialogManager::SharedInstance;
    DialogBox* box = dialogs ? dialogs->AddDialogBox(BegTitle, BegMessage) : nullptr;
    if (!box) return;
    openBox = &box->Object();
    box->AddButton(NotNowText, [this] { AppRateLater(); });
    box->AddButton(OkText, [this] { AppRateYes(); });
}

void ReviewBegManager::AppRateLater() {
    // Puts the count below zero to delay the next prompt: with SessionsUntilBeg at 3, it takes ten
    // more sessions to get from -7 to 3.
    if (SettingsStore* settings = GetScene().Services().settings) settings->SetInt(PlayedSessionsKey, -7);
}

void ReviewBegManager::AppRateYes() {
    Log::Info("App review success");
    // Stored before the address is checked, so OK ends the prompts even if no page opens.
    if (SettingsStore* settings = GetScene().Services().settings) settings->SetInt(HasRatedAppKey, 1);
    // The store page is an address of the build; no phone-store scheme on the desktop.
    if (!IsWebAddress(StoreURL)) return;
    if (Platform* platform = GetScene().Services().platform) platform->OpenAddress(StoreURL);
}

}  // namespace brv
