/*
 * Renders OpenAL's mix into caller memory through a loopback device instead of sending it to a
 * sound card. The factory looks up the extension functions, opens the device, asks for stereo
 * float at the given rate and keeps the render function in the state. Render then calls through
 * that stored pointer, so the state must be filled in before the device is built.
 */
#include "engine/desktop/OpenALState.h"

namespace brv {

int LoopbackOpenALAudioDevice::SampleRate() const { return state->sampleRate; }

std::vector<float> LoopbackOpenALAudioDevice::Render(int frames) {
    // Clamped before the conversion to size_t, where a negative count would become a huge size.
    std::vector<float> out(size_t(std::max(frames, 0)) * channels);
    Render(out.data(), frames);
    return out;
}

// The buffer needs room for two floats a frame, left and right in turn: 480 frames write 960
// floats.
void LoopbackOpenALAudioDevice::Render(float* interleaved, int frames) {
    if (frames <= 0) return;
    state->Bind();
    state->renderSamples(state->device, interleaved, frames);
}

std::unique_ptr<LoopbackOpenALAudioDevice> MakeLoopbackOpenALAudioDevice(int sampleRate, std::string* whyNot) {
    auto fail = [&](std::string reason) {
        if (whyNot) *whyNot = std::move(reason);
        return nullptr;
    };
    if (sampleRate <= 0) return fail("sample rate must be positive");
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return fail("OpenAL has no ALC_SOFT_loopback");
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render) return fail("OpenAL lacks the loopback entry points");

    ALCdevice* device = open(nullptr);
    if (!device) return fail("OpenAL could not open a loopback device");
    // The device still belongs to this function here, so a rejected format has to close it by
    // hand.
    if (!supported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        return fail("loopback cannot render stereo float at " + std::to_string(sampleRate) + " Hz");
    }
    // Float output is neither dithered nor limited, so what a test reads is exactly the mix.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,     ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,            sampleRate,
                                 ALC_HRTF_SOFT,            ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,
                                 0};
    auto state = MakeOpenALState(device, attributes, "OpenAL loopback", whyNot);
    // No fail() here: MakeOpenALState has written the reason, and its discarded state has closed
    // the device.
    if (!state) return nullptr;
    state->sampleRate = sampleRate;
    state->renderSamples = render;
    return std::make_unique<LoopbackOpenALAudioDevice>(std::move(state));
}

}  // namespace brv
