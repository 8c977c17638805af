/*
 * Drives a desktop platform on SDL's offscreen video driver and judges its drawing by pixels read
 * back from saved PNG files. A typical test fills a RenderFrame, passes it to Shoot, which
 * renders, saves and reloads it, and then probes single pixels or counts them by colour. The
 * fixture's tests share one platform, so those that change its quality or its overlay put it back
 * afterwards. Others push SDL events and check how they are translated, or read draw counts and
 * contrast measures. The standalone tests build platforms of their own to check the silent
 * fallback and the failure report.
 */
#include "engine/desktop/DesktopPlatform.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiPanel.h"
#include "engine/ui/UiScrollPanel.h"
#include "engine/ui/UiSystem.h"

#include "core/Log.h"

#include <SDL2/SDL.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace brv {
namespace {

// Remembers that it was the one handed out.
class RecordingAudio final : public AudioDevice {
public:
    // The name is the mark by which a test recognises that the platform took this device and not
    // one of its own.
    std::string Name() const override { return "recording test audio"; }
    bool IsSilent() const override { return true; }
    BufferId Upload(const SoundBuffer&) override { return 1; }
    VoiceId CreateVoice(bool) override { return 1; }
    void DestroyVoice(VoiceId) override {}
    void Play(VoiceId, BufferId, bool) override {}
    void Pause(VoiceId) override {}
    void Resume(VoiceId) override {}
    void Stop(VoiceId) override {}
    bool IsPlaying(VoiceId) const override { return false; }
    void SetVolume(VoiceId, float) override {}
    void SetPitch(VoiceId, float) override {}
    void SetPosition(VoiceId, glm::vec3) override {}
    void PlayOneShot(BufferId, float, float) override {}
    void PlayOneShotAt(BufferId, glm::vec3, float, float) override {}
    void SetListener(glm::vec3, glm::vec3, glm::vec3) override {}
    void Update(float) override {}
};

// The pixel coordinates used throughout the tests assume this 320 by 240 size, so changing it
// moves every probe.
DesktopOptions SmallWindow() {
    DesktopOptions options;
    options.width = 320;
    options.height = 240;
    options.vsync = false;
    options.title = "Brevarion test";
    // A factory, so the platform asks for the device itself and receives ownership of it.
    options.makeAudio = [] { return std::make_unique<RecordingAudio>(); };
    return options;
}

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // rows from the top, as in the file
    // There is no bounds check, so the image must have loaded and the point must lie inside it. In
    // a 320-wide image, (160, 120) starts at byte (120 * 320 + 160) * 3 = 115680.
    glm::ivec3 At(int x, int y) const {
        const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

// Compares channels with each other instead of with a fixed colour, so shading doesn't matter:
// (100, 40, 40) is red, while white and grey are not, however bright.
bool IsRed(glm::ivec3 c) { return c.r > 80 && c.r > 2 * c.g && c.r > 2 * c.b; }
bool IsGreen(glm::ivec3 c) { return c.g > 80 && c.g > 2 * c.r && c.g > 2 * c.b; }

DrawItem Item(MeshShape shape, glm::vec3 position, glm::vec4 color, float scale = 1.0f) {
    DrawItem item;
    item.shape = shape;
    // The scale applies first and the translation second, so scaling an item doesn't move it.
    // Tests that multiply more transforms onto the right of the model have them applied before
    // both.
    item.model = glm::scale(glm::translate(glm::mat4(1.0f), position), glm::vec3(scale));
    item.material.color = color;
    return item;
}

RenderFrame LookingNorthFromOrigin() {
    RenderFrame frame;
    frame.camera.position = {0, 0, 0};
    // glm's constructor takes w first, so this is the identity rotation, with which the camera
    // looks along +z.
    frame.camera.rotation = glm::quat(1, 0, 0, 0);
    frame.camera.clearColor = {0, 0, 0, 1};
    return frame;
}

class DesktopPlatformTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Has to be set before the platform is made, because SDL picks its video driver when video
        // starts. The 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Ownership passes to the static pointer, and TearDownTestSuite deletes it. If creation
        // fails the pointer is null and the reason is kept for SetUp's skip message.
        platform = MakeDesktopPlatform(SmallWindow(), &reason).release();
    }
    static void TearDownTestSuite() {
        delete platform;
        platform = nullptr;
    }
    void SetUp() override {
        if (!platform) GTEST_SKIP() << "no desktop platform here: " << reason;
        // The process id and the test's name keep runs that happen at the same time from
        // overwriting each other's screenshots.
        directory = std::filesystem::temp_directory_path() /
                    ("brv_desktop_" + std::to_string(getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(directory);
    }
    void TearDown() override {
        // The path is still empty when SetUp skipped, and then there is nothing to remove.
        if (!directory.empty()) std::filesystem::remove_all(directory);
    }

    // Doesn't call Present, so what is saved is the frame as rendered, before it is shown.
    Image Shoot(const RenderFrame& frame) {
        platform->Render(frame);
        return Saved();
    }
    Image Saved() {
        std::string path = (directory / "shot.png").string();
        // EXPECT is used here because ASSERT returns without a value and won't compile in a
        // function that returns an Image.
        EXPECT_TRUE(platform->SaveScreenshot(path));
        Image image;
        int channels = 0;
        // Asking for 3 channels makes stb convert whatever the file holds, so the rows are always
        // three bytes per pixel, as At expects. The channel count it reports is the file's own and
        // isn't used.
        uint8_t* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 3);
        EXPECT_NE(data, nullptr) << path;
        if (data) {
            image.rgb.assign(data, data + size_t(image.width) * image.height * 3);
            stbi_image_free(data);
        }
        return image;
    }

    static Platform* platform;
    static std::string reason;
    std::filesystem::path directory;
};

Platform* DesktopPlatformTest::platform = nullptr;
std::string DesktopPlatformTest::reason;

TEST_F(DesktopPlatformTest, DescribesItselfAndUsesTheGivenAudio) {
    EXPECT_TRUE(platform->HasWindow());
    EXPECT_EQ(platform->ScreenSize(), glm::ivec2(320, 240));
    EXPECT_EQ(platform->DeviceType(), "Desktop");
    EXPECT_FALSE(platform->DeviceName().empty());
    EXPECT_FALSE(platform->DeviceModel().empty());
    EXPECT_EQ(platform->Audio().Name(), "recording test audio");
}

// Guards the handedness: East (+x) must come out on the right of a camera looking North.
TEST_F(DesktopPlatformTest, BoxToTheEastAppearsOnTheRight) {
    RenderFrame frame = LookingNorthFromOrigin();
    frame.items.push_back(Item(MeshShape::Box, {0, 0, 5}, {1, 0, 0, 1}));
    frame.items.push_back(Item(MeshShape::Box, {2.5f, 0, 5}, {0, 1, 0, 1}));
    Image image = Shoot(frame);
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 240);
    EXPECT_TRUE(IsRed(image.At(160, 120)));
    // Counts green over the whole picture. In a mirrored image the green box would land on the
    // left, and both checks below would fail.
    int greenLeft = 0, greenRight = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (IsGreen(image.At(x, y))) ++(x < image.width / 2 ? greenLeft : greenRight);
        }
    }
    EXPECT_EQ(greenLeft, 0);
    EXPECT_GT(greenRight, 400);
}

