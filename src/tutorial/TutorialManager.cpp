#include "tutorial/TutorialManager.h"

#include "core/Log.h"
#include "core/Rotation.h"
#include "dungeon/PathMaster.h"
#include "dungeon/PathTile.h"
#include "dungeon/TileVisualization.h"
#include "dungeon/VisualizationCatalog.h"
#include "engine/scene/Scene.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/FieldReader.h"
#include "engine/templates/TemplateLibrary.h"
#include "knight/Character.h"
#include "progression/ProgressManager.h"
#include "tutorial/TutorialComponents.h"

#include <nlohmann/json.hpp>

namespace brv {

bool TutorialManager::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Bool("TutorialMode", TutorialMode);
    r.Bool("TutorialJumpAhead", TutorialJumpAhead);
    r.String("TutorialPanel", panelPath, "an object path");
    r.String("TutorialLaneHighLight", markerPath, "an object path");
    r.String("Swipe3DHint", Swipe3DHint, "a template path");
    r.String("TutorialPhrasePrefab", TutorialPhrasePrefab, "a template path");
    r.String("ArrowDespawnerPrefab", ArrowDespawnerPrefab, "a template path");
    if (const nlohmann::json* v = r.Find("TutorialSequences")) {
        if (!v->is_array()) {
            r.Fail("TutorialSequences", "a list of path sequences");
        } else {
            std::vector<PathSequence> lessons;
            for (const auto& s : *v) {
                PathSequence lesson;
                std::string why;
                if (!lesson.ReadJson(s, &why)) {
                    r.Require(false, why);
                    break;
                }
                lessons.push_back(std::move(lesson));
            }
            if (r.Ok()) TutorialSequences = std::move(lessons);
        }
    }
    return r.Ok();
}

void TutorialManager::Awake() {
    SharedInstance = this;
    switch (SessionRule) {
        case SessionStart::FollowRecord: SkippedThisSession = GetScene().Services().data == nullptr; break;
        case SessionStart::Skip: SkippedThisSession = true; break;
        case SessionStart::Play:
            SkippedThisSession = false;
            if (ProgressManager* pm = ProgressManager::SharedInstance; pm && pm->TutorialComplete())
                pm->ResetTutorialProgress();
            break;
    }
    if (!markerPath.empty()) TutorialLaneHighLight = Object().FindChild(markerPath);
    if (GameObject* marker = TutorialLaneHighLight.Get()) laneHighlightDefaultPos = marker->transform.LocalPosition();
    const ProgressManager* pm = ProgressManager::SharedInstance;
    TutorialMode = !(pm && pm->TutorialComplete()) && !SkippedThisSession;
}

void TutorialManager::Start() {
    if (!panelPath.empty())
        if (GameObject* o = GetScene().FindAny(panelPath)) Panels = o->GetComponent<TutorialPanel>();
    TutorialProgress = -1;
    TutorialJumpAhead = false;
    StopLaneHighlight();
    HideSwipeHint();
    Reset();
}

void TutorialManager::OnDestroy() {
    if (SharedInstance == this) SharedInstance = nullptr;
}

void TutorialManager::FullReset() {
    SharedInstance = this;
    SkippedThisSession = false;  // asked for by the player: the options switch, a progress reset
    TutorialProgress = -1;
    TutorialJumpAhead = false;
    StopLaneHighlight();
    HideSwipeHint();
    Reset();
}

void TutorialManager::Reset() {
    currentSequencePosition = -1;
    vizFromLesson = false;
    CurrentTutorialID = 0;
    StopLaneHighlight();
    HideSwipeHint();
    RemoveSwipeArrows();
    // The path is laid anew: what the old one's tiles held must not travel with their pooled
    // visualizations.
    RemoveArrowDespawner();
    RemovePhraseTriggers();
    currentTutorialSequenceNum = TutorialProgress + 1;
    const ProgressManager* pm = ProgressManager::SharedInstance;
    TutorialMode = !(pm && pm->TutorialComplete()) && !SkippedThisSession;
    if (TutorialPanel* panel = Panels.Get()) {
        panel->Object().SetActive(TutorialMode);
        panel->HideAll();
    }
}

