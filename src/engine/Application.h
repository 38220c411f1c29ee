#pragma once

namespace engine {

// What the platform calls on the game: once after start-up, and when the application goes to
// the background (window minimised or hidden) and comes back.
class Application {
public:
    virtual ~Application() = default;
    // Returns false when the game cannot start; the platform then shows nothing further.
    virtual bool ApplicationDidFinishLaunching() = 0;
    virtual void ApplicationDidEnterBackground() = 0;
    virtual void ApplicationWillEnterForeground() = 0;
};

}  // namespace engine