// A one-sided plane shows its face from above and nothing from below: winding and culling agree.
TEST_F(DesktopPlatformTest, PlanesAreSeenFromTheSideTheyFace) {
    struct Case {
        const char* what;
        float cameraY, pitch;
        bool visible;
    };
    const Case cases[] = {{"from above, looking down", 5.0f, 90.0f, true},
                          {"from below, looking up", -5.0f, -90.0f, false}};
    for (const Case& c : cases) {
        RenderFrame frame = LookingNorthFromOrigin();
        frame.camera.position = {0, c.cameraY, 0};
        // A turn of +90 degrees about +x takes the forward direction from +z to -y, straight down;
        // -90 takes it straight up.
        frame.camera.rotation = glm::angleAxis(glm::radians(c.pitch), glm::vec3(1, 0, 0));
        DrawItem plane = Item(MeshShape::Plane, {0, 0, 0}, {1, 0, 0, 1}, 4.0f);
        // Keeps lighting out of the result, so a missing red pixel means that the face was culled
        // and not that it was dark.
        plane.material.unlit = true;
        frame.items.push_back(plane);
        Image image = Shoot(frame);
        EXPECT_EQ(IsRed(image.At(160, 120)), c.visible) << c.what;
    }
}

// The sun shines along +x and down, so a box up and to the West shades the middle of the floor.
TEST_F(DesktopPlatformTest, SunCastsShadowsOfItemsThatCastThem) {
    for (bool casts : {true, false}) {
        RenderFrame frame = LookingNorthFromOrigin();
        frame.camera.position = {0, 10, 0};
        frame.camera.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
        // Each step down along this direction also goes one step East, so the shadow of a box at
        // (-2, 2, 0) lands on the floor at (0, 0, 0), the centre of the picture.
        frame.sun.direction = {1, -1, 0};
        frame.sun.ambient = glm::vec3(0.2f);
        frame.items.push_back(Item(MeshShape::Plane, {0, 0, 0}, {0.8f, 0.8f, 0.8f, 1}, 12.0f));
        DrawItem box = Item(MeshShape::Box, {-2, 2, 0}, {0.8f, 0.8f, 0.8f, 1});
        // The run with casting switched off is the control: it shows that the centre is otherwise
        // lit like open floor, so the darkening comes from the shadow.
        box.castsShadow = casts;
        frame.items.push_back(box);
        Image image = Shoot(frame);
        int shaded = image.At(160, 120).g, open = image.At(210, 120).g;
        if (casts) {
            // Ambient light keeps the shadow from being black, so it only has to fall below six
            // tenths of the open floor: under 120 where the floor reads 200.
            EXPECT_LT(shaded, open * 6 / 10) << "under the box's shadow";
        } else {
            EXPECT_NEAR(shaded, open, 3) << "the box casts no shadow";
        }
    }
}

