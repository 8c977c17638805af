#pragma once
// When the arrows, the d-pad and the stick move the interface's focus frame rather than the
// knight: in the menus, on the game-over screen, in a paused run, and while a dialog box or the
// options screen is open. Tab moves the frame everywhere.
namespace brv {

class Scene;

bool MenuNavigationWanted();
// Tells the interface, once a frame.
void UpdateMenuNavigation(Scene& scene);
// Whether the focus frame stands on a widget (Return then presses it).
bool MenuNavigationFramed(const Scene& scene);

}  // namespace brv
