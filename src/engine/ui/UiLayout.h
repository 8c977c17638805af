#pragma once
// Places every widget of the scene's canvases for a screen size: the same numbers with or
// without a window, since nothing here asks the renderer. The result is the shown widgets in
// drawing order (bottom first), each with its placement filled in.
#include "engine/scene/Handle.h"

#include <glm/glm.hpp>
#include <vector>

namespace brv {

class Scene;
class Widget;

// `shown` is refilled; `laidOut` keeps handles to them, so the next layout can mark the ones it
// no longer reaches as hidden even when they were destroyed in between.
void LayoutInterface(const Scene& scene, glm::ivec2 screen, std::vector<Widget*>& shown,
                     std::vector<Handle<Widget>>& laidOut);

}  // namespace brv