TEST_F(DesktopPlatformTest, OverlayOriginIsBottomLeftAndTintCoversEverything) {
    RenderFrame frame = LookingNorthFromOrigin();
    frame.camera.clearColor = {1, 1, 1, 1};
    OverlayRect rect;
    rect.position = {0, 0};
    rect.size = {40, 30};
    rect.color = {0, 0, 1, 1};
    frame.overlayRects.push_back(rect);
    OverlayText text;
    text.position = {100, 100};
    text.size = 40;
    text.color = {0, 0, 0, 1};
    text.text = "HI";
    frame.overlayTexts.push_back(text);
    Image image = Shoot(frame);
    // The rectangle is 30 high from the bottom edge, which makes it file rows 210 to 239. Column
    // 45, probed below, is just beyond its width of 40.
    EXPECT_EQ(image.At(5, 235), glm::ivec3(0, 0, 255)) << "bottom-left corner in the file's last rows";
    EXPECT_EQ(image.At(5, 5), glm::ivec3(255, 255, 255));
    EXPECT_EQ(image.At(45, 235), glm::ivec3(255, 255, 255));
    int dark = 0;  // the text sits just above y = 100, that is above file row 140
    for (int y = 110; y < 140; ++y)
        for (int x = 100; x < 160; ++x) dark += image.At(x, y).r < 100;
    EXPECT_GT(dark, 100);

    // Half-transparent black takes 255 down to about 128. Checking the blue rectangle as well as
    // the bare background shows that the tint is applied after the overlay.
    frame.fullScreenTint = {0, 0, 0, 0.5f};
    Image tinted = Shoot(frame);
    EXPECT_NEAR(tinted.At(300, 20).r, 128, 3);
    EXPECT_NEAR(tinted.At(5, 235).b, 128, 3);
}

