#pragma once
// The menu's camera: it flies from the run's starting view to the menu view (the game is then
// in the menu) and back (the game waits in staging). During the flight back no input reaches
// the knight or the screens.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/time/Task.h"

#include <glm/glm.hpp>
#include <string>

namespace brv {

class MenuGUICamera : public Component {
public:
    static inline MenuGUICamera* SharedInstance = nullptr;

    struct Pose {
        glm::vec3 position{0.0f};
        glm::vec3 rotation{0.0f};  // Euler degrees
    };
    ObjectHandle MainGameCamera;
    std::string ZoomInEvent = "ZoomIn", ZoomOutEvent = "ZoomOut";  // tween events on this object
    bool ShowingMenu = false;
    Pose ZoomedOutTransform, ZoomedInTransform;
    bool IsZoomedIn = false;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ZoomIn();
    // Waits for the end of the frame, then zooms in; the time is the fade the caller asked for.
    Task ZoomInCrossFade(float time);
    void ZoomOut();
    void OnRunAgainClicked();
    void ZoomedIn();
    void ZoomedOut();
    void Reset();
    void CrossFadeOut();
    // Whether either flight is under way.
    bool Flying() const { return flying; }

private:
    void SetCameras(bool runCamera, bool menuCamera);
    void Place(const Pose& pose);
    void Play(const std::string& event, void (MenuGUICamera::*done)());
    std::string mainCameraName = "GameCamera";
    bool flying = false;
};

}  // namespace brv
