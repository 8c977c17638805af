#include "engine/render/RenderComponents.h"

#include "core/Rotation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/time/GameTime.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

namespace brv {
namespace {
bool ReadShape(const nlohmann::json& fields, MeshShape& shape, std::string* error) {
    if (!fields.contains("shape")) return true;
    static const std::pair<const char*, MeshShape> names[] = {
        {"Box", MeshShape::Box},       {"Cylinder", MeshShape::Cylinder}, {"Sphere", MeshShape::Sphere},
        {"Capsule", MeshShape::Capsule}, {"Plane", MeshShape::Plane},     {"Ramp", MeshShape::Ramp},
        {"Wedge", MeshShape::Wedge}};
    const std::string name = fields["shape"].is_string() ? fields["shape"].get<std::string>() : "";
    for (const auto& [n, s] : names)
        if (name == n) {
            shape = s;
            return true;
        }
    if (error) *error = "unknown shape '" + name + "'";
    return false;
}
}  // namespace

bool MeshRenderer::Configure(const nlohmann::json& f, std::string* error) {
    if (!ReadShape(f, shape, error)) return false;
    material.color = JsonColor(f, "color", material.color);
    material.texture = f.value("texture", material.texture);
    if (f.contains("textureScale")) {
        const glm::vec3 s = JsonVec3(f, "textureScale", glm::vec3(material.textureScale, 1.0f));
        material.textureScale = {s.x, s.y};
    }
    if (f.contains("textureOffset")) {
        const glm::vec3 o = JsonVec3(f, "textureOffset", glm::vec3(material.textureOffset, 0.0f));
        material.textureOffset = {o.x, o.y};
    }
    material.emissive = JsonVec3(f, "emissive", material.emissive);
    material.unlit = f.value("unlit", material.unlit);
    size = JsonVec3(f, "size", size);
    offset = JsonVec3(f, "offset", offset);
    rotation = JsonVec3(f, "meshRotation", rotation);
    castsShadow = f.value("castsShadow", castsShadow);
    visible = f.value("visible", visible);
    return true;
}

glm::mat4 MeshRenderer::ModelMatrix() const {
    glm::mat4 m = GetTransform().LocalToWorld();
    m = glm::translate(m, offset);
    if (rotation != glm::vec3(0.0f)) m *= glm::mat4_cast(QuatFromEuler(rotation));
    return glm::scale(m, size);
}

bool LightComponent::Configure(const nlohmann::json& f, std::string* error) {
    const std::string k = f.value("kind", std::string("Point"));
    if (k == "Point") kind = Kind::Point;
    else if (k == "Directional") kind = Kind::Directional;
    else {
        if (error) *error = "unknown light kind '" + k + "'";
        return false;
    }
    const glm::vec4 c = JsonColor(f, "color", glm::vec4(color, 1.0f));
    color = glm::vec3(c);
    intensity = f.value("intensity", intensity);
    range = f.value("range", range);
    ambient = JsonVec3(f, "ambient", ambient);
    return true;
}

bool CameraComponent::Configure(const nlohmann::json& f, std::string*) {
    fieldOfView = f.value("fieldOfView", fieldOfView);
    nearClip = f.value("near", nearClip);
    farClip = f.value("far", farClip);
    clearColor = JsonColor(f, "clearColor", clearColor);
    depth = f.value("depth", depth);
    return true;
}

CameraView CameraComponent::View() const {
    CameraView v;
    v.position = GetTransform().Position();
    v.rotation = GetTransform().Rotation();
    v.fieldOfView = fieldOfView;
    v.nearClip = nearClip;
    v.farClip = farClip;
    v.clearColor = clearColor;
    return v;
}

bool RenderSettings::Configure(const nlohmann::json& f, std::string*) {
    fog.enabled = f.value("fog", fog.enabled);
    const glm::vec4 c = JsonColor(f, "fogColor", glm::vec4(fog.color, 1.0f));
    fog.color = glm::vec3(c);
    fog.start = f.value("fogStart", fog.start);
    fog.end = f.value("fogEnd", fog.end);
    fullScreenTint = JsonColor(f, "tint", fullScreenTint);
    return true;
}

bool ParticleEmitter::Configure(const nlohmann::json& f, std::string*) {
    rate = f.value("rate", rate);
    lifetime = f.value("lifetime", lifetime);
    speed = f.value("speed", speed);
    spread = f.value("spread", spread);
    gravity = f.value("gravity", gravity);
    startSize = f.value("size", startSize);
    color = JsonColor(f, "color", color);
    playOnAwake = f.value("playOnAwake", playOnAwake);
    looping = f.value("looping", looping);
    duration = f.value("duration", duration);
    return true;
}

void ParticleEmitter::Awake() {
    randomState ^= SlotIndex() * 2654435761u;
    if (playOnAwake) Play();
}

void ParticleEmitter::Play() {
    emitting = true;
    emitClock = 0.0f;
    emitted = 0.0f;
}

void ParticleEmitter::Stop() { emitting = false; }

float ParticleEmitter::NextUnit() {
    randomState ^= randomState << 13;
    randomState ^= randomState >> 17;
    randomState ^= randomState << 5;
    return float(randomState >> 8) / float(1u << 24);
}

void ParticleEmitter::Update() {
    const float dt = GetScene().Time().DeltaTime();
    for (Speck& s : specks) {
        s.age += dt;
        s.velocity.y -= gravity * dt;
        s.position += s.velocity * dt;
    }
    std::erase_if(specks, [](const Speck& s) { return s.age >= s.life; });
    if (!emitting) return;
    emitClock += dt;
    if (!looping && emitClock > duration) {
        emitting = false;
        return;
    }
    const float due = emitClock * rate;
    const glm::vec3 origin = GetTransform().Position();
    const glm::quat turn = GetTransform().Rotation();
    while (emitted + 1.0f <= due && specks.size() < 512) {
        emitted += 1.0f;
        const glm::vec3 random(NextUnit() * 2 - 1, NextUnit() * 2 - 1, NextUnit() * 2 - 1);
        const glm::vec3 direction = glm::normalize(glm::vec3(0, 1, 0) + spread * 2.0f * random + glm::vec3(0, 1e-3f, 0));
        specks.push_back({origin, turn * direction * speed * (0.6f + 0.4f * NextUnit()), 0.0f,
                          lifetime * (0.7f + 0.3f * NextUnit())});
    }
}

void ParticleEmitter::AppendParticles(std::vector<Particle>& out) const {
    for (const Speck& s : specks) {
        const float fade = 1.0f - s.age / s.life;
        out.push_back({s.position, startSize * (0.5f + 0.5f * fade), glm::vec4(glm::vec3(color), color.a * fade)});
    }
}

namespace {
void Walk(const GameObject& o, RenderFrame& frame, const CameraComponent*& camera, bool& haveSun,
          const RenderSettings*& settings) {
    if (!o.ActiveInHierarchy() || o.IsDestroyed()) return;
    for (const auto& c : o.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        Component* raw = c.get();
        if (auto* mesh = dynamic_cast<MeshRenderer*>(raw)) {
            if (mesh->visible) frame.items.push_back({mesh->shape, mesh->ModelMatrix(), mesh->material, mesh->castsShadow});
        } else if (auto* light = dynamic_cast<LightComponent*>(raw)) {
            if (light->kind == LightComponent::Kind::Point) {
                frame.pointLights.push_back(
                    {light->GetTransform().Position(), light->color, light->intensity, light->range});
            } else if (!haveSun) {
                haveSun = true;
                frame.sun.direction = light->GetTransform().Forward();
                frame.sun.color = light->color;
                frame.sun.intensity = light->intensity;
                frame.sun.ambient = light->ambient;
            }
        } else if (auto* cam = dynamic_cast<CameraComponent*>(raw)) {
            if (!camera || cam->depth > camera->depth) camera = cam;
        } else if (auto* particles = dynamic_cast<ParticleEmitter*>(raw)) {
            particles->AppendParticles(frame.particles);
        } else if (auto* look = dynamic_cast<RenderSettings*>(raw)) {
            if (!settings) settings = look;
        }
    }
    for (const GameObject* child : o.Children()) Walk(*child, frame, camera, haveSun, settings);
}
}  // namespace

void GatherRenderFrame(const Scene& scene, RenderFrame& frame) {
    frame.items.clear();
    frame.pointLights.clear();
    frame.particles.clear();
    const CameraComponent* camera = nullptr;
    const RenderSettings* settings = nullptr;
    bool haveSun = false;
    for (const GameObject* root : scene.Roots()) Walk(*root, frame, camera, haveSun, settings);
    if (camera) frame.camera = camera->View();
    if (settings) {
        frame.fog = settings->fog;
        frame.fullScreenTint = settings->fullScreenTint;
    }
}

}  // namespace brv
