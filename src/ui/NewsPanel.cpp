/*
 * Takes in news entries, builds a row for each from a template and sizes every row to its printed
 * text. NewsReady stores the list and may run before the panel has woken; the Initialize message
 * later builds the rows and reports the news as read. A click on a row leads to its link only
 * through a dialog box.
 */
#include "ui/NewsPanel.h"

#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/Widget.h"
#include "services/PlainText.h"
#include "ui/DialogBox.h"
#include "ui/DialogManager.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace brv {
namespace {
UiLabel* LabelOf(const ObjectHandle& h) { return h.Get() ? h.Get()->GetComponent<UiLabel>() : nullptr; }
float PrintedHeight(const ObjectHandle& h) {
    const UiLabel* label = LabelOf(h);
    // The label's own scale is applied to its printed size. A missing label takes up no height.
    return label ? label->PrintedSize().y * label->scale.y : 0.0f;
}
// Ties the widget's top edge to the parent's centre line, so y says where the top sits and longer
// text grows downwards.
void HangAt(const ObjectHandle& h, float y) {
    if (Widget* w = h.Get() ? h.Get()->GetComponent<Widget>() : nullptr) {
        w->anchorMin = w->anchorMax = glm::vec2(0.5f);
        w->pivot = glm::vec2(0.5f, 1.0f);
        w->position.y = y;
    }
}
}  // namespace

bool NewsItem::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("HeaderLabel", headerPath, "an object path");
    r.String("BodyLabel", bodyPath, "an object path");
    r.String("DateLabel", datePath, "an object path");
    r.String("BackgroundSprite", backgroundPath, "an object path");
    r.Text("OpenHeader", OpenHeader);
    r.Text("OpenText", OpenText);
    r.Text("CancelText", CancelText);
    r.Text("OpenButton", OpenButton);
    return r.Ok();
}

void NewsItem::Awake() {
    HeaderLabel = Object().FindChild(headerPath);
    BodyLabel = Object().FindChild(bodyPath);
    DateLabel = Object().FindChild(datePath);
    BackgroundSprite = Object().FindChild(backgroundPath);
}

void NewsItem::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "OnClick") OnClick();
}

NewsItem& NewsItem::Setup(const std::string& header, const std::string& body, const std::string& date,
                          const std::string& link) {
    if (UiLabel* l = LabelOf(HeaderLabel)) l->SetText(header);
    if (UiLabel* l = LabelOf(BodyLabel)) l->SetText(body);
    if (UiLabel* l = LabelOf(DateLabel)) l->SetText(date);
    // Measured after the texts are set, because the heights depend on what is printed.
    const float h = PrintedHeight(HeaderLabel), b = PrintedHeight(BodyLabel), d = PrintedHeight(DateLabel);
    // Say the header, date and body print 20, 10 and 60 high and the paddings are 8, 4 and 6 in
    // the order used here: the height is 90 + 8 + 2 * 4 + 6 = 112.
    height = h + b + d + topToHeaderPadding + 2 * headerToBodyPadding + bodyToBottomPadding;
    if (Widget* background = BackgroundSprite.Get() ? BackgroundSprite.Get()->GetComponent<Widget>() : nullptr)
        background->size.y = height;
    // In that example the row's top is at 56, so the header hangs at 48, the date at 24 and the
    // body at 10. The body then ends at -50, leaving the bottom padding of 6 above the edge at
    // -56.
    HangAt(HeaderLabel, height / 2 - topToHeaderPadding);
    HangAt(DateLabel, height / 2 - (h + topToHeaderPadding + headerToBodyPadding));
    HangAt(BodyLabel, height / 2 - (d + h + topToHeaderPadding + 2 * headerToBodyPadding));
    // The whole entry answers a touch, not only the middle half of it.
    if (Widget* self = Object().GetComponent<Widget>()) self->size.y = height;
    NewsLink = link;
    return *this;
}

