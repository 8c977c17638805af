/*
 * Reads the render components' settings from scene data, runs camera shake and particles, and
 * collects a scene into a RenderFrame. The Configure methods fill fields that later steps read;
 * the Update methods advance the state that View and AppendParticles turn into output.
 * GatherRenderFrame empties the frame's lists and walks the object tree, where Walk adds draws,
 * lights, particles and overlays and picks the camera and the settings. World texts are gathered
 * on the way but placed after the walk, because the camera they are projected through is not
 * settled before then.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/MeshMerge.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include "core/Random.h"
#include "core/Rotation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

namespace brv {
namespace {
void ReadShape(FieldReader& r, MeshShape& shape) {
    static const std::pair<const char*, MeshShape> names[] = {
        {"Box", MeshShape::Box},       {"Cylinder", MeshShape::Cylinder}, {"Sphere", MeshShape::Sphere},
        {"Capsule", MeshShape::Capsule}, {"Plane", MeshShape::Plane},     {"Ramp", MeshShape::Ramp},
        {"Wedge", MeshShape::Wedge},     {"BevelBox", MeshShape::BevelBox}};
    std::string name;
    r.String("shape", name);
    // Without a name the shape keeps the value it had.
    if (name.empty()) return;
    for (const auto& [n, s] : names)
        if (name == n) {
            shape = s;
            return;
        }
    r.Require(false, "unknown shape '" + name + "'");
}
}  // namespace

bool MeshRenderer::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    ReadShape(r, shape);
    r.String("material", material.name);
    r.Color("color", material.color);
    r.String("texture", material.texture);
    r.Vec2("textureScale", material.textureScale);
    r.Vec2("textureOffset", material.textureOffset);
    r.Vec3("emissive", material.emissive);
    r.Bool("unlit", material.unlit);
    std::string look;
    r.String("look", look, "scenery, hazard, critter or pickup");
    if (!look.empty()) {
        // An empty look leaves the material's role as it was; an unknown one is reported instead
        // of falling back to scenery.
        if (auto role = LookRoleFromName(look)) material.look = *role;
        else r.Require(false, "unknown look '" + look + "': scenery, hazard, critter or pickup");
    }
    r.Vec3("size", size);
    r.Vec3("offset", offset);
    r.Vec3("meshRotation", rotation);
    r.Bool("castsShadow", castsShadow);
    r.Bool("visible", visible);
    return r.Ok();
}

// Applied to a vertex from right to left: size, mesh rotation, offset, then the object's
// transform. The offset is therefore not scaled by `size`: with size 2 and offset 1 on y, a vertex
// at 0.5 lands at 0.5 * 2 + 1 = 2 in the object's frame.
glm::mat4 MeshRenderer::ModelMatrix() const {
    glm::mat4 m = GetTransform().LocalToWorld();
    m = glm::translate(m, offset);
    if (rotation != glm::vec3(0.0f)) m *= glm::mat4_cast(QuatFromEuler(rotation));
    return glm::scale(m, size);
}

bool LightComponent::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    // A light whose data names no kind is a point light.
    std::string k = "Point";
    r.String("kind", k, "Point or Directional");
    if (k == "Point") kind = Kind::Point;
    else if (k == "Directional") kind = Kind::Directional;
    else r.Require(false, "unknown light kind '" + k + "'");
    r.Color("color", color);
    r.Float("intensity", intensity);
    // Walk passes on the range for point lights and the ambient colour for the directional one;
    // the other value has no effect on the frame.
    r.Float("range", range);
    r.Vec3("ambient", ambient);
    return r.Ok();
}

bool CameraComponent::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Float("fieldOfView", fieldOfView);
    r.Float("near", nearClip);
    r.Float("far", farClip);
    r.Color("clearColor", clearColor);
    // Decides between cameras that draw to the screen: the highest depth wins.
    r.Int("depth", depth);
    return r.Ok();
}

// A new shake replaces the one under way rather than adding to it.
void CameraComponent::Shake(glm::vec3 amount, float seconds) {
    shakeAmount = amount;
    shakeLeft = seconds;
}

void CameraComponent::Update() {
    // Tested before the time is taken off, so the last offset stays for one update after the time
    // runs out and is then cleared. The strength does not fade in between.
    if (shakeLeft <= 0.0f) {
        shakeOffset = glm::vec3(0.0f);
        return;
    }
    shakeLeft -= GetScene().Time().DeltaTime();
    // A xorshift generator with state of its own, so shaking draws nothing from a shared random
    // stream. The state must not be zero, as zero would stay zero. The top bits are scaled to 0 up
    // to 2 and moved down by 1: a shifted value of 2^23 gives 0.
    auto unit = [this] {
        shakeState ^= shakeState << 13;
        shakeState ^= shakeState >> 17;
        shakeState ^= shakeState << 5;
        return float(shakeState >> 8) / float(1u << 23) - 1.0f;  // [-1, 1)
    };
    shakeOffset = shakeAmount * glm::vec3(unit(), unit(), unit());
}

bool ScreenSprite::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    // The position is the sprite's middle; Walk takes off half the size to get the rectangle's
    // corner.
    r.Vec2("position", position);
    r.Vec2("size", size);
    r.Color("color", color);
    r.Float("cornerRadius", cornerRadius);
    r.Bool("visible", visible);
    return r.Ok();
}

CameraView CameraComponent::View() const {
    CameraView v;
    // Shake and field-of-view kick are added to the view alone, so the object's transform and the
    // configured angle stay as they were.
    v.position = GetTransform().Position() + shakeOffset;
    v.rotation = GetTransform().Rotation();
    v.fieldOfView = fieldOfView + fieldOfViewKick;
    v.nearClip = nearClip;
    v.farClip = farClip;
    v.clearColor = clearColor;
    return v;
}

bool RenderSettings::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Bool("fog", fog.enabled);
    r.Color("fogColor", fog.color);
    r.Float("fogStart", fog.start);
    r.Float("fogEnd", fog.end);
    r.Bool("toneMapping", tone.toneMapping);
    r.Float("exposure", tone.exposure);
    // Only these three rims are read from data; scenery keeps its default.
    r.Color("rimHazard", palette.rim[size_t(LookRole::Hazard)]);
    r.Color("rimCritter", palette.rim[size_t(LookRole::Critter)]);
    r.Color("rimPickup", palette.rim[size_t(LookRole::Pickup)]);
    r.Color("tint", fullScreenTint);
    return r.Ok();
}

bool ParticleEmitter::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Float("rate", rate);
    r.Float("lifetime", lifetime);
    r.Float("speed", speed);
    r.Float("spread", spread);
    r.Float("gravity", gravity);
    r.Float("size", startSize);
    r.Color("color", color);
    r.Bool("playOnAwake", playOnAwake);
    r.Bool("looping", looping);
    // Counts only for an emitter that does not loop.
    r.Float("duration", duration);
    return r.Ok();
}

void ParticleEmitter::Awake() {
    if (playOnAwake) Play();
}

void ParticleEmitter::Play() {
    // Clock and count restart together, because Update compares them. Specks still in the air are
    // kept.
    emitting = true;
    emitClock = 0.0f;
    emitted = 0.0f;
}

// Specks already out live on until their time is up.
void ParticleEmitter::Stop() { emitting = false; }

// Looks only: the cosmetic stream, never the run's.
float ParticleEmitter::NextUnit() { return CosmeticRandom().Value(); }

void ParticleEmitter::Update() {
    const float dt = GetScene().Time().DeltaTime();
    // Specks age and move even when emission has stopped. Velocity changes before position, so
    // gravity already acts on this step's movement.
    for (Speck& s : specks) {
        s.age += dt;
        s.velocity.y -= gravity * dt;
        s.position += s.velocity * dt;
    }
    // Runs before new specks are added, so each new one is shown at age 0 at the emitter.
    std::erase_if(specks, [](const Speck& s) { return s.age >= s.life; });
    if (!emitting) return;
    emitClock += dt;
    if (!looping && emitClock > duration) {
        emitting = false;
        return;
    }
    // The total due since Play, not this frame's share, so fractions carry over: at rate 30 and
    // 1/60 s a frame, due is 0.5 and then 1.0, one speck every second frame.
    const float due = emitClock * rate;
    const glm::vec3 origin = GetTransform().Position();
    const glm::quat turn = GetTransform().Rotation();
    // At most 512 specks live at once. The count stands still while the limit holds, so the specks
    // held back follow when there is room.
    while (emitted + 1.0f <= due && specks.size() < 512) {
        emitted += 1.0f;
        const glm::vec3 random(NextUnit() * 2 - 1, NextUnit() * 2 - 1, NextUnit() * 2 - 1);
        // Up, scattered by `spread`. The small lift keeps the sum from being zero: spread 0.5 with
        // a random vector of (0, -1, 0) would cancel the up vector exactly, and a zero vector
        // cannot be normalized.
        const glm::vec3 direction = glm::normalize(glm::vec3(0, 1, 0) + spread * 2.0f * random + glm::vec3(0, 1e-3f, 0));
        // The emitter's rotation turns the direction, but the speck starts at a world position and
        // does not follow the emitter afterwards. Speed varies from 0.6 to 1 of the setting and
        // life from 0.7 to 1, for draws from 0 to 1.
        specks.push_back({origin, turn * direction * speed * (0.6f + 0.4f * NextUnit()), 0.0f,
                          lifetime * (0.7f + 0.3f * NextUnit())});
    }
}

void ParticleEmitter::AppendParticles(std::vector<Particle>& out) const {
    for (const Speck& s : specks) {
        // Falls from 1 at birth towards 0: halfway through its life a speck has 0.75 of its
        // starting size and half its alpha.
        const float fade = 1.0f - s.age / s.life;
        out.push_back({s.position, startSize * (0.5f + 0.5f * fade), glm::vec4(glm::vec3(color), color.a * fade)});
    }
}

bool WorldText::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("text", text);
    r.Float("size", size);
    r.Color("color", color);
    r.Float("maxDistance", maxDistance);
    return r.Ok();
}

RenderImage RenderImage::Make(glm::ivec2 size) {
    static uint32_t lastId = 0;
    // Ids count up from 1, so images made one after another differ even at the same size.
    return {++lastId, size};
}

namespace {
void Walk(const GameObject& o, RenderFrame& frame, const CameraComponent*& camera, bool& haveSun,
          const RenderSettings*& settings, std::vector<const WorldText*>& texts) {
    // An inactive or destroyed object hides everything beneath it as well.
    if (!o.ActiveInHierarchy() || o.IsDestroyed()) return;
    for (const auto& c : o.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        Component* raw = c.get();
        if (auto* mesh = dynamic_cast<MeshRenderer*>(raw)) {
            // Merged renderers are left out here, since their batch draws them.
            if (mesh->visible && !mesh->merged) frame.items.push_back({mesh->shape, mesh->ModelMatrix(), mesh->material, mesh->castsShadow, nullptr});
        } else if (auto* batches = dynamic_cast<MergedMeshes*>(raw)) {
            // An object's components come before its children, so when this undoes a batch, the
            // renderers on objects below are drawn alone in the same walk.
            batches->AppendMergedDrawItems(o, frame.items);
        } else if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(raw)) {
            skinned->AppendDrawItems(frame.items);
        } else if (auto* light = dynamic_cast<LightComponent*>(raw)) {
            if (light->kind == LightComponent::Kind::Point) {
                frame.pointLights.push_back(
                    {light->GetTransform().Position(), light->color, light->intensity, light->range});
            } else if (!haveSun) {
                // The first directional light met becomes the sun; later ones are ignored.
                haveSun = true;
                frame.sun.direction = light->GetTransform().Forward();
                frame.sun.color = light->color;
                frame.sun.intensity = light->intensity;
                frame.sun.ambient = light->ambient;
            }
        } else if (auto* cam = dynamic_cast<CameraComponent*>(raw)) {
            // A camera with a target image becomes an offscreen view and does not compete for the
            // screen. Among the others equal depth keeps the one met first.
            if (cam->targetImage.Valid()) frame.offscreenViews.push_back({cam->View(), cam->targetImage});
            else if (!camera || cam->depth > camera->depth) camera = cam;
        } else if (auto* image = dynamic_cast<FullScreenImage*>(raw)) {
            if (image->visible && image->image.Valid()) frame.imageOverlays.push_back({image->image, image->tint});
        } else if (auto* particles = dynamic_cast<ParticleEmitter*>(raw)) {
            particles->AppendParticles(frame.particles);
        } else if (auto* look = dynamic_cast<RenderSettings*>(raw)) {
            // The first settings component met counts for the whole frame.
            if (!settings) settings = look;
        } else if (auto* label = dynamic_cast<WorldText*>(raw)) {
            if (!label->text.empty()) texts.push_back(label);
        } else if (auto* sprite = dynamic_cast<ScreenSprite*>(raw)) {
            if (sprite->visible)
                frame.overlayRects.push_back({sprite->position - sprite->size * 0.5f, sprite->size, sprite->color,
                                              sprite->cornerRadius});
        }
    }
    for (const GameObject* child : o.Children()) Walk(*child, frame, camera, haveSun, settings, texts);
}

// Where a world point shows on screen (pixels from the bottom left) and how far ahead it is;
// the view is left-handed, the camera looking along its own +z.
bool ProjectToScreen(const CameraView& view, glm::ivec2 screen, glm::vec3 world, glm::vec2& pixel, float& depth) {
    // Into the camera's frame: undo its position, then its rotation.
    const glm::vec3 local = glm::inverse(view.rotation) * (world - view.position);
    // Points behind the camera are dropped too, which keeps the divisions by local.z below from a
    // zero or negative depth.
    if (local.z <= view.nearClip) return false;
    const float tanHalf = std::tan(glm::radians(view.fieldOfView) * 0.5f);
    const float aspect = screen.y > 0 ? float(screen.x) / float(screen.y) : 1.0f;
    // From -1 to 1 across the screen. With a 90-degree view on 200 by 100 pixels, tanHalf is 1 and
    // aspect 2: a point at (2, 0, 4) gives x = 2 / 8 = 0.25, which is pixel 125, and y = 0, which
    // is pixel 50.
    const glm::vec2 ndc(local.x / (local.z * tanHalf * aspect), local.y / (local.z * tanHalf));
    // The margin beyond 1 keeps labels whose middle is just off screen but whose edge may still
    // show.
    if (std::abs(ndc.x) > 1.2f || std::abs(ndc.y) > 1.2f) return false;
    pixel = {(ndc.x * 0.5f + 0.5f) * float(screen.x), (ndc.y * 0.5f + 0.5f) * float(screen.y)};
    depth = local.z;
    return true;
}
}  // namespace

void GatherRenderFrame(const Scene& scene, RenderFrame& frame, glm::ivec2 screenSize) {
    // Each list is emptied first, because Walk only appends and a reused frame would pile up the
    // last one's content.
    frame.items.clear();
    frame.pointLights.clear();
    frame.particles.clear();
    frame.overlayTexts.clear();
    frame.overlayRects.clear();
    frame.offscreenViews.clear();
    frame.imageOverlays.clear();
    const CameraComponent* camera = nullptr;
    const RenderSettings* settings = nullptr;
    bool haveSun = false;
    std::vector<const WorldText*> texts;
    for (const GameObject* root : scene.Roots()) Walk(*root, frame, camera, haveSun, settings, texts);
    // Without a camera the frame keeps the view it came with, and the texts are projected through
    // that one.
    if (camera) frame.camera = camera->View();
    const float tanHalf = std::tan(glm::radians(frame.camera.fieldOfView) * 0.5f);
    for (const WorldText* label : texts) {
        glm::vec2 pixel;
        float depth;
        if (!ProjectToScreen(frame.camera, screenSize, label->GetTransform().Position(), pixel, depth)) continue;
        // Measured straight ahead, not along the line to the label, so a label to the side shows
        // from a little farther off.
        if (depth > label->maxDistance) continue;
        // World height to pixels: size 1 at depth 10 with a 90-degree view on a screen 1000 high
        // gives 1 / 10 * 0.5 * 1000 = 50.
        const float pixels = label->size / (depth * tanHalf) * 0.5f * float(screenSize.y);
        if (pixels < 4.0f) continue;
        // An estimate of 0.55 of the height per byte of text: 10 letters at 50 pixels count as 275
        // wide.
        const float width = pixels * 0.55f * float(label->text.size());
        // Moved left by half the width and down by about a third of the height, so the label sits
        // centred on its point.
        frame.overlayTexts.push_back({pixel - glm::vec2(width * 0.5f, pixels * 0.35f), pixels, label->color, label->text});
    }
    // Without settings in the scene, fog, tone, palette and tint stay as the frame had them.
    if (settings) {
        frame.fog = settings->fog;
        frame.tone = settings->tone;
        frame.palette = settings->palette;
        frame.fullScreenTint = settings->fullScreenTint;
    }
}

}  // namespace brv