TEST_F(DesktopPlatformTest, InterfaceLayersDrawOverTheSceneInsideTheirClip) {
    // A red square twice the size of the scroll panel that holds it, and a black label.
    Scene scene;
    GameObject* root = scene.CreateObject("Canvas");
    // The reference size equals the window's, so one interface unit is one pixel and the positions
    // below can be probed directly.
    root->AddComponent<UiCanvas>()->referenceSize = {320, 240};
    auto* view = scene.CreateObject("View", root)->AddComponent<UiScrollPanel>();
    view->SetAnchor("bottomLeft");
    view->position = {20, 20};
    view->size = {100, 100};
    auto* square = scene.CreateObject("Square", &view->Object())->AddComponent<UiPanel>();
    square->sprite = "white";
    square->color = {1, 0, 0, 1};
    square->SetAnchor("bottomLeft");
    // Starts 10 below and left of the panel's corner, so the square covers 10 to 210 on both axes
    // while the panel covers 20 to 120. The white probes at 15 and 150 lie within the square, so
    // only the clip can keep red away from them.
    square->position = {-10, -10};
    square->size = {200, 200};
    auto* label = scene.CreateObject("Label", root)->AddComponent<UiLabel>();
    label->SetAnchor("bottomLeft");
    label->position = {180, 100};
    // The accented letters make the text go through UTF-8 decoding, where one character takes more
    // than one byte.
    label->text = "Été";
    label->fontSize = 40;
    label->color = {0, 0, 0, 1};
    RenderFrame frame = LookingNorthFromOrigin();
    frame.camera.clearColor = {1, 1, 1, 1};
    UiSystem ui;
    // Fills the frame's interface layer from the scene; the platform then draws from the frame and
    // never sees the scene.
    ui.Draw(scene, {320, 240}, frame.ui);
    Image image = Shoot(frame);
    auto at = [&](int x, int y) { return image.At(x, 239 - y); };  // from the bottom left
    EXPECT_EQ(at(60, 60), glm::ivec3(255, 0, 0));
    EXPECT_EQ(at(119, 119), glm::ivec3(255, 0, 0));
    EXPECT_EQ(at(15, 60), glm::ivec3(255, 255, 255)) << "left of the clip";
    EXPECT_EQ(at(150, 60), glm::ivec3(255, 255, 255)) << "right of the clip";
    EXPECT_EQ(at(60, 150), glm::ivec3(255, 255, 255)) << "above the clip";
    int dark = 0;
    for (int y = 100; y < 150; ++y)
        for (int x = 180; x < 260; ++x) dark += at(x, y).r < 100;
    EXPECT_GT(dark, 150);
}

TEST_F(DesktopPlatformTest, ScreenshotAfterPresentShowsTheSameFrame) {
    RenderFrame frame = LookingNorthFromOrigin();
    frame.items.push_back(Item(MeshShape::Sphere, {0, 0, 4}, {1, 0, 0, 1}));
    Image before = Shoot(frame);
    platform->Present();
    Image after = Saved();
    // Nothing is rendered between the two pictures. A buffer swap can leave the back buffer
    // undefined, so a screenshot that relied on it could differ here.
    EXPECT_EQ(before.rgb, after.rgb);
}

// Every level draws the same scene, only smaller inside, and the overlay always at full size.
TEST_F(DesktopPlatformTest, EveryQualityShowsTheSceneAndDrawsTheOverlayAtFullSize) {
    RenderFrame frame = LookingNorthFromOrigin();
    frame.items.push_back(Item(MeshShape::Box, {0, 0, 5}, {1, 0, 0, 1}));
    frame.items.push_back(Item(MeshShape::Box, {2.5f, 0, 5}, {0, 1, 0, 1}));
    frame.overlayRects.push_back({{10, 10}, {3, 3}, {0, 0, 1, 1}, 0.0f});  // bottom left, in pixels
    // Zero until the first level has been measured; the later levels must then match that level's
    // count for one box.
    int64_t boxTriangles = 0;
    for (RenderQuality level : {RenderQuality::Low, RenderQuality::Medium, RenderQuality::High}) {
        platform->SetRenderQuality(level);
        EXPECT_EQ(platform->GetRenderQuality(), level);
        const Image image = Shoot(frame);
        const std::string what(QualityName(level));
        // The statistics belong to the last frame rendered, so they are read straight after Shoot.
        const RenderStats stats = platform->LastRenderStats();
        const float scale = SettingsFor(level).renderScale;
        // A scale of 0.75, for instance, would give a scene of 240 by 180 pixels inside the 320 by
        // 240 window.
        EXPECT_EQ(stats.sceneWidth, int(std::lround(320 * scale))) << what;
        EXPECT_EQ(stats.sceneHeight, int(std::lround(240 * scale))) << what;
        // The two boxes, again into the sun's shadow map at the levels that have one, and the
        // quad that scales the scene up when it is smaller.
        const bool scaled = scale < 1.0f;
        const int passes = SettingsFor(level).shadowSize > 0 ? 2 : 1;
        // With shadows and scaling both on, this is 2 * 2 + 1 = 5 draws. The blue overlay
        // rectangle has no share in the expected number.
        EXPECT_EQ(stats.draws, 2 * passes + (scaled ? 1 : 0)) << what;
        const int64_t boxes = stats.triangles - (scaled ? 2 : 0);
        // The quad's two triangles are already taken off. The rest must divide evenly among the
        // box draws, or the division below would round and hide a difference.
        ASSERT_EQ(boxes % (2 * passes), 0) << what;
        if (boxTriangles == 0) boxTriangles = boxes / (2 * passes);
        EXPECT_GT(boxTriangles, 0) << what;
        EXPECT_EQ(boxes, boxTriangles * 2 * passes) << what;
        EXPECT_TRUE(IsRed(image.At(160, 120))) << what;
        EXPECT_TRUE(IsGreen(image.At(250, 120))) << what;
        EXPECT_FALSE(IsGreen(image.At(70, 120))) << what;
        // A 3-pixel square, sharp at every level: its rows from the top are 227 to 229.
        EXPECT_EQ(image.At(11, 228), glm::ivec3(0, 0, 255)) << what;
        // Two columns past the square's last column, 12. An overlay drawn small and scaled up with
        // the scene would be likely to smear blue into here.
        EXPECT_EQ(image.At(14, 228), glm::ivec3(0, 0, 0)) << what;
    }
    // The platform is shared, so it goes back to the level the other tests here also leave behind.
    platform->SetRenderQuality(RenderQuality::High);
}

