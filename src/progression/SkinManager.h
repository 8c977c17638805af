#pragma once
// The outfits: their definitions, buying them with loot, and wearing them. Wearing one swaps the
// knight's body mesh and material on its own skeleton and puts on the outfit's accessories (the
// mayor's hat and monocle ride on the head bone and fall off when the knight dies).
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "progression/ProgressEnums.h"

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace brv {

class SkinnedMeshRenderer;

struct SkinInfo {
    std::string IconSprite;
    int32_t SkinCost = 0;
    std::string SkinName;
    std::string SkinDescription;
    SkinTypes SkinType = SkinTypes::Brevarion;
};

class SkinManager : public Component {
public:
    static inline SkinManager* SharedInstance = nullptr;

    SkinTypes CurrentSkin = SkinTypes::Brevarion;
    // Templates, one per outfit in type order: each holds a skeleton and the outfit's source
    // skinned mesh and material.
    std::vector<std::string> Skins;
    std::vector<brv::SkinInfo> SkinInfo;
    std::string MayorHatPrefab, MayorMonoclePrefab;
    ObjectHandle MyHat, MyMonocle;
    // Where the accessories sit on the head bone.
    glm::vec3 HatPosition{-0.65f, 0.0f, 0.0f}, HatRotation{-90.0f, 0.0f, 90.0f};
    glm::vec3 MonoclePosition{-0.25f, 0.303f, 0.121f}, MonocleRotation{70.14f, 94.46f, 94.74f};

    // An analytics event with its parameter; may stay empty.
    std::function<void(std::string_view event, std::string_view key, std::string_view value)> OnAnalyticsEvent;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override { SharedInstance = this; }
    void OnDestroy() override;

    int SkinPrice(SkinTypes type) const;
    std::string SkinName(SkinTypes type) const;
    std::string SkinDescription(SkinTypes type) const;
    std::string SkinIconForType(SkinTypes type) const;

    // Buys with loot; false, and nothing changed, when owned already or the loot is short
    // (`why` says which). Does not wear it.
    bool PurchaseSkin(SkinTypes type, std::string* why = nullptr);
    // Wears it: the mesh swap, the record's worn outfit (saved only when it changed), the
    // accessories. False for a type with no outfit.
    bool EquipSkin(SkinTypes type);
    void EquipSavedSkin();
    void EquipAccessories();
    void DestroyAccessories();
    void DropAccessories();

    // The knight's body renderer (the first below its visual model), and an outfit's source.
    SkinnedMeshRenderer* KnightRenderer() const;
    SkinnedMeshRenderer* SourceRenderer(SkinTypes type);

private:
    const brv::SkinInfo* Info(SkinTypes type) const;
    GameObject* Attach(const std::string& prefab, glm::vec3 position, glm::vec3 rotation);
    std::vector<ObjectHandle> sources;  // made from Skins when first needed, hidden
};

}  // namespace brv
