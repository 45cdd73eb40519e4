#include "app/WindowRun.h"

#include <optional>
#include <string>

#include <fmt/format.h>

#include "app/CourseRun.h"
#include "app/HeadlessAct.h"
#include "app/InterfaceRun.h"
#include "app/Sample/SampleReport.h"
#include "app/WindowHud.h"
#include "engine/Audio/OpenAL/AudioOutput.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Content/StartupHooks.h"
#include "engine/Core/Runtime.h"
#include "engine/Files/AtomicFile.h"
#include "engine/Input/Cursor.h"
#include "engine/Math/Random.h"
#include "engine/Media/Png.h"
#include "engine/Platform/DeviceBindings.h"
#include "engine/Platform/EventPump.h"
#include "engine/Platform/FrameTimer.h"
#include "engine/Platform/Window.h"
#include "engine/Platform/WindowCursorBackend.h"
#include "engine/Platform/WindowDisplayBackend.h"
#include "engine/Rendering/DisplaySettings.h"
#include "engine/Rendering/GL/GLRenderBackend.h"
#include "engine/Rendering/ScreenCapture.h"
#include "foundation/PlayerData/PlayerLocalData.h"

using namespace engine;

namespace {

// The player plays with the pointer caught in the window; Escape lets it go, a click catches it again.
void CatchPointer(bool caught) {
    Cursor::SetLockState(caught ? CursorLockMode::Locked : CursorLockMode::None);
    Cursor::SetVisible(!caught);
}

bool WriteScreenshot(const std::string& path, std::ostream& out, std::ostream& err) {
    const Image frame = ScreenCapture::CaptureFrame();
    const std::vector<uint8_t> png = Png::Encode(frame);
    if (png.empty()) {
        err << "camper: the frame could not be captured for the screenshot\n";
        return false;
    }
    if (!AtomicFile::Write(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
        err << fmt::format("camper: the screenshot could not be written to '{}'\n", path);
        return false;
    }
    out << path << "\n";
    return true;
}

// Opens the start scene as the headless acts do; in the course, the player is placed at its start.
bool OpenStartScene(Runtime& runtime, const std::string& scene, std::ostream& err) {
    SampleReport report;
    report.out = &err;
    if (!OpenSceneForAct(runtime, report, "window", scene.c_str())) return false;
    return scene != COURSE_SCENE || PlaceCoursePlayer(report) != nullptr;
}

}  // namespace

int RunWindowed(const Options& options, std::ostream& out, std::ostream& err) {
    const std::string scene = options.scene.empty() ? WINDOW_START_SCENE : options.scene;
    if (!StartSceneKnown(scene, err)) return 2;
    std::optional<InputScript> script;
    if (!LoadOptionScript(options, script, err)) return 2;
    const bool screenshot = !options.screenshot.empty();
    Window::Settings settings;
    settings.title = "Camper";
    settings.hidden = screenshot;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(settings, error);
    if (!window) {
        err << fmt::format("camper: no window could be opened: {}\n", error);
        return 1;
    }

    int exitCode = 0;
    // The player's state is read from this run's data folder, never kept from an earlier run.
    PlayerLocalData::Unload();
    WindowCursorBackend cursor(*window);
    WindowDisplayBackend display(*window);
    {
        // Made before the runtime, so it outlives the runtime's teardown.
        GLRenderBackend renderer(*window);
        FrameTimer timer;
        Runtime runtime("Start");
        runtime.SetRenderBackend(&renderer);
        if (!screenshot) {
            runtime.GetClock().realClock = [&timer] { return timer.Now(); };
            // The screenshot keeps the window as it was opened; the game follows the player's display
            // options.
            WindowDisplayBackend::ReportDisplay(*window);
            DisplaySettings::SetBackend(&display);
            Cursor::SetBackend(&cursor);
        }
        // Before the start-up hooks make the audio service, so it plays through the device. A screenshot
        // is silent.
        if (!screenshot) InstallAudioOutput(AudioSystem::Current(), out);
        Random::Seed(options.seed);
        StartupHooks::RunAll();

        if (!OpenStartScene(runtime, scene, err)) {
            exitCode = 1;
        } else {
            // The sample interface is played with a free pointer; the other scenes catch it.
            const bool interfaceScene = scene == INTERFACE_SCENE;
            EventPump pump(window.get(), DeviceBindings::Default());
            pump.SetClickCatchesPointer(!screenshot && !interfaceScene);
            std::optional<WindowHud> hud;
            if (!screenshot) {
                hud.emplace();
                CatchPointer(!interfaceScene);
            }
            // The interface scene shows its scripted sample first, then stays for the player to try.
            bool demo = false;
            if (interfaceScene && !script) {
                SampleReport report;
                report.out = &err;
                std::string error;
                script = InputScript::Parse(InterfaceScript(runtime, report), error);
                demo = script.has_value();
            }
            // A script plays over the devices, and the run ends with it unless told how long to last.
            std::optional<InputScriptPlayer> scripted;
            if (script) scripted.emplace(*script);
            const int scriptFrames = script ? script->FrameCount(HEADLESS_FRAME_TIME) : SCREENSHOT_FRAMES;
            const int frames =
                screenshot ? (options.frames > 0 ? options.frames : scriptFrames) : options.frames;
            timer.NextFrame(0.0f);  // loading the scene took no frame's time
            for (int frame = 0; frames < 0 || frame < frames; ++frame) {
                const float seconds =
                    screenshot ? HEADLESS_FRAME_TIME : timer.NextFrame(runtime.GetClock().maximumDeltaTime);
                if (!screenshot) {
                    pump.Pump();
                    if (pump.QuitRequested()) break;
                    if (pump.EscapePressed())
                        CatchPointer(false);
                    else if (pump.Clicked() && Cursor::LockState() != CursorLockMode::Locked && !interfaceScene)
                        CatchPointer(true);
                }
                if (scripted) {
                    scripted->NextFrame(seconds);
                    if (scripted->Finished() && options.frames < 0 && !screenshot && !demo) break;
                }
                if (hud)
                    hud->Draw(seconds, window->DrawableWidth(), window->DrawableHeight(),
                              Cursor::LockState() == CursorLockMode::Locked);
                runtime.Tick(seconds);
                if (screenshot && frame + 1 == frames)
                    break;  // captured before the swap, from the back buffer
                window->SwapBuffers();
                if (!screenshot) timer.WaitForFrameRate(DisplaySettings::TargetFrameRate());
            }
            if (screenshot && !WriteScreenshot(options.screenshot, out, err)) exitCode = 1;
        }
        // The runtime goes now, with every scene's disable and destroy hooks, while the back ends still hear.
    }
    // The runtime's pointer state gave the pointer back through the back end as it went: SDL's relative
    // mode and hidden cursor outlive the window otherwise.
    return exitCode;
}
