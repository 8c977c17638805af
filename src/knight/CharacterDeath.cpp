// The knight's death and its return to life further down the path.
#include "core/EnumNames.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Rotation.h"
#include "dungeon/PathNetwork.h"
#include "dungeon/PathTile.h"
#include "dungeon/TileVisualization.h"
#include "engine/animation/AnimationComponent.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/time/GameTime.h"
#include "hazards/critters/JellyCube.h"
#include "hazards/critters/Mimic.h"
#include "knight/Character.h"
#include "progression/SkinManager.h"
#include "knight/CharacterCollision.h"
#include "knight/InputManager.h"
#include "knight/RagdollAfterEffects.h"
#include "progression/AchievementFeed.h"
#include "progression/Loadout.h"
#include "run/GameMaster.h"
#include "services/AudioManager.h"

namespace brv {
namespace {
// The tile visualization of the object's tile (the object's top-most ancestor).
TileVisualization* VisualizationAround(GameObject* object) {
    if (!object) return nullptr;
    GameObject* root = object;
    while (root->Parent()) root = root->Parent();
    return root->GetComponentInChildren<TileVisualization>(true);
}
}  // namespace

// Die asks this to decide whether the run ends, and ResurrectionWait asks it again while the
// knight lies dead. DiedDuringMana stands for a madness that was running at the moment of death,
// so the madness must be stopped before this is called.
bool Character::ResurrectionPending() const {
    const Loadout& loadout = Loadout::Current();
    return loadout.PotionEquipped(PotionTypes::NotDying) || loadout.MonkeyPawOffersResurrection() || DiedDuringMana;
}

void Character::Die(GameObject* hitObject) {
    // A second death (a bite arriving after a crash) changes nothing.
    if (Mode == CharacterMode::Dead) return;
    if (AudioManager* audio = AudioManager::Instance) audio->StopMusic();
    // The mode changes before the effects stop, because StopManaMadness sets DiedDuringMana when
    // it finds the knight dead with the madness still on. In the other order that resurrection
    // would be lost.
    Mode = CharacterMode::Dead;
    StopEffects(false);  // ending mana madness now records that it paid for this death
    deathType = DeathType::Default;
    if (SkinManager* skins = SkinManager::SharedInstance) skins->DropAccessories();
    DropHeld(MySword);
    DropHeld(MyShield);
    if (RagdollAfterEffects* rag = RagDollBase.Get()) rag->EnableCollider();
    CheckLootScoreDistAchievements();
    if (hitObject) {
        AbstractCritter* critter = hitObject->GetComponentInParent<AbstractCritter>();
        if (!critter) {
            // A hit without a critter counts as a Wall death just on a tile whose class falls
            // under Turn, and not during a slide. In other cases it stays Default.
            if (const TileVisualization* viz = VisualizationAround(hitObject);
                viz && PathTile::GeneralClassificationForClassification(viz->VizClass) == GeneralTileClassification::Turn &&
                !Sliding)
                deathType = DeathType::Wall;
        } else if (Mimic* mimic = dynamic_cast<Mimic*>(critter)) {
            deathType = DeathType::Mimic;
            AnimationComponent* jaws = mimic->Animation();
            if (jaws && !(jaws->IsPlaying("attack") && jaws->IsPlaying("Characters_attack"))) {
                jaws->Play("fast_attack");
                AudioManager::Play("mimic_chomp");
            }
        } else if (JellyCube* cube = dynamic_cast<JellyCube*>(critter)) {
            deathType = DeathType::JellyCube;
            cube->TrapCharacter();
            const Transform& c = cube->GetTransform();
            const glm::vec3 ahead = c.Parent() ? c.Parent()->Forward() : c.Forward();
            if (GameObject* viz = CharacterVisualization.Get()) viz->transform.SetPosition(c.Position() + 0.5f * ahead);
        }
    }
    // Alive and Resurrect set deathType back to None, so the cause and the tile are copied here to
    // outlast a resurrection. Without a current tile the name is left empty.
    LastDeathType = deathType;
    LastDeathTile = currentTile ? std::string(EnumName(currentTile->TileClass)) : std::string();
    if (CharacterCollision* collision = MyCollision.Get()) collision->OnDeath();
    // A death that can be paid for leaves the run open and the potions in place, since NotDying is
    // itself a potion that ResurrectionWait still has to find. Otherwise the game ends in this
    // same call.
    if (ResurrectionPending()) return;
    ClearPotions();
    if (GameMaster* gm = GameMaster::SharedInstance) gm->EndGame();
}

// A held sword or shield falls free: detached from the hand, one unit back, a body of its own.
void Character::DropHeld(ObjectHandle& held) {
    GameObject* item = held.Get();
    if (!item) return;
    item->SetParent(nullptr, true);
    item->transform.Translate(-GetTransform().Forward(), true);
    if (!item->GetComponent<Collider>()) {
        Collider* c = item->AddComponent<Collider>();
        c->size = {0.3f, 0.3f, 1.0f};
        c->Refresh();
    }
    if (!item->GetComponent<Rigidbody>()) item->AddComponent<Rigidbody>()->mass = 3.0f;
    (&held == &MySword ? droppedsword : droppedshield) = item;
    held.Reset();
}

void Character::SetVisible(bool visible) {
    for (MeshRenderer* r : Object().GetComponentsInChildren<MeshRenderer>(true)) r->visible = visible;
    for (SkinnedMeshRenderer* r : Object().GetComponentsInChildren<SkinnedMeshRenderer>(true)) r->visible = visible;
}

// Shared by Reset and Resurrect. It leaves the knight in Hold, so Resurrect must set Run
// afterwards, and it shows the shadow again that FixedUpdate hides while the knight is dead.
void Character::Alive() {
    Mode = CharacterMode::Hold;
    deathType = DeathType::None;
    SetVisible(true);
    if (GameObject* shadow = ShadowBlob.Get())
        if (auto* r = shadow->GetComponent<MeshRenderer>()) r->visible = true;
    if (CharacterCollision* collision = MyCollision.Get()) collision->OnAlive();
}

std::string Character::ImpactDeathLine(SkinTypes skin, RandomGenerator& random) {
    // Most impact deaths in the runner's and the dread knight's outfits have their own voice.
    if (random.Range(0.0f, 1.0f) <= 0.6f) {
        if (skin == SkinTypes::MarathonKnight) return "Marathon_Death" + std::to_string(random.Range(1, 8));
        if (skin == SkinTypes::DreadKnight) return "Dread_Death" + std::to_string(random.Range(1, 10));
    }
    // Other outfits come here even on a draw below 0.6. The zero is a fixed part of the name, not
    // padding: 7 gives Wall_Death_07 and 12 gives Wall_Death_012.
    return "Wall_Death_0" + std::to_string(random.Range(1, 26));
}

void Character::PlayImpactDeathSound() {
    if (playingFallSound) return;
    AudioManager::Play("knight_impact");
    AudioManager::Play(ImpactDeathLine(Loadout::Current().CurrentSkin(), CosmeticRandom()));
}

void Character::ResurrectionWait() {
    if (!ResurrectionPending()) return;
    deadtimer += GetScene().Time().DeltaTime();
    // Resurrect is first tried after 2.5 seconds of being dead. When it finds no spot the timer
    // keeps its value, so the next physics step tries again, and nothing is paid until it
    // succeeds.
    if (deadtimer < 2.5f || !Resurrect()) return;
    deadtimer = 0.0f;
    // Paid for by the madness, else the monkey paw, else the potion: a potion left equipped
    // would bring the knight back from every death.
    Loadout& loadout = Loadout::Current();
    if (DiedDuringMana) {
        // ManaMadUponRez carries the madness over to the end of ResurrectionPause. Clearing
        // DiedDuringMana keeps the next death from being paid for by the same madness.
        ManaMadUponRez = true;
        DiedDuringMana = false;
    } else if (loadout.MonkeyPawOffersResurrection()) {
        loadout.ConsumeMonkeyPawRez();
    } else {
        loadout.UnequipPotion(PotionTypes::NotDying);
    }
    AchievementFeed::Current().AddProgressToAchievement("A-35", 1, false);
    if (AudioManager* audio = AudioManager::Instance) audio->PlayMusic();
}

void Character::ResurrectionPause() {
    // RezTimer is both switch and clock: zero means no pause, and Resurrect starts it at 0.01.
    // While it runs FixedUpdate skips MoveForward, then at 3 seconds the knight leaves at full
    // RunSpeed without accelerating.
    if (RezTimer <= 0.0f) return;
    RezTimer += GetScene().Time().DeltaTime();
    if (RezTimer < 3.0f) return;
    RezTimer = 0.0f;
    CurrentRunSpeed = RunSpeed;
    PlayClip("run");
    if (ManaMadUponRez) {
        StartManaMadness();
        // Set after StartManaMadness, which would overwrite it with the loadout's own duration.
        ManaTimer = 5.0f;
        ManaMadUponRez = false;
    }
}

// Looks for a tile further along the path with a safe lane, then rebuilds the knight's state on
// it. All the searching comes before the first change, so a false return leaves the knight as it
// was and the call can be repeated.
bool Character::Resurrect() {
    const PathTile* current = currentTile.Get();
    const PathTile* next = nextTile.Get();
    const int32_t from = current ? current->Spec.TotalTiles : 0;
    // Nearest to where the knight was heading; with no tile ahead (it died for want of one),
    // nearest to where it was.
    const glm::vec3 reference = next ? next->Position() : current ? current->Position() : GetTransform().Position();
    PathTile* chosen = nullptr;
    bool givesMadness = false;
    // Tiles that give no madness are preferred whatever their distance; the second pass looks at
    // those that do only if the first found none. The starting value of best also limits the
    // search to tiles less than 2000 units from the reference.
    for (int pass = 0; pass < 2 && !chosen; ++pass) {
        float best = 2000.0f;
        for (GameObject* o : GetScene().FindAllWithTag(PathTile::Tag)) {
            PathTile* tile = o->GetComponent<PathTile>();
            const TileVisualization* viz = tile ? tile->Visualization.Get() : nullptr;
            if (!viz || viz->SafeLane == SafeLaneForResurrection::None || tile->Spec.TotalTiles <= from) continue;
            if (viz->GiveMadnessUponResurrection != (pass == 1)) continue;
            const float d = glm::distance(tile->Position(), reference);
            if (d < best) {
                best = d;
                chosen = tile;
                givesMadness = pass == 1;
            }
        }
    }
    if (!chosen) {
        Log::Info("No safe resurrection spot found.");
        return false;
    }
    const TileVisualization* viz = chosen->Visualization.Get();
    Alive();
    if (SkinManager* skins = SkinManager::SharedInstance) skins->EquipAccessories();
    SetEnabled(true);
    // SafePosition counts in steps of 7.6 units around the visualization's position: 0 gives -7.6,
    // 1 gives 0 and 2 gives 7.6 along its forward direction.
    const float along = 7.6f * float(int32_t(viz->SafePosition)) - 7.6f;
    GetTransform().SetPosition(viz->GetTransform().Position() + along * viz->GetTransform().Forward());
    NewLane = viz->SafeLane == SafeLaneForResurrection::Left    ? Lane::Left
              : viz->SafeLane == SafeLaneForResurrection::Right ? Lane::Right
                                                                 : Lane::Middle;
    if (GameObject* stage = CharacterStage.Get()) stage->transform.SetLocalPosition(NewLanePosition());
    CurrentLane = NewLane;
    if (InputManager* input = InputManager::SharedInstance) input->ResetIntent();
    deathType = DeathType::None;
    GetTransform().SetRotation(viz->GetTransform().Rotation());
    if (RagdollAfterEffects* rag = RagDollBase.Get()) rag->DisableCollider();
    if (GameObject* v = CharacterVisualization.Get()) v->transform.SetLocalRotation(glm::quat(1, 0, 0, 0));
    // Cleared before EndFall, which plays the landing sound if it finds Jumping set.
    isChangingLanes = Jumping = false;
    EndFall();
    Sliding = false;
    Mode = CharacterMode::Run;
    CurrentRunSpeed = 0.0f;
    PlayClip("idle_004");
    if (givesMadness) ManaMadUponRez = true;
    // ArriveAtPathTile extends the path once for each tile walked, so the tiles jumped over are
    // made up for here: from tile 12 to tile 15 takes three calls. nextTile is asked for
    // afterwards, on the extended path.
    if (PathNetwork* path = Path())
        for (int32_t i = 0; i < chosen->Spec.TotalTiles - from; ++i) path->ExtendPath();
    currentTile = chosen;
    nextTile = Path() ? Path()->GetForwardPathTile(chosen) : nullptr;
    for (ObjectHandle* dropped : {&droppedsword, &droppedshield}) {
        if (GameObject* item = dropped->Get()) GetScene().Destroy(item);
        dropped->Reset();
    }
    if (SwordBlocks > 0) ShowSword();
    if (ShieldBlocks > 0) ShowShield();
    // A small positive value starts ResurrectionPause; zero would let MoveForward run in the next
    // step.
    RezTimer = 0.01f;
    AudioManager::Play("mana_crystal");
    if (TemplateLibrary* library = GetScene().Templates()) {
        if (GameObject* viz3 = CharacterVisualization.Get(); viz3 && library->Has(RezEffect))
            if (GameObject* fx = library->Instantiate(GetScene(), RezEffect, viz3, nullptr)) GetScene().Destroy(fx, 4.0f);
    }
    if (InputManager* input = InputManager::SharedInstance) input->InitialInputTimer = 0.0f;
    for (GameObject* critter : GetScene().FindAllWithTag("CritterChild")) critter->SetActive(false);
    if (AudioManager* audio = AudioManager::Instance) audio->StopVoice();
    AudioManager::Play("Resurrect_0" + std::to_string(CosmeticRandom().Range(1, 10)));
    return true;
}

}  // namespace brv
