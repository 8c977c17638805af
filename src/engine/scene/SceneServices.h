#pragma once
// The machine-facing services a scene's components may use, set by the engine. A bare test
// scene has none: code must cope with a null pointer (and then skip what needs it).
namespace brv {

class AudioDevice;
class DataFolder;
class SettingsStore;
class WebClient;
class Platform;
class SoundLibrary;
class UiSystem;

struct SceneServices {
    AudioDevice* audio = nullptr;
    DataFolder* data = nullptr;        // the persistent data folder
    SettingsStore* settings = nullptr; // device-local settings
    WebClient* web = nullptr;          // asynchronous GET, results on the main thread
    Platform* platform = nullptr;
    SoundLibrary* sounds = nullptr;    // named clips, once the game has loaded its bank
    UiSystem* ui = nullptr;            // the interface's layout, input and drawing
};

}  // namespace brv