// Copies of one shape and material go out as one instanced draw, and look exactly as they do
// drawn one by one: turned, stretched and mirrored copies under a point light. Colours a
// millionth apart cannot share a draw, so the second frame is the same scene drawn singly.
TEST_F(DesktopPlatformTest, RepeatedShapesDrawnAsInstancesLookAsTheyDoDrawnSingly) {
    // One function builds both frames, so they can't differ in anything but the tiny colour
    // offsets.
    auto scene = [](bool apart) {
        RenderFrame frame = LookingNorthFromOrigin();
        frame.sun.direction = {0.3f, -1.0f, 0.6f};
        PointLight torch;
        torch.position = {0, 1.5f, 5};
        torch.range = 8.0f;
        frame.pointLights = {torch};
        for (int i = 0; i < 6; ++i) {
            DrawItem item = Item(MeshShape::Cylinder, {-2.5f + float(i), -0.5f + 0.2f * float(i % 3), 6}, {0.8f, 0.7f, 0.5f, 1});
            item.model = glm::rotate(item.model, 0.4f * float(i), glm::vec3(0.3f, 1, 0.2f));
            // Multiplied on the right, so the stretch applies before the turn and follows the
            // cylinder's own axes. Uneven scaling bends normals away from what the plain model
            // matrix gives, so wrong normals in one of the two drawing paths would show up as
            // different shading.
            item.model = glm::scale(item.model, glm::vec3(0.4f, 0.9f + 0.3f * float(i), 0.6f));
            // The largest offset is 0.000005, far below one 8-bit colour step of about 0.004, yet
            // large enough for a float near 0.8 to hold. The copies look the same but no longer
            // have equal materials.
            if (apart) item.material.color.r -= 1e-6f * float(i);
            frame.items.push_back(item);
        }
        for (int i = 0; i < 2; ++i) {  // mirrored copies keep their own winding
            DrawItem item = Item(MeshShape::Box, {-1.0f + 2.0f * float(i), 1.2f, 7}, {0.3f, 0.6f, 0.9f, 1}, 0.7f);
            // A negative scale on one axis reverses the order of the triangles' corners. Culling
            // that took no account of it would drop the outer faces and show the inner ones.
            item.model = glm::scale(item.model, glm::vec3(-1, 1, 1));
            if (apart) item.material.color.g -= 1e-6f * float(i);
            frame.items.push_back(item);
        }
        return frame;
    };
    platform->SetRenderQuality(RenderQuality::Low);  // no shadow pass: every draw is the scene's
    const Image together = Shoot(scene(false));
    const int togetherDraws = platform->LastRenderStats().draws;
    const Image apart = Shoot(scene(true));
    const int apartDraws = platform->LastRenderStats().draws;
    platform->SetRenderQuality(RenderQuality::High);
    EXPECT_EQ(togetherDraws, 2 + 1) << "a draw for the six, one for the two, and the scaling quad";
    // Eight items with eight different colours give a draw each, plus the scaling quad.
    EXPECT_EQ(apartDraws, 8 + 1);
    ASSERT_EQ(together.rgb.size(), apart.rgb.size());
    int worst = 0, lit = 0;
    for (size_t i = 0; i < together.rgb.size(); ++i) {
        worst = std::max(worst, std::abs(int(together.rgb[i]) - int(apart.rgb[i])));
        // Counts bright channel values, not pixels. Without this check two black pictures would
        // pass as equal.
        lit += together.rgb[i] > 20 ? 1 : 0;
    }
    EXPECT_LE(worst, 2);
    EXPECT_GT(lit, 3000) << "the copies are there to compare";
}

