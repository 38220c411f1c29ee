#pragma once

#include <memory>

#include "engine/Application.h"

class CXFileManager;
class CSoundManager;
class CXUtilForHW;

// The application object the platform launches: it fits the design resolution to the screen,
// creates the three run-long singletons and starts the intro scene.
class GameApplication : public engine::Application {
public:
    GameApplication();
    ~GameApplication() override;

    bool ApplicationDidFinishLaunching() override;
    void ApplicationDidEnterBackground() override;
    void ApplicationWillEnterForeground() override;

private:
    std::unique_ptr<CXFileManager> m_fileManager;
    std::unique_ptr<CSoundManager> m_soundManager;
    std::unique_ptr<CXUtilForHW> m_utilForHW;
};
