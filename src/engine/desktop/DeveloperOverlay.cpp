/*
 * Runs a private Dear ImGui context over SDL2 and OpenGL and draws a small corner window with the
 * frame time and the caller's text lines. Until Init succeeds, ready stays false, so events are
 * dropped and nothing is drawn. The context is made current again before use, because ImGui works
 * on one global current context.
 */
#include "engine/desktop/DeveloperOverlay.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace brv {

DeveloperOverlay::~DeveloperOverlay() {
    if (!context) return;
    ImGui::SetCurrentContext(context);
    // Backends go down before the context that holds their state, and the flags skip one that Init
    // did not get started.
    if (glBackend) ImGui_ImplOpenGL3_Shutdown();
    if (sdlBackend) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context);
}

bool DeveloperOverlay::Init(SDL_Window* window, void* glContext, std::string* error) {
    IMGUI_CHECKVERSION();
    context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing to remember between runs
    io.LogFilename = nullptr;
#ifdef BRV_FONT_PATH
    if (!io.Fonts->AddFontFromFileTTF(BRV_FONT_PATH, 15.0f)) io.Fonts->AddFontDefault();
#endif
    ImGui::StyleColorsDark();
    sdlBackend = ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    glBackend = sdlBackend && ImGui_ImplOpenGL3_Init("#version 330 core");
    ready = sdlBackend && glBackend;
    if (!ready && error) *error = "Dear ImGui could not start its SDL or OpenGL backend";
    return ready;
}

void DeveloperOverlay::ProcessEvent(const SDL_Event& event) {
    if (!ready) return;
    ImGui::SetCurrentContext(context);
    ImGui_ImplSDL2_ProcessEvent(&event);
}

void DeveloperOverlay::Draw(float frameSeconds) {
    // The average is updated even while hidden, so it is current when the overlay opens: 0.016 s
    // followed by a 0.026 s frame gives 0.0144 + 0.0026 = 0.017 s.
    if (frameSeconds > 0.0f)
        smoothedSeconds = smoothedSeconds > 0.0f ? smoothedSeconds * 0.9f + frameSeconds * 0.1f : frameSeconds;
    if (!ready || !visible) return;
    ImGui::SetCurrentContext(context);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.6f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove;
    if (ImGui::Begin("Developer", nullptr, flags)) {
        float ms = smoothedSeconds * 1000.0f;
        ImGui::Text("frame %.2f ms (%.0f fps)", ms, ms > 0.0f ? 1000.0f / ms : 0.0f);
        if (!lines.empty()) ImGui::Separator();
        for (const DeveloperOverlayLine& line : lines) ImGui::TextUnformatted(line.text.c_str());
    }
    // ImGui wants End after Begin even when Begin returned false.
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace brv
