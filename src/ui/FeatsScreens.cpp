/*
 * Turns the progress kept by the shared managers, and the lists the knight gathered in the last
 * run, into lines, figures and icons on screen. An "Initialize" message drives the screens and the
 * vault: each reads the managers and writes the result into its child objects, found by path and
 * held as handles. Lists get their lines from templates through MakeLine, and each line is then
 * given its words and colours. The full list makes its lines once and later rewrites them, while
 * the post-run list drops its lines and builds new ones. A missing manager, child object or
 * template makes a step do nothing or show its unearned look.
 */
#include "ui/FeatsScreens.h"

#include "engine/scene/Scene.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/FieldReader.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiScrollPanel.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiTable.h"
#include "knight/Character.h"
#include "progression/AchievementManager.h"
#include "progression/ProgressManager.h"
#include "services/AudioManager.h"
#include "ui/FeatsBanners.h"
#include "ui/GameText.h"
#include "ui/NumberFormat.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace brv {

namespace FeatsText {

// Compared as text, "A-10" comes before "A-7", but after "A-07". The padding serves numbers of one
// or two digits; "A-100" would still sort before "A-11". Only the line's object name is padded:
// achievementID keeps the plain identifier, which the managers are asked with.
std::string AchievementPanelName(const std::string& identifier) {
    if (identifier.size() == 3 && identifier.compare(0, 2, "A-") == 0) return "A-0" + identifier.substr(2);
    return identifier;
}

// 2 of 3 gives 66.67 and so 66; 5 of 3 gives 166.7, held at 100; a negative count gives 0. The
// early return also keeps the division away from a target of zero.
int ProgressPercent(int numberCompleted, int numberToComplete) {
    if (numberToComplete <= 0) return 100;
    // Held within 0 to 100 before it becomes a whole number: a count out of range cannot overflow.
    return int(std::clamp(float(numberCompleted) / float(numberToComplete) * 100.0f, 0.0f, 100.0f));
}

// A null progress record gives the plain name, so callers can pass on a failed lookup as it is.
std::string NameWithProgress(const Achievement& a, const AchievementProgress* progress) {
    if (!a.ShowProgressInPanel || !progress || progress->complete) return a.Name;
    return a.Name + " (" + std::to_string(ProgressPercent(progress->numberCompleted, a.NumberToComplete)) + "%)";
}

namespace {
// The search goes on after the text just put in, so a replacement that itself contains the pattern
// is not expanded again and cannot loop for ever. The pattern must not be empty, since an empty
// one matches at every position.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// Indexed by the value of CollectibleType, so the order must follow the enum. The range check
// below tests against Max, not the length of this array: a treasure added to the enum needs its
// entry here too, or the lookup reads past the end.
constexpr const char* kSprites[] = {"black_pearl", "crystal_skull", "golden_stitch", "golden_teapot",
                                    "holy_grail",  "broadric_cube", "kings_crown",   "ming_vase",
                                    "quee_statue", "silver_ankh",   "temple_idol",   "ruvaveror"};
// Needed because the post-run screen casts plain integers to CollectibleType. Max itself is
// refused, as it is the count and not a treasure.
bool OneOfTwelve(CollectibleType type) { return int(type) >= 0 && int(type) < int(CollectibleType::Max); }
// Type 3 with part "name" looks up "feats.collectible.3.name". The enum's value is part of the
// text key, so reordering the enum would move the words to other treasures.
std::string CollectableText(CollectibleType type, const char* part) {
    if (!OneOfTwelve(type)) return {};
    return GameText::Get("feats.collectible." + std::to_string(int(type)) + "." + part);
}
}  // namespace

// "Found $X of $Y treasures" becomes "Found 5 of 12 treasures" with 5 owned, and "Found all of the
// treasures" with 12.
std::string VaultText(const std::string& templateText, int owned) {
    std::string text = templateText;
    const int all = int(CollectibleType::Max);
    ReplaceAll(text, "$X", owned >= all ? "all" : std::to_string(owned));
    ReplaceAll(text, "$Y", owned >= all ? "the" : std::to_string(all));
    return text;
}

std::string CollectableName(CollectibleType type) { return CollectableText(type, "name"); }
std::string CollectableDescription(CollectibleType type) { return CollectableText(type, "description"); }
std::string CollectableSpriteName(CollectibleType type) { return OneOfTwelve(type) ? kSprites[int(type)] : ""; }

std::string Fill(const std::string& templateText, const std::string& value) {
    std::string text = templateText;
    ReplaceAll(text, "{0}", value);
    return text;
}

}  // namespace FeatsText

