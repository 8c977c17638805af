/*
 * Loads the outfit definitions, answers lookups on them, sells outfits and puts them on the
 * knight. Configure fills the lists. After that the price and text getters go through Info, which
 * searches by type, while SourceRenderer uses the type as an index into Skins. A purchase passes
 * through ProgressManager and does not touch the knight. EquipSkin is the path for wearing: it
 * finds the two renderers, moves the mesh across, records the type and then has EquipAccessories
 * act on CurrentSkin. The accessory handles outlive a drop, so a later change of outfit can still
 * remove what fell off.
 */
#include "progression/SkinManager.h"

#include "core/EnumNames.h"
#include "core/Log.h"
#include "core/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/templates/TemplateLibrary.h"
#include "knight/Character.h"
#include "progression/ProgressManager.h"
#include "services/AudioManager.h"

#include <nlohmann/json.hpp>

namespace brv {

bool SkinManager::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Strings("Skins", Skins, "a list of outfit templates");
    r.String("MayorHatPrefab", MayorHatPrefab);
    r.String("MayorMonoclePrefab", MayorMonoclePrefab);
    r.Vec3("HatPosition", HatPosition);
    r.Vec3("HatRotation", HatRotation);
    r.Vec3("MonoclePosition", MonoclePosition);
    r.Vec3("MonocleRotation", MonocleRotation);
    if (!r.Ok()) return false;
    if (const nlohmann::json* list = r.Find("SkinInfo")) {
        if (!list->is_array()) {
            r.Fail("SkinInfo", "a list of outfit definitions");
            return false;
        }
        // Built aside and moved into SkinInfo after the loop, so a bad definition leaves the
        // earlier list in place.
        std::vector<brv::SkinInfo> infos;
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string at = "SkinInfo[" + std::to_string(i) + "]";
            // Tested before anything casts i to an outfit type, as the order check below does.
            if (i >= size_t(SkinTypes::Max)) {
                r.Require(false, "SkinInfo holds one definition per outfit, five at most");
                return false;
            }
            if (!(*list)[i].is_object()) {
                r.Require(false, at + " must be an object");
                return false;
            }
            std::string why;
            // Each definition gets its own reader and error text, so that the failure can be
            // passed on with its position in front, as in "SkinInfo[2]: ...".
            FieldReader s((*list)[i], &why);
            brv::SkinInfo info;
            s.String("IconSprite", info.IconSprite);
            s.Int("SkinCost", info.SkinCost);
            s.Text("SkinName", info.SkinName);
            s.Text("SkinDescription", info.SkinDescription);
            s.Enum("SkinType", info.SkinType);
            s.Require(info.SkinCost >= 0, "SkinCost must not be negative");
            // Max bounds the type range and is never an outfit of its own.
            s.Require(info.SkinType != SkinTypes::Max, "SkinType must be an outfit, not Max");
            if (!s.Ok()) {
                r.Require(false, at + ": " + why);
                return false;
            }
            // Lists indexed by the outfit type hold one entry per type, in type order.
            r.Require(int32_t(info.SkinType) == int32_t(i),
                      at + " must be the " + std::string(EnumName(SkinTypes(int32_t(i)))) +
                          " outfit (the definitions go in type order)");
            // Past this point the definition at index i has type i, which also rules out
            // duplicates and gaps.
            if (!r.Ok()) return false;
            infos.push_back(std::move(info));
        }
        SkinInfo = std::move(infos);
    }
    // Fewer templates than outfits is accepted: SourceRenderer returns null for a type past the
    // end of Skins.
    r.Require(Skins.size() <= size_t(SkinTypes::Max), "Skins holds at most one template per outfit");
    return r.Ok();
}

// Clears the pointer only if it still names this instance, so that destroying an older manager
// does not unhook a newer one whose Awake has already run.
void SkinManager::OnDestroy() {
    if (SharedInstance == this) SharedInstance = nullptr;
}

// Null when no definition has this type. The getters below turn that into 0 or an empty string, so
// callers need no null check.
const brv::SkinInfo* SkinManager::Info(SkinTypes type) const {
    for (const brv::SkinInfo& info : SkinInfo)
        if (info.SkinType == type) return &info;
    return nullptr;
}

// An outfit without a definition reads as 0, the same as a free one.
int SkinManager::SkinPrice(SkinTypes type) const {
    const brv::SkinInfo* info = Info(type);
    return info ? info->SkinCost : 0;
}

std::string SkinManager::SkinName(SkinTypes type) const {
    const brv::SkinInfo* info = Info(type);
    return info ? info->SkinName : std::string();
}

std::string SkinManager::SkinDescription(SkinTypes type) const {
    const brv::SkinInfo* info = Info(type);
    return info ? info->SkinDescription : std::string();
}

std::string SkinManager::SkinIconForType(SkinTypes type) const {
    const brv::SkinInfo* info = Info(type);
    return info ? "Skins/" + info->IconSprite : std::string();
}

// The range check comes first because the later messages and lookups take the type as an outfit.
// Each refusal returns before the unlock, and `why` may be null throughout.
bool SkinManager::PurchaseSkin(SkinTypes type, std::string* why) {
    ProgressManager* pm = ProgressManager::SharedInstance;
    if (!pm || int32_t(type) < 0 || type >= SkinTypes::Max) {
        if (why) *why = "there is no such outfit to buy";
        return false;
    }
    if (pm->IsSkinUnlocked(type)) {
        if (why) *why = std::string(EnumName(type)) + " is owned already";
        return false;
    }
    const int price = SkinPrice(type);
    if (!pm->CanSpendLoot(price)) {
        if (why)
            *why = "not enough loot for " + std::string(EnumName(type)) + ": it costs " + std::to_string(price) +
                   ", there is " + std::to_string(pm->GetCurrentLoot());
        return false;
    }
    pm->UnlockSkin(type);
    pm->SpendLoot(price, true);
    AudioManager::Play("Buystuff_02");
    // Told last, when the outfit is already unlocked and the loot spent.
    if (OnAnalyticsEvent) OnAnalyticsEvent("Skin Purchased", "Skin", SkinName(type));
    return true;
}

