#pragma once
// The guided first run. Until the player has finished it once, every run lays its path from
// the lessons' tile sequences instead of the path rules, gives each laid tile a tutorial id and
// acts on that id as the knight comes near: a lesson panel, a lane to reach with its swipe hint,
// a checkpoint at the end of each lesson, and at the very end the same run goes on as an
// ordinary one.
#include "core/EnumNames.h"
#include "core/GameEnums.h"
#include "dungeon/PathSequence.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace brv {

class ComponentRegistry;
class PathTile;
class TileVisualization;
class TutorialPanel;
struct VisualizationTemplate;

enum class SwipeHintType : int32_t { SwipeLeft = 0, SwipeRight = 1, SwipeUp = 2, SwipeDown = 3 };
enum class TutorialState : int32_t {
    Started = 0,
    ChangedLane1 = 1,
    ChangedLane2 = 2,
    ChangedLane3 = 3,
    Turn1 = 4,
    Turn2 = 5,
    Turn3 = 6,
    Jumped = 7,
    Slid = 8,
    GotShield = 9,
    BustedCWOD = 10,
    GotSword = 11,
    KilledGork = 12,
    GotLoot = 13,
    Done = 14,
};

BRV_ENUM_NAMES(SwipeHintType, "SwipeLeft", "SwipeRight", "SwipeUp", "SwipeDown");

class TutorialManager : public Component {
public:
    static inline TutorialManager* SharedInstance = nullptr;
    // The id of the tutorial's last tile: reaching it ends the tutorial.
    static constexpr int32_t EndID = 999;
    static constexpr float LaneOffsetWidth = 3.33333f;

    // How this session starts. A session that keeps no record (no data folder) could never note
    // the tutorial as done, so it plays ordinary runs unless asked; the options switch and a
    // progress reset still turn the tutorial on.
    enum class SessionStart { FollowRecord, Skip, Play };
    static inline SessionStart SessionRule = SessionStart::FollowRecord;

    bool StayInLane = false;
    bool DisallowLaneChange = false;
    Lane CurrentIntendedLane = Lane::Left;
    TutorialState CurrentState = TutorialState::Started;
    Handle<TutorialPanel> Panels;  // the panel set
    std::vector<PathSequence> TutorialSequences;
    int32_t currentTutorialSequenceNum = 0;
    int32_t currentSequencePosition = -1;
    int32_t CurrentTutorialID = -1;
    ObjectHandle TutorialLaneHighLight;
    ObjectHandle CurrentSwipePanel;
    bool TutorialMode = true;
    int32_t TutorialProgress = -1;
    bool TutorialJumpAhead = false;
    std::string Swipe3DHint, TutorialPhrasePrefab, ArrowDespawnerPrefab;
    // Skipped for the rest of this session (a session without a record, or --no-tutorial).
    bool SkippedThisSession = false;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Reset();
    void FullReset();
    TileClassification GetNextTutorialClass();
    // The visualization at the current position of the current lesson; nullptr (a straight
    // tile) once the lessons are used up.
    const VisualizationTemplate* GetNextTutorialViz();
    void UpdateVisualizationTutorialID(TileVisualization* viz);
    // The prompts, arrows and pick-up cues that a placed visualization's id asks for.
    void PlacePromptsFor(TileVisualization* viz);
    void UpdateForTutorialID(PathTile* tile);
    void UpdateForTutorialID(int32_t id);
    void HighlightLane(Lane lane);
    void StopLaneHighlight();
    void ShowSwipeHint(SwipeHintType type);
    void HideSwipeHint();
    void ShowPanel(const std::string& name);
    void Show3DSwipe(GameObject* tile, SwipeHintType direction);
    void CreateArrowDespawner(GameObject* tile);
    void SpawnTutorialPhraseTrigger(GameObject* tile, const std::vector<std::string>& phrases, bool swordRequired,
                                    bool shieldRequired, glm::vec3 localPosition, glm::vec3 scale);
    void RemoveSwipeArrows();
    void RemoveArrowDespawner();
    void RemovePhraseTriggers();
    void EndTutorialMode();

    const PathSequence* CurrentTutorialSequence() const;
    int32_t LessonCount() const { return int32_t(TutorialSequences.size()); }
    const std::vector<ObjectHandle>& SwipeArrows() const { return swipeArrows; }
    const std::vector<ObjectHandle>& PhraseTriggers() const { return phraseTriggers; }
    GameObject* ArrowDespawner() const { return mydespawner.Get(); }
    glm::vec3 LaneOffset() const { return laneOffset; }
    // Places the lane marker ahead of the knight and keeps the swipe hint in step with the lane
    // it must reach; what Update does each frame of a tutorial run.
    void FollowKnight();

private:
    bool ResolveSequences();
    const VisualizationTemplate* LessonViz() const;
    GameObject* MakeUnder(const std::string& templatePath, GameObject* parent, glm::vec3 localPosition);
    void RemoveTutorialObjectsUnder(GameObject* parent);

    glm::vec3 laneHighlightDefaultPos{0.0f, 0.0f, 50.0f};
    glm::vec3 laneOffset{0.0f};
    std::vector<ObjectHandle> swipeArrows;
    ObjectHandle mydespawner;
    std::vector<ObjectHandle> phraseTriggers;
    std::string panelPath, markerPath;
    // The visualization just handed out came from a lesson: only that one gets a tutorial id
    // (tiles laid by the ordinary rules in between carry none).
    bool vizFromLesson = false;
    bool resolved = false;
};

// The tutorial's scene components, for the template library.
void RegisterTutorialComponents(ComponentRegistry& registry);

}  // namespace brv