bool TutorialManager::ResolveSequences() {
    if (resolved) return true;
    const PathMaster* master = PathMaster::SharedInstance;
    if (!master) return true;  // nothing to look names up in yet (tools, tests set TileSequence)
    resolved = true;
    for (PathSequence& lesson : TutorialSequences) {
        if (lesson.tileSequenceNames.empty()) continue;
        std::string missing;
        if (!lesson.Resolve(master->Catalog(), &missing))
            Log::Error("Tutorial lesson '" + lesson.name + "' names an unknown visualization '" + missing + "'");
    }
    return true;
}

const PathSequence* TutorialManager::CurrentTutorialSequence() const {
    if (currentTutorialSequenceNum < 0 || currentTutorialSequenceNum >= LessonCount()) return nullptr;
    return &TutorialSequences[size_t(currentTutorialSequenceNum)];
}

TileClassification TutorialManager::GetNextTutorialClass() {
    ResolveSequences();
    if (currentTutorialSequenceNum >= LessonCount()) return TileClassification::Straight;
    if (currentTutorialSequenceNum < 0) {
        currentTutorialSequenceNum = 0;
        currentSequencePosition = -1;
        CurrentState = TutorialState::Started;
    }
    ++currentSequencePosition;
    // An empty lesson is passed over, as if its tiles were used up.
    while (currentSequencePosition >= int32_t(TutorialSequences[size_t(currentTutorialSequenceNum)].TileSequence.size())) {
        ++currentTutorialSequenceNum;
        currentSequencePosition = 0;
        if (currentTutorialSequenceNum >= LessonCount()) return TileClassification::Straight;
    }
    const VisualizationTemplate* viz = LessonViz();
    return viz ? viz->VizClass : TileClassification::Straight;
}

const VisualizationTemplate* TutorialManager::LessonViz() const {
    const PathSequence* lesson = CurrentTutorialSequence();
    if (!lesson || currentSequencePosition < 0 || currentSequencePosition >= int32_t(lesson->TileSequence.size()))
        return nullptr;
    return lesson->TileSequence[size_t(currentSequencePosition)];
}

const VisualizationTemplate* TutorialManager::GetNextTutorialViz() {
    const VisualizationTemplate* viz = LessonViz();
    vizFromLesson = viz != nullptr;
    return viz;
}

namespace {
// The ids a lesson's tiles carry, by lesson index and tile position.
int32_t IdAt(int32_t lesson, int32_t position) {
    struct Entry {
        int32_t lesson, position, id;
    };
    static constexpr Entry table[] = {
        {1, 0, 1},   {1, 3, 2},   {2, 0, 3},   {2, 2, 4},   {3, 0, 5},   {3, 2, 30},  {3, 3, 6},
        {4, 0, 7},   {4, 1, 8},   {4, 4, 9},   {4, 9, 10},  {4, 14, 11}, {5, 0, 12},  {5, 3, 13},
        {6, 1, 14},  {6, 4, 15},  {7, 0, 16},  {7, 1, 17},  {7, 4, 18},  {7, 5, 19},  {8, 0, 20},
        {8, 1, 21},  {8, 4, 22},  {8, 5, 23},  {9, 0, 24},  {9, 2, 25},  {9, 3, 26},  {9, 5, 27},
        {9, 6, 28},
    };
    for (const Entry& e : table)
        if (e.lesson == lesson && e.position == position) return e.id;
    return 0;
}
}  // namespace

void TutorialManager::UpdateVisualizationTutorialID(TileVisualization* viz) {
    if (!viz) return;
    viz->TutorialID = 0;
    RemoveTutorialObjectsUnder(&viz->Object());
    if (!vizFromLesson) return;
    vizFromLesson = false;
    const PathSequence* lesson = CurrentTutorialSequence();
    if (!lesson || currentSequencePosition < 0 || currentSequencePosition >= int32_t(lesson->TileSequence.size()))
        return;
    int32_t id = IdAt(currentTutorialSequenceNum, currentSequencePosition);
    if (id == 19) RemoveSwipeArrows();
    if (currentSequencePosition == int32_t(lesson->TileSequence.size()) - 1) {
        if (currentTutorialSequenceNum == LessonCount() - 1) {
            id = EndID;
            if (PathMaster* master = PathMaster::SharedInstance) master->ResetForTutorial = true;
        } else {
            id = (currentTutorialSequenceNum + 1) * 1000;
        }
    }
    viz->TutorialID = id;
}