// A lower level gives each draw fewer lights: the strongest ones stay.
// A dark hazard before dark stone: the mask pass finds it, and its rim makes it stand out.
// Tone mapping lifts the dim stone (gamma) but keeps the lit side brighter than the shade.
TEST_F(DesktopPlatformTest, TheRimMakesADarkHazardStandOutAndToneMappingLiftsTheShade) {
    RenderFrame frame = LookingNorthFromOrigin();
    // Has no effect while the intensity is 0; it matters at the end, where the sun is switched on.
    // Until then only ambient light falls on the scene.
    frame.sun.direction = {0.0f, 0.0f, 1.0f};
    frame.sun.intensity = 0.0f;
    frame.sun.ambient = glm::vec3(0.3f);
    DrawItem wall = Item(MeshShape::Box, {0, 0, 9}, {0.25f, 0.25f, 0.25f, 1});
    wall.model = glm::scale(wall.model, glm::vec3(20.0f, 20.0f, 0.5f));
    frame.items.push_back(wall);
    DrawItem hazard = Item(MeshShape::Sphere, {0, 0, 5}, {0.25f, 0.25f, 0.25f, 1}, 2.0f);
    // Wall and sphere have the same colour, so this role is what sets the sphere apart for the
    // mask and for the rim.
    hazard.material.look = LookRole::Hazard;
    frame.items.push_back(hazard);

    // A black rim for every role gives the baseline. Assigning a fresh palette later brings back
    // the default rim colours.
    frame.palette.rim.fill(glm::vec3(0.0f));
    platform->Render(frame);
    // Measures the frame rendered last, so each measurement has to follow its own Render before
    // the next one.
    const std::optional<LookMeasure> plain = platform->MeasureLastFrame();
    frame.palette = LookPalette{};
    platform->Render(frame);
    const std::optional<LookMeasure> rimmed = platform->MeasureLastFrame();
    ASSERT_TRUE(plain && rimmed);
    const RoleContrast& before = plain->roles[size_t(LookRole::Hazard)];
    const RoleContrast& after = rimmed->roles[size_t(LookRole::Hazard)];
    EXPECT_GT(before.pixels, 3000) << "the sphere shows in the mask, about 60 pixels across";
    // The rim changes colours, not the shape in the mask, so the number of pixels must be exactly
    // the same.
    EXPECT_EQ(after.pixels, before.pixels);
    EXPECT_LT(before.contrast, 0.1f) << "the same grey as the wall behind it";
    EXPECT_GT(after.contrast, before.contrast + 0.1f);

    // The remaining readings come from one wall pixel near the corner, with the rim off again.
    // They change one thing at a time: first tone mapping is switched on, then the sun, with tone
    // mapping still on.
    frame.palette.rim.fill(glm::vec3(0.0f));
    const int shade = Shoot(frame).At(20, 20).r;
    frame.tone.toneMapping = true;
    frame.tone.exposure = 1.6f;
    const int toneMappedShade = Shoot(frame).At(20, 20).r;
    frame.sun.intensity = 1.0f;  // travelling away from the camera: it lights the wall's near face
    const int toneMappedLit = Shoot(frame).At(20, 20).r;
    EXPECT_GT(toneMappedShade, shade + 10) << "linear light shown with gamma lifts the shade";
    EXPECT_GT(toneMappedLit, toneMappedShade + 40);
    EXPECT_LT(toneMappedLit, 255) << "the shoulder keeps full light from clipping";
}