namespace {

// Null both when the handle has no object and when the object has no such component, so a caller
// needs a single check.
template <class W>
W* WidgetOf(const ObjectHandle& h) {
    return h.Get() ? h.Get()->GetComponent<W>() : nullptr;
}
// Text that is already shown is not set again, so renewing a whole list calls SetText only on the
// labels that changed.
void WriteFeatLabel(const ObjectHandle& h, const std::string& text) {
    if (UiLabel* label = WidgetOf<UiLabel>(h); label && label->text != text) label->SetText(text);
}
void SetSprite(const ObjectHandle& h, const std::string& sprite) {
    if (UiSprite* s = WidgetOf<UiSprite>(h)) s->sprite = sprite;
}
void SetColour(const ObjectHandle& h, glm::vec4 colour) {
    if (Widget* w = WidgetOf<Widget>(h)) w->color = colour;
}
glm::vec4 WithAlpha(glm::vec4 c, float a) { return {c.r, c.g, c.b, a}; }

// Every line of a table goes: hidden at once, so the table lays out only the new ones, and
// destroyed at the frame's safe point.
void ClearChildren(Scene& scene, GameObject* table) {
    if (!table) return;
    // A copy of the list, so the walk does not depend on the table's own list while its children
    // are being handed over for destruction.
    const std::vector<GameObject*> children = table->Children();
    for (GameObject* child : children) {
        child->SetActive(false);
        // The old line stays under the table until it is destroyed, and a new line may be given
        // the same name, such as "A-07". The new name keeps a lookup by name from finding the old
        // line.
        child->SetName("~gone");
        scene.Destroy(child);
    }
}

// Null when the scene has no template library, when there is no parent or when the template cannot
// be made; callers take that as no line. The name matters beyond lookups, since the achievements
// table orders its lines by it.
GameObject* MakeLine(Scene& scene, const std::string& prefab, GameObject* parent, const std::string& name) {
    TemplateLibrary* templates = scene.Templates();
    if (!templates || !parent) return nullptr;
    std::string error;
    GameObject* line = templates->Instantiate(scene, prefab, parent, &error);
    if (!line) return nullptr;
    line->SetName(name);
    // Drops whatever offset the template was authored with, so the line starts at its parent's
    // origin.
    line->transform.SetLocalPosition(glm::vec3(0.0f));
    return line;
}

void ReadPath(FieldReader& r, const char* key, std::string& out) { r.String(key, out, "an object path"); }

// A table inside a list is as tall as its lines, and so is the part holding it (its heading
// above the table), so the list lays the next part out after it.
void FitToLines(GameObject* tableObject) {
    UiTable* table = tableObject ? tableObject->GetComponent<UiTable>() : nullptr;
    if (!table) return;
    float height = 0.0f;
    int lines = 0;
    for (GameObject* child : tableObject->Children()) {
        // Hidden children are left out. Lines cleared earlier in the same frame are still among
        // the children, and counting them would leave a gap below the new ones.
        const Widget* w = child->ActiveSelf() ? child->GetComponent<Widget>() : nullptr;
        if (!w) continue;
        height += w->LayoutSize().y * w->scale.y;
        ++lines;
    }
    // Gaps lie between lines, so there is one fewer than there are lines: three lines of 80 with a
    // spacing of 10 make 240 + 20 = 260. The test keeps an empty table at 0 instead of taking off
    // a gap.
    if (lines > 1) height += table->spacing.y * float(lines - 1);
    table->size.y = height;
    // A table placed below its heading has a negative y, so subtracting it adds the heading's
    // room: a table 260 tall at y = -50 makes its part 310 tall.
    if (Widget* part = tableObject->Parent() ? tableObject->Parent()->GetComponent<Widget>() : nullptr)
        part->size.y = height - table->position.y;
}

}  // namespace

