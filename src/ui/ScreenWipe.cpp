/*
 * Fades from one camera to another by drawing the first into an image that covers the screen and
 * lowering that image's alpha. Begin starts CrossFadePro as a task, which turns both cameras on,
 * steps the alpha once a frame and finally turns the first camera off. The fading flag admits one
 * fade at a time, and Show copies the present image and alpha to the overlay. Awake must have
 * claimed the shared slot before Begin does anything.
 */
#include "ui/ScreenWipe.h"

#include "core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameTime.h"
#include "engine/time/TaskScheduler.h"

namespace brv {
namespace {
CameraComponent* CameraOf(GameObject* o) { return o ? o->GetComponent<CameraComponent>() : nullptr; }
}  // namespace

void ScreenWipe::Awake() {
    // A second instance stops here without an overlay or the shared slot, so its Begin calls are
    // ignored.
    if (use && use != this) {
        Log::Error("Only one instance of ScreenWipe is allowed");
        return;
    }
    use = this;
    overlay = Object().GetComponent<FullScreenImage>();
    if (!overlay) overlay = Object().AddComponent<FullScreenImage>();
    Show(false);
}

void ScreenWipe::OnDestroy() {
    if (use == this) use = nullptr;
}

void ScreenWipe::Show(bool on) {
    if (!overlay) return;
    overlay->visible = on;
    overlay->image = renderTex;
    overlay->tint = glm::vec4(1.0f, 1.0f, 1.0f, alpha);
}

glm::ivec2 ScreenWipe::ScreenSize() const {
    const Platform* platform = const_cast<ScreenWipe*>(this)->GetScene().Services().platform;
    // Without a platform a fixed 1280 by 720 keeps the image size usable.
    return platform ? platform->ScreenSize() : glm::ivec2(1280, 720);
}

void ScreenWipe::EnsureImage() {
    const glm::ivec2 screen = ScreenSize();
    // Called every frame of a fade, but a new image is made only on the first call or after a
    // resize. Camera and overlay must both receive it, or one would go on using the old image.
    if (!renderTex.Valid() || renderTex.size != screen) renderTex = RenderImage::Make(screen);
    if (CameraComponent* cam = CameraOf(camera1.Get())) cam->targetImage = renderTex;
    if (overlay) overlay->image = renderTex;
}

void ScreenWipe::Begin(Component* owner, GameObject* cam1, GameObject* cam2, float time) {
    // A request during a fade is dropped, not queued.
    if (use != this || fading) return;  // one fade at a time
    GetScene().Tasks().Start(owner ? static_cast<Entity*>(owner) : this, CrossFadePro(cam1, cam2, time));
}

Task ScreenWipe::CrossFadePro(GameObject* cam1Object, GameObject* cam2Object, float time) {
    // The task waits across frames, in which a camera may be destroyed, so handles are kept and
    // looked up anew for the clean-up.
    ObjectHandle cam1Handle = cam1Object, cam2Handle = cam2Object;
    fading = true;
    camera1 = cam1Object;
    EnsureImage();
    // Camera set-up: both draw, the second one into the screen under the image.
    if (CameraComponent* cam = CameraOf(cam1Handle.Get())) cam->SetEnabled(true);
    if (CameraComponent* cam = CameraOf(cam2Handle.Get())) cam->SetEnabled(true);
    alpha = 1.0f;
    Show(true);
    // Keeps the division below defined: a time of zero or less ends the fade in the first frame
    // that has any length.
    const float span = time > 0.0f ? time : 1e-6f;
    while (alpha > 0.0f) {
        co_await NextFrame();
        EnsureImage();
        // With a time of 0.5 a frame of 0.1 seconds takes 0.2 off the alpha.
        alpha -= GetScene().Time().DeltaTime() / span;
        Show(alpha > 0.0f);
    }
    // Clean-up: the first camera draws on the screen again (and is off); the image goes.
    if (CameraComponent* cam = CameraOf(cam1Handle.Get())) {
        cam->targetImage = {};
        cam->SetEnabled(false);
    }
    // Emptied before the last Show, which passes the empty image on so that the overlay lets go of
    // it too.
    renderTex = {};
    camera1 = nullptr;
    alpha = 0.0f;
    Show(false);
    fading = false;
}

}  // namespace brv