void TutorialManager::PlacePromptsFor(TileVisualization* viz) {
    if (!viz) return;
    GameObject* tile = &viz->Object();
    const glm::vec3 scale(6.0f);
    auto phrase = [&](std::vector<std::string> phrases, glm::vec3 at, bool sword = false, bool shield = false) {
        SpawnTutorialPhraseTrigger(tile, phrases, sword, shield, at, scale);
    };
    switch (viz->TutorialID) {
        case 1: phrase({"Tutorial_Begin1"}, {0, 2, -40}); break;
        case 2: phrase({"Tutorial_LaneChangeRight"}, {0, 2, -40}); break;
        case 3: phrase({"Tutorial_LaneChangeLeft"}, {0, 2, 0}); break;
        case 6: phrase({"Tutorial_LaneChangeMid"}, {0, 2, -20}); break;
        case 9:
            Show3DSwipe(tile, SwipeHintType::SwipeRight);
            phrase({"Tutorial_Turn1"}, {0, 2, -18});
            break;
        case 10:
            phrase({"Tutorial_Turn2"}, {0, 2, -40});
            Show3DSwipe(tile, SwipeHintType::SwipeLeft);
            break;
        case 11:
            phrase({"Tutorial_Turn3"}, {0, 2, -15});
            Show3DSwipe(tile, SwipeHintType::SwipeRight);
            break;
        case 13:
            phrase({"Tutorial_Jump"}, {0, 2, -10});
            Show3DSwipe(tile, SwipeHintType::SwipeUp);
            break;
        case 14: phrase({"Tutorial_JumpSuccess"}, {0, 2, -70}); break;
        case 15:
            phrase({"Tutorial_Slide"}, {0, 2, -7});
            Show3DSwipe(tile, SwipeHintType::SwipeDown);
            break;
        case 16: CreateArrowDespawner(tile); break;
        case 18: phrase({"Tutorial_Shield1", "Tutorial_Shield2"}, {0, 2, 5}, false, true); break;
        case 22: phrase({"Tutorial_Sword1"}, {0, 2, 5}, true, false); break;
        case 27: phrase({"Tutorial_End2"}, {0, 2, 0}); break;
        default: break;
    }
}

void TutorialManager::UpdateForTutorialID(PathTile* tile) {
    const TileVisualization* viz = tile ? tile->Visualization.Get() : nullptr;
    if (viz) UpdateForTutorialID(viz->TutorialID);
}

void TutorialManager::UpdateForTutorialID(int32_t id) {
    if (id == 0 || id == CurrentTutorialID) return;
    CurrentTutorialID = id;
    switch (id) {
        case 1: ShowPanel("ChangeLanes"); break;
        case 2: HighlightLane(Lane::Right); break;
        case 3:
        case 5:
        case 7:
            HideSwipeHint();
            StopLaneHighlight();
            break;
        case 4: HighlightLane(Lane::Left); break;
        case 6: HighlightLane(Lane::Middle); break;
        case 8: ShowPanel("Turn"); break;
        case 12: ShowPanel("Jump"); break;
        case 14: ShowPanel("Slide"); break;
        case 16:
            HideSwipeHint();
            ShowPanel("Shield");
            break;
        case 20: ShowPanel("Sword"); break;
        case 24: ShowPanel("Loot"); break;
        case 28: ShowPanel("Luck"); break;
        case 30: ShowPanel("AvoidTraps"); break;
        case EndID: EndTutorialMode(); break;
        default:
            if (id >= 1000) {
                TutorialProgress = id / 1000 - 1;
                TutorialJumpAhead = true;
                Log::Info("Tutorial checkpoint: lesson " + std::to_string(TutorialProgress) + " done");
            }
            break;
    }
}

void TutorialManager::ShowPanel(const std::string& name) {
    TutorialPanel* panel = Panels.Get();
    GameObject* child = panel ? panel->Child(name) : nullptr;
    if (!child || child->ActiveSelf()) return;
    if (!panel->Object().ActiveSelf()) panel->Object().SetActive(true);
    child->SetActive(true);
    child->BroadcastMessage("Reset");
    child->BroadcastMessage("Play", true);
}