// --- one achievement's line ---

bool AchievementPanel::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    ReadPath(r, "NameLabel", namePath);
    ReadPath(r, "DescriptionLabel", descriptionPath);
    ReadPath(r, "AchievementIcon", iconPath);
    ReadPath(r, "BackgroundSprite", backgroundPath);
    return r.Ok();
}

void AchievementPanel::Awake() { Resolve(); }

// Called from each method that writes to the panel as well as from Awake, so a panel can be set up
// before it wakes. The flag lets it run only once: SetEarned overwrites the colours read here, and
// a second reading would take the changed ones for the authored ones.
void AchievementPanel::Resolve() {
    if (resolved) return;
    resolved = true;
    NameLabel = Object().FindChild(namePath);
    DescriptionLabel = Object().FindChild(descriptionPath);
    AchievementIcon = Object().FindChild(iconPath);
    BackgroundSprite = Object().FindChild(backgroundPath);
    if (Widget* w = WidgetOf<Widget>(DescriptionLabel)) descriptionColour = w->color;
    if (Widget* w = WidgetOf<Widget>(BackgroundSprite)) backgroundColour = w->color;
}

// Stores the identifier as well as the words, because the screens later go from a line back to its
// achievement through achievementID. Colours are left alone; they are SetEarned's part.
void AchievementPanel::Setup(const std::string& id, const std::string& name, const std::string& description,
                             const std::string& sprite) {
    Resolve();
    achievementID = id;
    WriteFeatLabel(NameLabel, name);
    WriteFeatLabel(DescriptionLabel, description);
    SetSprite(AchievementIcon, sprite);
}

void AchievementPanel::SetName(const std::string& name) {
    Resolve();
    WriteFeatLabel(NameLabel, name);
}

// Sets fixed alphas instead of scaling the present ones, so repeated calls do not fade a line
// further. The icon and the name become plain white at that alpha, while the description and the
// background keep their authored red, green and blue and lose only their authored alpha.
void AchievementPanel::SetEarned(bool earned) {
    Resolve();
    const float a = earned ? 1.0f : 0.5f;
    SetColour(AchievementIcon, glm::vec4(1, 1, 1, a));
    SetColour(NameLabel, glm::vec4(1, 1, 1, a));
    SetColour(DescriptionLabel, WithAlpha(descriptionColour, a));
    SetColour(BackgroundSprite, WithAlpha(backgroundColour, earned ? 1.0f : 0.4f));
}

// Reads the label back, so it gives the name as shown, with a percentage such as "(66%)" when
// there is one.
std::string AchievementPanel::Name() const {
    const UiLabel* l = WidgetOf<UiLabel>(NameLabel);
    return l ? l->text : "";
}
std::string AchievementPanel::Description() const {
    const UiLabel* l = WidgetOf<UiLabel>(DescriptionLabel);
    return l ? l->text : "";
}

// --- one treasure's line ---

bool CollectablePanel::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    ReadPath(r, "NameLabel", namePath);
    ReadPath(r, "DescriptionLabel", descriptionPath);
    ReadPath(r, "CollectableIcon", iconPath);
    ReadPath(r, "BackgroundSprite", backgroundPath);
    return r.Ok();
}