// Looked up anew on each call and not kept. Null when there is no knight or it has no visual
// model, which EquipSkin accepts.
SkinnedMeshRenderer* SkinManager::KnightRenderer() const {
    const Character* knight = Character::SharedInstance;
    GameObject* viz = knight ? knight->CharacterVisualization.Get() : nullptr;
    return viz ? viz->GetComponentInChildren<SkinnedMeshRenderer>(true) : nullptr;
}

// Makes the source on first use and finds it through its handle afterwards. A failed attempt
// stores nothing, so the next call tries again and logs again.
SkinnedMeshRenderer* SkinManager::SourceRenderer(SkinTypes type) {
    const size_t index = size_t(type);
    if (int32_t(type) < 0 || index >= Skins.size()) return nullptr;
    // The handles run parallel to Skins, so the vector must reach that size before it is indexed.
    if (sources.size() < Skins.size()) sources.resize(Skins.size());
    GameObject* source = sources[index].Get();
    if (!source) {
        TemplateLibrary* library = GetScene().Templates();
        std::string why;
        source = library ? library->Instantiate(GetScene(), Skins[index], &Object(), &why) : nullptr;
        if (!source) {
            Log::Error("outfit " + std::string(EnumName(type)) + ": cannot make " + Skins[index] +
                       (why.empty() ? std::string() : ": " + why));
            return nullptr;
        }
        source->SetActive(false);  // a source is never drawn
        sources[index] = source;
    }
    // Inactive, it never starts: its bones are found here.
    SkinnedMeshRenderer* renderer = source->GetComponentInChildren<SkinnedMeshRenderer>(true);
    if (renderer) renderer->ResolveBones();
    return renderer;
}

bool SkinManager::EquipSkin(SkinTypes type) {
    if (int32_t(type) < 0 || type >= SkinTypes::Max) {
        Log::Warning("No outfit of type " + std::to_string(int32_t(type)) + " to wear");
        return false;
    }
    SkinnedMeshRenderer* target = KnightRenderer();
    // Asked for even without a knight, so the source may be made before there is a body to put it
    // on.
    SkinnedMeshRenderer* source = SourceRenderer(type);
    if (target && source) target->TakeMeshFrom(*source);
    // Set before EquipAccessories, which reads CurrentSkin to decide what to attach. It is also
    // set when a renderer is missing and no mesh was moved.
    CurrentSkin = type;
    if (ProgressManager* pm = ProgressManager::SharedInstance) pm->SaveCurrentSkin(type);
    EquipAccessories();
    return true;
}

// Without a progress manager the knight wears Brevarion.
void SkinManager::EquipSavedSkin() {
    const ProgressManager* pm = ProgressManager::SharedInstance;
    EquipSkin(pm ? pm->GetCurrentSkin() : SkinTypes::Brevarion);
}

// Null when there is no head bone, no library or no such template. This is quiet, unlike
// SourceRenderer, which logs its failures.
GameObject* SkinManager::Attach(const std::string& prefab, glm::vec3 position, glm::vec3 rotation) {
    const Character* knight = Character::SharedInstance;
    GameObject* head = knight ? knight->HeadTransform.Get() : nullptr;
    TemplateLibrary* library = GetScene().Templates();
    if (!head || !library || !library->Has(prefab)) return nullptr;
    return library->Instantiate(GetScene(), prefab, head, position, QuatFromEuler(rotation), nullptr);
}

// Takes the old accessories off first, so wearing the mayor's outfit twice does not leave two
// hats, and changing to another outfit leaves none.
void SkinManager::EquipAccessories() {
    DestroyAccessories();
    if (CurrentSkin != SkinTypes::MayorKnight) return;
    if (!MyHat) MyHat = Attach(MayorHatPrefab, HatPosition, HatRotation);
    if (!MyMonocle) MyMonocle = Attach(MayorMonoclePrefab, MonoclePosition, MonocleRotation);
}

// Also removes accessories lying loose after DropAccessories, since that keeps the handles.
void SkinManager::DestroyAccessories() {
    for (ObjectHandle* accessory : {&MyHat, &MyMonocle}) {
        if (GameObject* o = accessory->Get()) GetScene().Destroy(o);
        accessory->Reset();
    }
}

// Detaches the accessories and gives them what they need to fall. The parent test makes a second
// call do nothing to those already loose.
void SkinManager::DropAccessories() {
    for (ObjectHandle* accessory : {&MyHat, &MyMonocle}) {
        GameObject* o = accessory->Get();
        if (!o || !o->Parent()) continue;  // not attached (dropped already)
        o->SetParent(nullptr, true);
        // Added only where the template brought none, so a template's own collider keeps its size.
        if (!o->GetComponent<Collider>()) {
            Collider* c = o->AddComponent<Collider>();
            c->size = glm::vec3(0.25f);
            c->Refresh();
        }
        // The mass of 0.3 applies only to a body added here.
        if (!o->GetComponent<Rigidbody>()) o->AddComponent<Rigidbody>()->mass = 0.3f;
    }
}

}  // namespace brv
