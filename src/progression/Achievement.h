#pragma once
// One feat the player can earn: its texts, its target count and where it sits in the ladder of
// suggested objectives. Authored as an entry of the achievement manager's list.
#include <string>

namespace brv {

class FieldReader;

struct Achievement {
    std::string Identifier;  // "A-1" … "A-42"
    std::string IOSIdentifier;
    std::string Name;
    std::string Description;
    std::string PostUnlockDescription;
    std::string FacebookPoints;
    std::string SpriteName;
    int NumberToComplete = 1;
    bool SingleRun = false;
    // Must be complete before this one is suggested; none when null.
    const Achievement* GoalPrerequisite = nullptr;
    std::string GoalPrerequisiteID;  // as authored; resolved by the manager
    int ChallengeTier = 0;  // objective reward tier, 1 to 5
    bool ShowProgressInPanel = false;

    static inline std::string WebServiceBase = "https://feats.brevarion.example/";

    std::string FacebookFileName() const { return Identifier + ".html"; }
    std::string FacebookFileURL(bool mobile) const {
        return WebServiceBase + "achievements/" + (mobile ? "mobile/" : "facebook/") + FacebookFileName();
    }

    // The fields of one authored entry; the prerequisite stays an identifier until resolved.
    void Read(FieldReader& r);
};

}  // namespace brv