void CollectablePanel::Awake() {
    NameLabel = Object().FindChild(namePath);
    DescriptionLabel = Object().FindChild(descriptionPath);
    CollectableIcon = Object().FindChild(iconPath);
    BackgroundSprite = Object().FindChild(backgroundPath);
}

void CollectablePanel::Setup(CollectibleType type) {
    // Setup may come before Awake has found the children, so the lookup is done here if the name
    // label is still missing. Unlike AchievementPanel, this panel keeps no authored colours, so
    // looking twice does no harm.
    if (!NameLabel) Awake();
    WriteFeatLabel(NameLabel, FeatsText::CollectableName(type));
    WriteFeatLabel(DescriptionLabel, FeatsText::CollectableDescription(type));
    SetSprite(CollectableIcon, FeatsText::CollectableSpriteName(type));
}

// --- the figures ---

bool StatsGUI::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    // The order here, the order of the default paths and the indices used in Awake must agree, or
    // a figure lands in another figure's label.
    const char* keys[5] = {"HighScore", "BestDistance", "TotalDistance", "BestLoot", "TotalLoot"};
    for (int i = 0; i < 5; ++i) ReadPath(r, keys[i], paths[i]);
    return r.Ok();
}

void StatsGUI::Awake() {
    HighScore = Object().FindChild(paths[0]);
    BestDistance = Object().FindChild(paths[1]);
    TotalDistance = Object().FindChild(paths[2]);
    BestLoot = Object().FindChild(paths[3]);
    TotalLoot = Object().FindChild(paths[4]);
}

// --- the feats screen ---

bool FeatsGUI::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    ReadPath(r, "AchievementsTable", tablePath);
    ReadPath(r, "FeatsScroll", scrollPath);
    r.String("AchievementPrefab", AchievementPrefab, "a template path");
    r.String("StatsPrefab", StatsPrefab, "a template path");
    return r.Ok();
}

void FeatsGUI::Awake() { Resolve(); }

// Looks up only the handles that are still empty, so both Awake and Initialize can call it, in
// either order.
void FeatsGUI::Resolve() {
    if (!AchievementsTable) AchievementsTable = Object().FindChild(tablePath);
    if (!FeatsScroll) FeatsScroll = Object().FindChild(scrollPath);
}

void FeatsGUI::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "Initialize") Initialize();
}

// Renews names and descriptions only; colours and figures wait for Initialize. Before the first
// Initialize the table has no lines, so nothing happens.
void FeatsGUI::OnEnable() { RefreshPercentages(); }

void FeatsGUI::Initialize() {
    const AchievementManager* am = AchievementManager::SharedInstance;
    if (!am) return;
    Resolve();
    GameObject* table = AchievementsTable.Get();
    // An empty table marks the first call. Later calls keep the lines and only renew them below,
    // so an achievement added to the manager afterwards gets no line while the table has any.
    if (table && table->Children().empty()) {
        // The figures head the list, above the table (which sorts its lines by name).
        if (GameObject* stats = MakeLine(GetScene(), StatsPrefab, FeatsScroll.Get(), "a_stats")) {
            if (StatsGUI* s = stats->GetComponent<StatsGUI>()) {
                // The handles are copied once, so StatsGUI must have found its labels by the time
                // MakeLine returns. Handles copied while empty would leave SetScore with nothing
                // to write to.
                BestScore = s->HighScore;
                BestDistance = s->BestDistance;
                TotalDistance = s->TotalDistance;
                BestLoot = s->BestLoot;
                TotalLoot = s->TotalLoot;
            }
        }
        for (const Achievement& a : am->Achievements) CreateAchievementPanel(a);
    }
    RefreshPercentages();
    SetColors();
    SetScore();
}