void TutorialManager::HighlightLane(Lane lane) {
    StayInLane = true;
    CurrentIntendedLane = lane;
    const Character* knight = Character::SharedInstance;
    const glm::vec3 right = knight ? knight->GetTransform().Right() : glm::vec3(1, 0, 0);
    GameObject* marker = TutorialLaneHighLight.Get();
    switch (lane) {
        case Lane::Right:
            laneOffset = right * LaneOffsetWidth;
            if (marker) marker->transform.SetLocalPosition({LaneOffsetWidth, 0.0f, 50.0f});
            break;
        case Lane::Middle: laneOffset = glm::vec3(0.0f); break;
        case Lane::Left: laneOffset = right * -LaneOffsetWidth; break;
    }
    if (marker) {
        marker->SetActive(true);
        marker->BroadcastMessage("Play");
    }
}

void TutorialManager::StopLaneHighlight() {
    StayInLane = false;
    if (GameObject* marker = TutorialLaneHighLight.Get()) {
        marker->transform.SetLocalPosition(laneHighlightDefaultPos);
        marker->SetActive(false);
    }
}

void TutorialManager::ShowSwipeHint(SwipeHintType type) {
    if (CurrentSwipePanel.Get()) return;
    TutorialPanel* panel = Panels.Get();
    GameObject* hint = panel ? panel->Child(TutorialPanel::HintNames[int(type)]) : nullptr;
    if (!hint) return;
    if (!panel->Object().ActiveSelf()) panel->Object().SetActive(true);
    CurrentSwipePanel = hint;
    hint->SetActive(true);
    hint->BroadcastMessage("Reset");
}

void TutorialManager::HideSwipeHint() {
    if (GameObject* hint = CurrentSwipePanel.Get()) hint->SetActive(false);
    CurrentSwipePanel.Reset();
}

void TutorialManager::Update() {
    if (TutorialMode && Character::SharedInstance) FollowKnight();
}

void TutorialManager::FollowKnight() {
    Character* knight = Character::SharedInstance;
    if (!knight) return;
    if (knight->IsDead()) {
        RemoveSwipeArrows();
        RemoveArrowDespawner();
        RemovePhraseTriggers();
    }
    if (GameObject* marker = TutorialLaneHighLight.Get()) {
        const Transform& root = knight->GetTransform();
        const glm::vec3 at = root.Position();
        const glm::vec3 forward = root.Forward();
        // On the floor of the level the lessons lie on, whatever the knight's jumps.
        marker->transform.SetPosition({at.x + laneOffset.x + 30.0f * forward.x, laneOffset.y + 30.0f * forward.y,
                                       at.z + laneOffset.z + 30.0f * forward.z});
        marker->transform.SetLocalRotation(root.LocalRotation());
    }
    if (!StayInLane) return;
    if (knight->CurrentLane == CurrentIntendedLane) HideSwipeHint();
    else if (int(CurrentIntendedLane) > int(knight->CurrentLane)) ShowSwipeHint(SwipeHintType::SwipeRight);
    else ShowSwipeHint(SwipeHintType::SwipeLeft);
}

GameObject* TutorialManager::MakeUnder(const std::string& templatePath, GameObject* parent, glm::vec3 localPosition) {
    Scene& scene = GetScene();
    GameObject* object = nullptr;
    if (TemplateLibrary* library = scene.Templates(); library && library->Has(templatePath)) {
        std::string error;
        object = library->Instantiate(scene, templatePath, parent, &error);
        if (!object) Log::Error("tutorial: " + error);
    }
    if (!object) object = scene.CreateObject(templatePath.empty() ? "TutorialPiece" : templatePath, parent);
    object->transform.SetLocalPosition(localPosition);
    return object;
}

void TutorialManager::RemoveTutorialObjectsUnder(GameObject* parent) {
    if (!parent) return;
    for (GameObject* child : std::vector<GameObject*>(parent->Children()))
        if (!child->IsDestroyed() && (child->GetComponent<SwipeArrow>() || child->GetComponent<TutorialPhraseTrigger>() ||
                                      child->GetComponent<SwipeArrowDespawner>()))
            GetScene().Destroy(child);
}

