#pragma once
// The news list: one entry per news item, built the first time the panel is shown after the
// news came in, and kept for as long as the game runs.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

#include <functional>
#include <string>
#include <vector>

namespace brv {

struct NewsEntry {
    std::string header, body, date, link;
};

// One entry: its header, date and body stacked from the top, on a background as tall as they are.
class NewsItem : public Component {
public:
    static constexpr float topToHeaderPadding = 15.0f;
    static constexpr float headerToBodyPadding = 10.0f;
    static constexpr float bodyToBottomPadding = 15.0f;
    ObjectHandle HeaderLabel, BodyLabel, DateLabel, BackgroundSprite;
    std::string NewsLink;
    // The question before a link leaves the game: links come from a downloaded file.
    std::string OpenHeader = "Open Link", OpenText = "Open this page in your browser?", CancelText = "Cancel",
                OpenButton = "Open";

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;

    NewsItem& Setup(const std::string& header, const std::string& body, const std::string& date,
                    const std::string& link);
    void OnClick();
    std::string Title() const;
    std::string Text() const;
    std::string Date() const;
    float Height() const { return height; }

private:
    std::string headerPath = "Header", bodyPath = "Body", datePath = "Date", backgroundPath = "Background";
    float height = 0.0f;
};

class NewsPanel : public Component {
public:
    std::string NewsItemPrefab = "UI/Menus/NewsItem";
    ObjectHandle NewsTable, DraggablePanel, NewsButton;
    std::vector<NewsEntry> newsItems;
    // Told when the list has been built, so the news counts as read.
    std::function<void()> onNewsRead;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;

    void Initialize();
    // The news came in: the button shows and the items wait for the first showing.
    void NewsReady(std::vector<NewsEntry> items);
    int Built() const { return builds; }

private:
    void Resolve();
    std::string tablePath = "Scroll/Table", scrollPath = "Scroll", buttonName;
    int builds = 0;
};

}  // namespace brv
