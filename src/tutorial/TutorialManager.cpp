#include "tutorial/TutorialManager.h"

#include <nlohmann/json.hpp>

namespace brv {

bool TutorialManager::Configure(const nlohmann::json& f, std::string*) {
    TutorialMode = f.value("TutorialMode", TutorialMode);
    TutorialJumpAhead = f.value("TutorialJumpAhead", TutorialJumpAhead);
    return true;
}

}  // namespace brv
