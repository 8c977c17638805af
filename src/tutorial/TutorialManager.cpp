/*
 * Reads the two tutorial switches from the component's fields and returns false when the reader
 * reports a failure.
 */
#include "tutorial/TutorialManager.h"

#include "engine/templates/FieldReader.h"

#include <nlohmann/json.hpp>

namespace brv {

bool TutorialManager::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Bool("TutorialMode", TutorialMode);
    r.Bool("TutorialJumpAhead", TutorialJumpAhead);
    return r.Ok();
}

}  // namespace brv
