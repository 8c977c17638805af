#pragma once
// The screen cross-fade: the first camera draws into an off-screen image laid over the whole
// screen, whose alpha runs down from 1 to 0, so the second camera's picture shows through.
// One instance serves the game. (Sound is heard where the knight is, not at a camera, so the
// fade leaves the listener alone.)
#include "engine/render/RenderFrame.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/time/Task.h"

#include <glm/glm.hpp>

namespace brv {

class FullScreenImage;

class ScreenWipe : public Component {
public:
    static inline ScreenWipe* use = nullptr;

    RenderImage renderTex;  // the size of the screen while a fade runs
    float alpha = 0.0f;

    void Awake() override;
    void OnDestroy() override;

    // Starts the fade as a task owned by `owner`.
    void Begin(Component* owner, GameObject* cam1, GameObject* cam2, float time);
    Task CrossFadePro(GameObject* cam1, GameObject* cam2, float time);
    bool Fading() const { return fading; }
    // The screen size the image must have; made again when the window's size changes.
    glm::ivec2 ScreenSize() const;
    // Makes the image when there is none, or again when the screen is no longer its size;
    // the first camera then draws into the new one.
    void EnsureImage();

private:
    void Show(bool on);
    ObjectHandle camera1;
    FullScreenImage* overlay = nullptr;
    bool fading = false;
};

}  // namespace brv