// Without a progress manager the line is still made, as not yet earned: plain name and the
// description from before the unlock.
AchievementPanel* FeatsGUI::CreateAchievementPanel(const Achievement& a) {
    GameObject* line = MakeLine(GetScene(), AchievementPrefab, AchievementsTable.Get(),
                                FeatsText::AchievementPanelName(a.Identifier));
    AchievementPanel* panel = line ? line->GetComponent<AchievementPanel>() : nullptr;
    if (!panel) return nullptr;
    const ProgressManager* pm = ProgressManager::SharedInstance;
    const bool complete = pm && pm->AchievementIsComplete(a.Identifier);
    panel->Setup(a.Identifier, FeatsText::NameWithProgress(a, pm ? pm->GetAchievementProgressForID(a.Identifier) : nullptr),
                 complete ? a.PostUnlockDescription : a.Description, a.SpriteName);
    return panel;
}

// Goes from each line to its achievement by identifier, and skips children without a panel or with
// an identifier the manager does not know. Running Setup again also swaps in the post-unlock
// description for an achievement completed since the line was made.
void FeatsGUI::RefreshPercentages() {
    const AchievementManager* am = AchievementManager::SharedInstance;
    const ProgressManager* pm = ProgressManager::SharedInstance;
    GameObject* table = AchievementsTable.Get();
    if (!am || !pm || !table) return;
    for (GameObject* child : table->Children()) {
        AchievementPanel* panel = child->GetComponent<AchievementPanel>();
        const Achievement* a = panel ? am->GetAchievementWithIdentifier(panel->achievementID) : nullptr;
        if (!a) continue;
        const bool complete = pm->AchievementIsComplete(a->Identifier);
        panel->Setup(a->Identifier, FeatsText::NameWithProgress(*a, pm->GetAchievementProgressForID(a->Identifier)),
                     complete ? a->PostUnlockDescription : a->Description, a->SpriteName);
    }
}

// Without a progress manager all the lines are faded, as none can be shown to be complete.
void FeatsGUI::SetColors() {
    const ProgressManager* pm = ProgressManager::SharedInstance;
    GameObject* table = AchievementsTable.Get();
    if (!table) return;
    for (GameObject* child : table->Children())
        if (AchievementPanel* panel = child->GetComponent<AchievementPanel>())
            panel->SetEarned(pm && pm->AchievementIsComplete(panel->achievementID));
}

// Writes to the labels of the stats line that Initialize made; if that line could not be made, the
// handles are empty and the writes do nothing.
void FeatsGUI::SetScore() {
    ProgressManager* pm = ProgressManager::SharedInstance;
    if (!pm) return;
    const Progress& p = pm->GetProgressStore();
    WriteFeatLabel(BestScore, FormatCount(p.HighScore));
    WriteFeatLabel(BestLoot, FormatCount(p.HighestLoot));
    WriteFeatLabel(TotalLoot, FormatCount(p.LifetimeLoot));
    const std::string m = GameText::Get("feats.distanceSuffix");
    WriteFeatLabel(BestDistance, FormatCount(p.HighestDistance) + m);
    WriteFeatLabel(TotalDistance, FormatCount(p.LifetimeDistance) + m);
}

// --- the post-run feats screen ---

bool PostRunFeatsGUI::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    ReadPath(r, "ContentsTable", contentsPath);
    ReadPath(r, "AchievementsTable", achievementsPath);
    ReadPath(r, "CollectablesTable", collectablesPath);
    ReadPath(r, "FeatsScroll", scrollPath);
    r.String("AchievementPrefab", AchievementPrefab, "a template path");
    r.String("CollectablePrefab", CollectablePrefab, "a template path");
    return r.Ok();
}

void PostRunFeatsGUI::Awake() { Resolve(); }

void PostRunFeatsGUI::Resolve() {
    if (!ContentsTable) ContentsTable = Object().FindChild(contentsPath);
    if (!AchievementsTable) AchievementsTable = Object().FindChild(achievementsPath);
    if (!CollectablesTable) CollectablesTable = Object().FindChild(collectablesPath);
    if (!FeatsScroll) FeatsScroll = Object().FindChild(scrollPath);
}