void TutorialManager::Show3DSwipe(GameObject* tile, SwipeHintType direction) {
    if (!tile) return;
    for (GameObject* child : std::vector<GameObject*>(tile->Children()))
        if (!child->IsDestroyed() && child->GetComponent<SwipeArrow>()) GetScene().Destroy(child);
    GameObject* arrow = MakeUnder(Swipe3DHint, tile, {0.0f, 3.0f, 0.0f});
    if (!arrow->GetComponent<SwipeArrow>()) arrow->AddComponent<SwipeArrow>();
    Transform& t = arrow->transform;
    const glm::vec3 ownUp = t.LocalRotation() * glm::vec3(0, 1, 0);
    if (direction == SwipeHintType::SwipeUp) {
        t.SetLocalPosition(t.LocalPosition() + ownUp * -7.0f + glm::vec3(0, -1, 0));
    } else if (direction == SwipeHintType::SwipeDown) {
        Log::Info("Swipe down!");
        t.SetLocalPosition(t.LocalPosition() + glm::vec3(0, 2.5f, 0) + ownUp * -13.0f);
    }
    static constexpr glm::vec3 rotations[4] = {{-90, -180, -180}, {90, 0, -180}, {0, -270, -90}, {0, -90, -270}};
    t.SetLocalRotation(QuatFromEuler(rotations[int(direction)]));
    swipeArrows.push_back(arrow);
}

void TutorialManager::CreateArrowDespawner(GameObject* tile) {
    if (!tile) return;
    for (GameObject* child : std::vector<GameObject*>(tile->Children()))
        if (!child->IsDestroyed() && child->GetComponent<SwipeArrowDespawner>()) GetScene().Destroy(child);
    GameObject* remover = MakeUnder(ArrowDespawnerPrefab, tile, {0.0f, 1.0f, -40.0f});
    if (!remover->GetComponent<SwipeArrowDespawner>()) remover->AddComponent<SwipeArrowDespawner>();
    remover->transform.SetLocalRotation(glm::quat(1, 0, 0, 0));
    mydespawner = remover;
}

void TutorialManager::SpawnTutorialPhraseTrigger(GameObject* tile, const std::vector<std::string>& phrases,
                                                 bool swordRequired, bool shieldRequired, glm::vec3 localPosition,
                                                 glm::vec3 scale) {
    if (!tile) return;
    for (GameObject* child : std::vector<GameObject*>(tile->Children()))
        if (!child->IsDestroyed() && child->GetComponent<TutorialPhraseTrigger>()) GetScene().Destroy(child);
    GameObject* volume = MakeUnder(TutorialPhrasePrefab, tile, localPosition);
    volume->transform.SetLocalScale(scale);
    TutorialPhraseTrigger* prompt = volume->GetComponent<TutorialPhraseTrigger>();
    if (!prompt) prompt = volume->AddComponent<TutorialPhraseTrigger>();
    prompt->KnightPhrases = phrases;
    prompt->SwordRequired = swordRequired;
    prompt->ShieldRequired = shieldRequired;
    phraseTriggers.push_back(volume);
}

void TutorialManager::RemoveSwipeArrows() {
    for (ObjectHandle& arrow : swipeArrows)
        if (GameObject* o = arrow.Get()) GetScene().Destroy(o);
    swipeArrows.clear();
}

void TutorialManager::RemoveArrowDespawner() {
    if (GameObject* o = mydespawner.Get()) GetScene().Destroy(o);
    mydespawner.Reset();
}

void TutorialManager::RemovePhraseTriggers() {
    for (ObjectHandle& volume : phraseTriggers)
        if (GameObject* o = volume.Get()) GetScene().Destroy(o);
    phraseTriggers.clear();
}

void TutorialManager::EndTutorialMode() {
    Log::Info("Tutorial complete!");
    RemovePhraseTriggers();
    if (Character* knight = Character::SharedInstance) knight->ResetForTutorialEnd();
    TutorialMode = TutorialJumpAhead = false;
    if (ProgressManager* pm = ProgressManager::SharedInstance) pm->EndTutorialMode();
    RemoveSwipeArrows();
    RemoveArrowDespawner();
    StopLaneHighlight();
    HideSwipeHint();
    if (TutorialPanel* panel = Panels.Get()) panel->Object().SetActive(false);
}

void RegisterTutorialComponents(ComponentRegistry& registry) {
    registry.Register<TutorialManager>("TutorialManager");
    registry.Register<TutorialPanel>("TutorialPanel");
    registry.Register<SwipeSprite>("SwipeSprite");
    registry.Register<TutorialPanelFade>("TutorialPanelFade");
    registry.Register<SwipeArrow>("SwipeArrow");
    registry.Register<SwipeArrowDespawner>("SwipeArrowDespawner");
    registry.Register<TutorialPhraseTrigger>("TutorialPhraseTrigger");
    registry.Register<TutorialLaneGlow>("TutorialLaneGlow");
}

}  // namespace brv