TEST_F(DesktopPlatformTest, ADrawGetsOnlyItsStrongestLightsAtLowQuality) {
    RenderFrame frame = LookingNorthFromOrigin();
    // With neither sun nor ambient light, the red channel shows just the red lamp and the blue
    // channel just the blue one.
    frame.sun.intensity = 0.0f;
    frame.sun.ambient = glm::vec3(0.0f);
    DrawItem wall = Item(MeshShape::Box, {0, 0, 6}, {1, 1, 1, 1}, 4.0f);
    frame.items.push_back(wall);
    PointLight red;
    red.position = {0, 0, 2};
    red.color = {1, 0, 0};
    red.intensity = 2.0f;
    red.range = 8.0f;
    // Copied from the red lamp, so position and range are equal and, colour aside, intensity is
    // all that ranks the two.
    PointLight blue = red;
    blue.color = {0, 0, 1};
    blue.intensity = 1.0f;
    // The weaker lamp comes first on purpose: a renderer that kept the first lights in the list
    // instead of the strongest would keep blue and fail.
    frame.pointLights = {blue, red};
    platform->SetRenderQuality(RenderQuality::High);
    // Shows that both lamps reach the wall, so blue missing at the low level means the lamp was
    // dropped and not that it was out of range.
    const glm::ivec3 high = Shoot(frame).At(160, 120);
    platform->SetRenderQuality(RenderQuality::Low);
    const glm::ivec3 low = Shoot(frame).At(160, 120);
    platform->SetRenderQuality(RenderQuality::High);
    EXPECT_GT(high.r, 40);
    EXPECT_GT(high.b, 20);
    EXPECT_NEAR(low.r, high.r, 3) << "the strong red light stays";
    EXPECT_LT(low.b, 3) << "the weaker blue one is left out";
}

TEST_F(DesktopPlatformTest, PollEventsTranslatesAndKeepsTheWindowKeys) {
    // Empties the queue, so that the counts below cover only the events pushed by this test.
    platform->PollEvents();  // whatever the window said when it opened
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on error. The ASSERT leaves only the lambda, not the test.
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    push(key);
    // Marks the second press as auto-repeat, as SDL does while a key is held down. It must not
    // reach the game as another key press.
    key.key.repeat = 1;
    push(key);
    key.key.repeat = 0;
    key.key.keysym.sym = SDLK_F3;  // the overlay's key, not the game's
    push(key);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);

    PlatformEvents events = platform->PollEvents();
    // Three key events went in, but the repeat and F3 are held back, leaving the first Space
    // alone.
    ASSERT_EQ(events.input.size(), 1u);
    EXPECT_EQ(events.input[0].kind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(events.input[0].key, "Space");
    EXPECT_TRUE(events.focusLost);
    EXPECT_FALSE(events.focusGained);
    EXPECT_TRUE(events.quitRequested);

    // The overlay is on now; drawing it must not disturb the next frame.
    platform->SetDeveloperOverlay({{"seed 42"}, {"tiles 17"}});
    RenderFrame frame = LookingNorthFromOrigin();
    frame.items.push_back(Item(MeshShape::Box, {0, 0, 5}, {1, 0, 0, 1}));
    platform->Render(frame);
    platform->Present();
    // Rendered after a frame that had the overlay on, so drawing state left behind by the overlay
    // would show up here as a missing or wrongly coloured box.
    EXPECT_TRUE(IsRed(Shoot(frame).At(160, 120)));
    // A second F3 turns the overlay off again for the tests that share this platform. The event
    // takes effect only when PollEvents reads it.
    key.key.keysym.sym = SDLK_F3;
    push(key);
    platform->PollEvents();
}

TEST(DesktopPlatformStandaloneTest, FreshWindowHasNothingToSaveAndFallsBackToSilence) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Declared before the platform is made, so that it is in place for whatever is logged during
    // creation.
    MemoryLogSink log;
    DesktopOptions options = SmallWindow();
    options.makeAudio = [] { return std::unique_ptr<AudioDevice>(); };  // falls back to the silent device
    std::string error;
    std::unique_ptr<Platform> platform = MakeDesktopPlatform(options, &error);
    if (!platform) GTEST_SKIP() << "no desktop platform here: " << error;
    EXPECT_TRUE(platform->Audio().IsSilent());
    EXPECT_FALSE(log.ContainsSubstring("overlay is off"));
    // No frame has been rendered on this platform yet, so saving must report failure and leave no
    // file behind. A Render before this line would defeat the check.
    EXPECT_FALSE(platform->SaveScreenshot((std::filesystem::temp_directory_path() / "brv_never.png").string()));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() / "brv_never.png"));
}

TEST(DesktopPlatformStandaloneTest, ReportsWhyWithoutAUsableVideoDriver) {
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    std::string saved = previous ? previous : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    std::string error;
    std::unique_ptr<Platform> platform = MakeDesktopPlatform(SmallWindow(), &error);
    EXPECT_EQ(platform, nullptr);
    EXPECT_FALSE(error.empty());
    // Restores the environment for tests that run later in the same process. A variable that was
    // not set before is removed again rather than set to an empty value.
    if (previous) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace brv