void PostRunFeatsGUI::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "Initialize") Initialize();
}

// Rebuilds both lists on each call, since they belong to one run. The old lines go before the
// knight is looked for, so without a knight both parts end up empty and hidden. Sizes are fitted
// only after the lines exist and the empty parts are hidden.
void PostRunFeatsGUI::Initialize() {
    const AchievementManager* am = AchievementManager::SharedInstance;
    if (!am) return;
    Resolve();
    Scene& scene = GetScene();
    const Character* knight = Character::SharedInstance;
    ClearChildren(scene, AchievementsTable.Get());
    ClearChildren(scene, CollectablesTable.Get());
    int achievements = 0, collectables = 0;
    if (knight) {
        // Only lines really made are counted: an unknown identifier or a template that fails to
        // load does not keep an empty part on show or raise the cheer.
        for (const std::string& id : knight->AchievementsThisRun)
            if (const Achievement* a = am->GetAchievementWithIdentifier(id); a && CreateAchievementPanel(*a))
                ++achievements;
        for (int32_t type : knight->CollectablesThisRun)
            if (CreateCollectablePanel(CollectibleType(type))) ++collectables;
    }
    // Each part shows only when it has lines: its heading sits above its table.
    if (GameObject* t = AchievementsTable.Get(); t && t->Parent()) t->Parent()->SetActive(achievements > 0);
    if (GameObject* t = CollectablesTable.Get(); t && t->Parent()) t->Parent()->SetActive(collectables > 0);
    FitToLines(AchievementsTable.Get());
    FitToLines(CollectablesTable.Get());
    SetColors();
    if (achievements + collectables > 0) AudioManager::Play("Cheer");
    // Back to the start of the list, after the parts have their new sizes, so a position left from
    // an earlier run does not carry over.
    if (UiScrollPanel* scroll = WidgetOf<UiScrollPanel>(FeatsScroll)) scroll->ScrollTo(glm::vec2(0.0f));
    if (ProgressManager* pm = ProgressManager::SharedInstance) pm->Save();
}

// Takes the post-unlock description without asking the progress manager, because these
// achievements come from the knight's list for the run. The name is shown without a percentage.
AchievementPanel* PostRunFeatsGUI::CreateAchievementPanel(const Achievement& a) {
    GameObject* line = MakeLine(GetScene(), AchievementPrefab, AchievementsTable.Get(),
                                FeatsText::AchievementPanelName(a.Identifier));
    AchievementPanel* panel = line ? line->GetComponent<AchievementPanel>() : nullptr;
    if (panel) panel->Setup(a.Identifier, a.Name, a.PostUnlockDescription, a.SpriteName);
    return panel;
}

CollectablePanel* PostRunFeatsGUI::CreateCollectablePanel(CollectibleType type) {
    const std::string name(EnumName(type));
    GameObject* line = MakeLine(GetScene(), CollectablePrefab, CollectablesTable.Get(), name);
    CollectablePanel* panel = line ? line->GetComponent<CollectablePanel>() : nullptr;
    if (panel) panel->Setup(type);
    return panel;
}

// ColorChanged means this method has faded the line. A complete line that was not faded keeps its
// authored colours untouched; an incomplete one is faded and marked; if it is complete at a later
// call, it is restored once and the mark is cleared.
void PostRunFeatsGUI::SetColors() {
    const ProgressManager* pm = ProgressManager::SharedInstance;
    GameObject* table = AchievementsTable.Get();
    if (!table) return;
    for (GameObject* child : table->Children()) {
        AchievementPanel* panel = child->GetComponent<AchievementPanel>();
        if (!panel) continue;
        const bool complete = pm && pm->AchievementIsComplete(panel->achievementID);
        if (!complete || panel->ColorChanged) panel->SetEarned(complete);
        panel->ColorChanged = !complete;
    }
}

// --- the vault ---

