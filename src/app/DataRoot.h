#pragma once
// Where the game's authored scene data lies.
#include <string>

namespace brv {

// Next to an installed game (BIN/../share/brevarion, so a copied or moved installation still
// finds it); else, when run from the build tree, the source folder's data/.
std::string SceneDataRoot();

}  // namespace brv