void NewsItem::OnClick() {
    // Only a plain web address, and only once the player agrees.
    if (!IsWebAddress(NewsLink)) return;
    DialogManager* dialogs = DialogManager::SharedInstance;
    // The box prints the address itself, so the player sees where the button leads before
    // agreeing.
    DialogBox* box = dialogs ? dialogs->AddDialogBox(OpenHeader, OpenText + "\n" + NewsLink) : nullptr;
    if (!box) return;
    box->AddDismissButton(CancelText);
    // The button's callback holds a copy of the link and the scene's address instead of this row,
    // so it still works if the row is destroyed while the box is open. The scene itself must
    // outlive the box.
    const std::string link = NewsLink;
    Scene* scene = &GetScene();
    box->AddButton(OpenButton, [scene, link] {
        if (Platform* platform = scene->Services().platform) platform->OpenAddress(link);
    });
}

// These three read back what the labels hold, not a stored entry, so a missing label gives an
// empty string.
std::string NewsItem::Title() const { const UiLabel* l = LabelOf(HeaderLabel); return l ? l->text : ""; }
std::string NewsItem::Text() const { const UiLabel* l = LabelOf(BodyLabel); return l ? l->text : ""; }
std::string NewsItem::Date() const { const UiLabel* l = LabelOf(DateLabel); return l ? l->text : ""; }

bool NewsPanel::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("NewsItemPrefab", NewsItemPrefab, "a template path");
    r.String("NewsTable", tablePath, "an object path");
    r.String("DraggablePanel", scrollPath, "an object path");
    r.String("NewsButton", buttonName, "an object path");
    return r.Ok();
}

void NewsPanel::Awake() {
    Resolve();
    // No news yet: no way to the list.
    if (GameObject* button = NewsButton.Get(); button && newsItems.empty()) button->SetActive(false);
}

// The panel starts hidden, so the news may come in before it ever woke.
void NewsPanel::Resolve() {
    // Each handle is searched for only while it is empty, so a search that found nothing is tried
    // again on the next call. An empty button name means there is no button to look for.
    if (!NewsTable) NewsTable = Object().FindChild(tablePath);
    if (!DraggablePanel) DraggablePanel = Object().FindChild(scrollPath);
    if (!NewsButton && !buttonName.empty()) NewsButton = GetScene().FindAny(buttonName);
}

void NewsPanel::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "Initialize") Initialize();
}

void NewsPanel::NewsReady(std::vector<NewsEntry> items) {
    Resolve();
    // The list has to be tested before the move below, after which its contents can no longer be
    // relied on.
    if (GameObject* button = NewsButton.Get()) button->SetActive(!items.empty());
    newsItems = std::move(items);
}

void NewsPanel::Initialize() {
    Resolve();
    GameObject* table = NewsTable.Get();
    TemplateLibrary* templates = GetScene().Templates();
    // Rows already in the table mean the list was built before, so a second Initialize adds no
    // duplicates. Leaving here also skips onNewsRead, so an empty list is not reported as read.
    if (!table || !table->Children().empty() || newsItems.empty() || !templates) return;
    // The scroll panel above the table takes the drags that start on an entry.
    int n = 0;
    for (const NewsEntry& item : newsItems) {
        std::string error;
        GameObject* entry = templates->Instantiate(GetScene(), NewsItemPrefab, table, &error);
        // A row that cannot be made is passed over without using up a number, so the names of the
        // others stay consecutive.
        if (!entry) continue;
        char name[24];
        // The zero padding makes the names sort in list order: "News 002" comes before "News 010",
        // which plain numbers would not do.
        std::snprintf(name, sizeof name, "News %03d", n++);
        entry->SetName(name);
        entry->transform.SetLocalPosition(glm::vec3(0.0f));
        if (NewsItem* news = entry->GetComponent<NewsItem>())
            news->Setup(item.header, item.body, item.date, item.link);
    }
    ++builds;
    // Building the list counts as reading all of it, whether or not the player scrolls. The
    // callback is optional.
    if (onNewsRead) onNewsRead();
}

}  // namespace brv
