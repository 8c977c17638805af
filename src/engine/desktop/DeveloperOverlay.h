#pragma once
// The developer overlay drawn with Dear ImGui: the lines the game hands in plus the frame time.
#include "engine/platform/Platform.h"

#include <SDL2/SDL.h>
#include <string>
#include <vector>

struct ImGuiContext;

namespace brv {

class DeveloperOverlay {
public:
    DeveloperOverlay() = default;
    ~DeveloperOverlay();
    DeveloperOverlay(const DeveloperOverlay&) = delete;
    DeveloperOverlay& operator=(const DeveloperOverlay&) = delete;

    // False (and the overlay stays off) when ImGui cannot reach GL.
    bool Init(SDL_Window* window, void* glContext, std::string* error);
    bool Ready() const { return ready; }

    void ProcessEvent(const SDL_Event& event);
    void SetVisible(bool show) { visible = show; }
    bool Visible() const { return visible; }
    void SetLines(std::vector<DeveloperOverlayLine> newLines) { lines = std::move(newLines); }

    // Draws over the current framebuffer when visible; frameSeconds is the last frame's length.
    void Draw(float frameSeconds);

private:
    ImGuiContext* context = nullptr;
    bool sdlBackend = false, glBackend = false, ready = false, visible = false;
    float smoothedSeconds = 0.0f;
    std::vector<DeveloperOverlayLine> lines;
};

}  // namespace brv
