/*
 * Turns a knight's collision into one reaction. While enabled, a destroyable listens to the shared
 * collision event, drops hits on other objects and runs the first response that fits both its own
 * flags and the knight's powers. The smashing responses mark the collision as handled, tell the
 * knight which power was spent, take the object out through DestroyObjects and then pay score.
 * Smashed objects are only deactivated, so their fields can still be read for the payment
 * afterwards.
 */
#include "hazards/AbstractDestroyable.h"

#include "core/Random.h"
#include "dungeon/PathTile.h"
#include "dungeon/TileVisualization.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "knight/Character.h"
#include "knight/CharacterCollision.h"
#include "knight/RunJuice.h"
#include "progression/Loadout.h"
#include "services/AccessCues.h"
#include "services/AudioManager.h"
#include "services/EventDispatcher.h"

#include <nlohmann/json.hpp>

namespace brv {

bool AbstractDestroyable::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("DestructionEffect", DestructionEffect);
    r.String("DebrisEffect", DebrisEffect);
    r.Int("ScoreValue", ScoreValue);
    r.Strings("KnightPhrasesSword", KnightPhrasesSword);
    r.Strings("KnightPhrasesShield", KnightPhrasesShield);
    if (ScoreValue < 0) {
        if (error) *error = "ScoreValue must not be negative";
        return false;
    }
    return r.Ok();
}

void AbstractDestroyable::OnEnable() {
    collided.Enable(EventDispatcher::Collided(), this, [this](GameObject* hit) { Collided(hit); });
    AccessCues::SignIn(Object(), AccessCues::Kind::Hazard);
}

void AbstractDestroyable::OnDisable() {
    collided.Disable();
    AccessCues::SignOut(Object());
}

Character* AbstractDestroyable::Knight() const { return Character::SharedInstance; }

// Sets the flag on the knight's own collision component; without a knight or that component it
// does nothing.
void AbstractDestroyable::Handled() const {
    if (Character* k = Knight())
        if (CharacterCollision* c = k->MyCollision.Get()) c->CollisionHandled = true;
}

PathTile* AbstractDestroyable::OwnTile() const {
    GameObject* root = &Object();
    while (root->Parent()) root = root->Parent();
    return root->GetComponent<PathTile>();
}

bool AbstractDestroyable::IsOwnHit(const GameObject* hit) const {
    if (!hit) return false;
    const GameObject* self = &Object();
    // Its own object, a child, or a child's child: no deeper.
    return hit == self || hit->Parent() == self || (hit->Parent() && hit->Parent()->Parent() == self);
}

void AbstractDestroyable::Collided(GameObject* hitObject) {
    if (!IsOwnHit(hitObject)) return;
    Character* k = Knight();
    if (!k) return;
    // The order is the priority. A rampaging knight with a sword takes the rampage branch, and a
    // knight with sword and shield reaches the shield branch only where the sword gets no
    // response. The responses use Knight() unchecked and rely on the null test above.
    if (RespondsToRampage() && (k->Rampaging || k->ManaMad)) RampageResponse();
    else if (RespondsToSword() && k->HasSword()) SwordResponse();
    else if (RespondsToShield() && k->HasShield()) ShieldResponse();
    else if (RespondsToNoSword() && !k->HasSword() && !k->LightningCharged) NoSwordResponse();
    else if (k->LightningCharged && RespondsToLightning()) LightningResponse();
}

void AbstractDestroyable::AddDestructionScoreFor(Character& knight) const { knight.AddDestructionScore(ScoreValue); }

void AbstractDestroyable::RampageResponse() {
    Character* k = Knight();
    // With both states active only the rampage is told of the hit.
    if (k->Rampaging) k->HitRampage();
    else if (k->ManaMad) k->HitMana();
    Handled();
    DestroyObjects();
    k->AddDestructionScore(ScoreValue);
    k->AddScoreMultiplier(ScoreMultiplier);
}

void AbstractDestroyable::ShieldResponse() {
    Character* k = Knight();
    Handled();
    k->HitShield();
    DestroyObjects();
    k->AddDestructionScore(ScoreValue);
    k->AddScoreMultiplier(ScoreMultiplier);
    DestructionPhrase(KnightPhrasesShield);
}

void AbstractDestroyable::SwordResponse() {
    Character* k = Knight();
    Handled();
    k->HitSword();
    DestroyObjects();
    k->AddDestructionScore(ScoreValue);
    k->AddScoreMultiplier(ScoreMultiplier);
    DestructionPhrase(KnightPhrasesSword);
}

void AbstractDestroyable::LightningResponse() {
    Character* k = Knight();
    Handled();
    k->HitLightning();
    DestroyObjects();
    k->AddDestructionScore(ScoreValue);
    // A charged hit pays a fixed 2 here, whatever ScoreMultiplier says.
    k->AddScoreMultiplier(2);
}

void AbstractDestroyable::DestructionPhrase(const std::vector<std::string>& phrases) {
    Character* k = Knight();
    if (phrases.empty() || (k && k->Rampaging)) return;
    // The index below relies on Range leaving out its upper bound, so this rolls 1 to 99 and about
    // 40 percent of smashes speak.
    if (CosmeticRandom().Range(1, 100) <= 40)
        AudioManager::Play(phrases[size_t(CosmeticRandom().Range(0, int(phrases.size())))]);
}

void AbstractDestroyable::DestroyObjects() {
    // Collected as handles before anything is removed, because an effect may change the hierarchy
    // being walked. Parts tagged for mutual destruction go with this one, but the calling response
    // pays once: three parts worth 50 each still give 50.
    std::vector<Handle<AbstractDestroyable>> going;
    if (PathTile* tile = OwnTile())
        if (TileVisualization* viz = tile->Visualization.Get())
            for (AbstractDestroyable* d : viz->Object().GetComponentsInChildren<AbstractDestroyable>())
                if (d == this || d->Object().Tag() == MutualDestructionTag) going.emplace_back(d);
    // Without a tile or visualization to search, the destroyable still gets its own effects.
    if (going.empty()) going.emplace_back(this);
    for (const Handle<AbstractDestroyable>& h : going) {
        AbstractDestroyable* d = h.Get();
        if (!d) continue;
        d->ProcessDestructionEffects();
        d->Object().SetActive(false);
    }
    RunJuice::Kick(0.12f);
    Loadout::Current().IncrementEquipOMatic();
    // Covers the case where the search found tagged parts but not this object.
    Object().SetActive(false);
}

}  // namespace brv