bool VaultIcon::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    ReadPath(r, "Label", labelPath);
    ReadPath(r, "Icon", iconPath);
    ReadPath(r, "EmptyIcon", emptyPath);
    r.Enum("MyType", MyType);
    r.Require(int(MyType) < int(CollectibleType::Max), "MyType must be one of the twelve treasures");
    return r.Ok();
}

// The icons and the name depend only on MyType, so they are written once here and Initialize just
// switches between them. Both icons get the same sprite, so any difference in look has to come
// from how the two objects are authored.
void VaultIcon::Awake() {
    Label = Object().FindChild(labelPath);
    Icon = Object().FindChild(iconPath);
    EmptyIcon = Object().FindChild(emptyPath);
    SetSprite(Icon, FeatsText::CollectableSpriteName(MyType));
    SetSprite(EmptyIcon, FeatsText::CollectableSpriteName(MyType));
    WriteFeatLabel(Label, FeatsText::CollectableName(MyType));
}

void VaultIcon::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "Initialize") Initialize();
}

// Without a progress manager the place keeps the look it already has.
void VaultIcon::Initialize() {
    if (const ProgressManager* pm = ProgressManager::SharedInstance) SetDisplay(pm->HasCollectible(MyType));
}

// Exactly one of the two icons is active after this. The label stays readable when the treasure is
// not owned, dimmed through its alpha and not its colour.
void VaultIcon::SetDisplay(bool owned) {
    if (GameObject* icon = Icon.Get()) icon->SetActive(owned);
    if (GameObject* empty = EmptyIcon.Get()) empty->SetActive(!owned);
    if (Widget* w = WidgetOf<Widget>(Label)) w->alpha = owned ? 1.0f : 0.45f;
}

// The base reads its own fields first, and if it fails, adSupported is not read and the base's
// error stands.
bool RuvaverorVaultIcon::Configure(const nlohmann::json& f, std::string* error) {
    if (!VaultIcon::Configure(f, error)) return false;
    FieldReader r(f, error);
    r.Bool("adSupported", adSupported);
    return r.Ok();
}

void RuvaverorVaultIcon::OnEnable() {
    // The pulse is a scale animation somewhere under it.
    Object().BroadcastMessage(adSupported ? "Play" : "ResetMe");
}

bool VaultInfoText::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    ReadPath(r, "label", labelPath);
    return r.Ok();
}

// With no path configured, the label is taken from this component's own object.
void VaultInfoText::Awake() { label = labelPath.empty() ? ObjectHandle(&Object()) : Object().FindChild(labelPath); }

void VaultInfoText::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "Initialize") Initialize();
}

void VaultInfoText::Initialize() {
    const ProgressManager* pm = ProgressManager::SharedInstance;
    UiLabel* l = WidgetOf<UiLabel>(label);
    if (!pm || !l) return;
    // Kept from the first call, because SetText below replaces the placeholders. Filling the
    // label's present text instead would find no "$X" the second time, and "5 of 12" would stay
    // after a sixth treasure.
    if (originalText.empty()) originalText = l->text;
    l->SetText(FeatsText::VaultText(originalText, pm->NumberOfCollectablesObtained()));
}

void RegisterFeatsComponents(ComponentRegistry& registry) {
    registry.Register<AchievementPanel>("AchievementPanel");
    registry.Register<CollectablePanel>("CollectablePanel");
    registry.Register<StatsGUI>("StatsGUI");
    registry.Register<FeatsGUI>("FeatsGUI");
    registry.Register<PostRunFeatsGUI>("PostRunFeatsGUI");
    registry.Register<VaultIcon>("VaultIcon");
    registry.Register<RuvaverorVaultIcon>("RuvaverorVaultIcon");
    registry.Register<TempleIdolVaultIcon>("TempleIdolVaultIcon");
    registry.Register<VaultInfoText>("VaultInfoText");
    // The banners are registered from here, so one call to this function covers them too.
    RegisterFeatsBanners(registry);
}

}  // namespace brv
