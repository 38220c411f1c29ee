/*
 * Steps a director frame by frame with a null renderer and checks when scenes enter, leave and are
 * destroyed, and what still reaches them. Each scene holds one layer that writes its lifecycle
 * into a shared list, so comparing that list checks order too. A scene handed over takes effect in
 * a later main loop call, so tests step frames before looking at the running scene.
 */
#include "engine/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/NullRenderer.h"
#include "support/TestEngine.h"

namespace {

std::vector<std::string> gEvents;

// Records its lifecycle into gEvents under its name.
class RecordingLayer : public engine::Layer {
public:
    explicit RecordingLayer(std::string name) : m_name(std::move(name)) {}
    ~RecordingLayer() override { gEvents.push_back(m_name + " destroyed"); }
    void OnEnter() override {
        engine::Layer::OnEnter();
        gEvents.push_back(m_name + " enter");
    }
    void OnEnterTransitionDidFinish() override {
        engine::Layer::OnEnterTransitionDidFinish();
        gEvents.push_back(m_name + " finished");
    }
    void OnExit() override {
        gEvents.push_back(m_name + " exit");
        engine::Layer::OnExit();
    }

private:
    std::string m_name;
};

std::unique_ptr<engine::Scene> MakeScene(const std::string& name) {
    auto scene = std::make_unique<engine::Scene>();
    scene->SetName(name);
    scene->AddChild(std::make_unique<RecordingLayer>(name));
    return scene;
}

class DirectorTest : public ::testing::Test {
protected:
    // gEvents outlives each fixture, and a layer destroyed after a test body still writes to it,
    // so a test must start by emptying it.
    void SetUp() override { gEvents.clear(); }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i)
            director().MainLoop(dt, &renderer);
    }
    engine::Director& director() { return te.Get().GetDirector(); }
    testing_support::TestEngine te;
    engine::NullRenderer renderer;
};

TEST_F(DirectorTest, FirstSceneIsEnteredAtTheNextFrameWithoutFade) {
    director().RunWithScene(MakeScene("A"));
    EXPECT_EQ(director().GetRunningScene(), nullptr);
    Frames(1);
    ASSERT_NE(director().GetRunningScene(), nullptr);
    EXPECT_EQ(director().GetRunningScene()->GetName(), "A");
    EXPECT_EQ(gEvents, (std::vector<std::string>{"A enter", "A finished"}));
}

TEST_F(DirectorTest, FadeLeavesTheOldSceneEntersTheNewAndDestroysTheOldAfterwards) {
    director().RunWithScene(MakeScene("A"));
    Frames(1);
    gEvents.clear();
    // At 0.1 s a frame the 0.8 s fade spans eight frames: one here, three more to the swap at 0.4
    // s, and four to the end.
    director().ReplaceScene(MakeScene("B"), 0.8f);
    Frames(1);  // the fade starts; A still runs
    EXPECT_TRUE(director().IsInTransition());
    EXPECT_EQ(director().GetRunningScene()->GetName(), "A");
    EXPECT_TRUE(gEvents.empty());
    Frames(3);  // 0.4 s: midpoint reached
    EXPECT_EQ(director().GetRunningScene()->GetName(), "B");
    EXPECT_EQ(gEvents, (std::vector<std::string>{"A exit", "B enter", "A destroyed"}));
    Frames(4);
    EXPECT_FALSE(director().IsInTransition());
    EXPECT_EQ(gEvents.back(), "B finished");
}

TEST_F(DirectorTest, StoppedLoopNeitherAdvancesNorDraws) {
    director().RunWithScene(MakeScene("A"));
    Frames(1);
    int calls = 0;
    director().GetRunningScene()->Schedule("tick", [&](float) { ++calls; });
    director().StopAnimation();
    Frames(5);
    EXPECT_EQ(calls, 0);
    // Taken while still stopped. The five stopped frames are not made up after the restart: one
    // further frame gives one tick and one draw.
    const size_t drawn = renderer.frames;
    director().StartAnimation();
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(renderer.frames, drawn + 1);
}

TEST_F(DirectorTest, ScenesBeingLeftGetNoTouches) {
    director().RunWithScene(MakeScene("A"));
    Frames(1);
    int began = 0;
    director().GetRunningScene()->AddTouchListener(
        {[&](const engine::TouchList&) { ++began; }, {}, {}, {}});
    auto& touches = director().GetTouchDispatcher();
    touches.HandleTouches(engine::TouchPhase::Began, {{1, {10, 10}}});
    EXPECT_EQ(began, 1);
    director().ReplaceScene(MakeScene("B"), 0.8f);
    // Five frames make 0.5 s, past the midpoint at 0.4 s but short of the end at 0.8 s, so the
    // second touch arrives during the fade.
    Frames(5);  // A has left
    touches.HandleTouches(engine::TouchPhase::Began, {{2, {10, 10}}});
    EXPECT_EQ(began, 1);
}

}  // namespace
