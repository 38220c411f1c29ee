/*
 * Brings the game up and takes it down again: launch fits the view, loads the options, sets up
 * sound from them, creates the coordinate mapper and hands the intro scene to the director. Each
 * long-lived object is owned by a member and published through a global pointer as soon as it
 * exists, because the later launch steps already work through those globals.
 */
#include "app/GameApplication.h"

#include "app/CIntroScene.h"
#include "app/CXUtilForHW.h"
#include "app/Globals.h"
#include "app/ScreenFitting.h"
#include "data/CXFileManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "sound/CSoundManager.h"

// Defined here, where the three owned classes are complete; the header only declares them, and
// unique_ptr needs the full type to delete.
GameApplication::GameApplication() = default;

GameApplication::~GameApplication() {
    // The order matters to nobody today, but it is the documented one: files, sound, camera.
    m_fileManager.reset();
    gpFileManager = nullptr;
    m_soundManager.reset();
    gpSoundManager = nullptr;
    m_utilForHW.reset();
    gpUtilForHW = nullptr;
}

bool GameApplication::ApplicationDidFinishLaunching() {
    engine::Engine* engine = engine::Engine::Get();
    engine::View& view = engine->GetView();
    const engine::Size frame = view.GetFrameSize();
    if (const auto fit = ScreenFitting::Compute(frame.width, frame.height)) {
        view.SetDesignResolution(fit->design, fit->policy);
    }
    view.SetDisplayStats(false);

    m_fileManager = std::make_unique<CXFileManager>();
    gpFileManager = m_fileManager.get();
    // Any result but 1 ends the launch before sound and camera exist, so their globals stay null.
    if (gpFileManager->LoadOption() != 1) {
        engine::Log::Write("GameApplication: the options cannot be loaded or created");
        return false;
    }

    m_soundManager = std::make_unique<CSoundManager>();
    gpSoundManager = m_soundManager.get();
    const S_OPTION_USED_FS* option = gpFileManager->GetOption();
    // The manager starts with sound on; one toggle turns it off.
    if (!option->soundOn) gpSoundManager->TurnSoundOn();
    gpSoundManager->SetVolume(option->volume, option->volumeCopy);
    gpSoundManager->SetSoundFileForMenu();

    m_utilForHW = std::make_unique<CXUtilForHW>();
    gpUtilForHW = m_utilForHW.get();

    std::unique_ptr<engine::Scene> intro = CIntroScene::CreateScene();
    if (!intro) return false;
    engine->GetDirector().RunWithScene(std::move(intro));
    return true;
}

void GameApplication::ApplicationDidEnterBackground() {
    engine::Engine::Get()->GetDirector().StopAnimation();
    // Still null when the launch stopped at the options.
    if (gpSoundManager) gpSoundManager->Pause();
    if (gpFileManager) gpFileManager->SaveOption();
}

void GameApplication::ApplicationWillEnterForeground() {
    engine::Engine::Get()->GetDirector().StartAnimation();
    if (gpSoundManager) gpSoundManager->Resume();
}
