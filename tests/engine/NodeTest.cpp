/*
 * Checks node geometry, draw order, visibility, scheduling and child rules with no real graphics.
 * Sprites are visited with a renderer that stores its textured quads, and the stored corners,
 * source rects and tints are compared with coordinates worked out by hand. World y points up, and
 * corners run bottom-left, bottom-right, top-right, top-left of the image. Tests that schedule
 * callbacks create a TestEngine first and step its director or scheduler themselves, so time
 * passes only when the test says so.
 */
#include "engine/Node.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "support/TestEngine.h"

namespace {

using engine::Node;
using engine::Vec2;

// A texture that only has a size.
class FakeTexture : public engine::Texture {
public:
    FakeTexture(int w, int h) : m_w(w), m_h(h) {}
    int GetPixelsWide() const override { return m_w; }
    int GetPixelsHigh() const override { return m_h; }

private:
    int m_w, m_h;
};

struct Quad {
    engine::Rect src;
    Vec2 corners[4];
    engine::Color4B tint;
};

// Quads are kept in call order, so an index into quads is also the paint order. FillQuad records
// nothing, which means quads.size() counts textured draws only.
class CapturingRenderer : public engine::Renderer {
public:
    void BeginFrame() override {}
    void EndFrame() override {}
    void DrawTexturedQuad(const engine::Texture&, const engine::Rect& src, const Vec2 c[4],
                          engine::Color4B tint) override {
        // The array parameter is really a pointer to the caller's corners, so the four values are
        // copied out one by one.
        quads.push_back({src, {c[0], c[1], c[2], c[3]}, tint});
    }
    void FillQuad(const Vec2[4], engine::Color4B) override {}
    std::vector<Quad> quads;
};

// The tolerance allows for rounding: a rotated corner need not land exactly on a whole number.
void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// u is the left edge of the source rect. It doubles as a label, because the draw order test reads
// it back as src.x to tell which sprite made a quad.
std::unique_ptr<engine::Sprite> MakeSprite(const std::shared_ptr<engine::Texture>& t, float u) {
    return engine::Sprite::CreateWithTexture(t, {u, 0, 10, 10});
}

TEST(Node, SpritePositionIsItsCentreAndRotationIsClockwise) {
    auto texture = std::make_shared<FakeTexture>(64, 32);
    auto sprite = engine::Sprite::CreateWithTexture(texture, {0, 0, 40, 20});
    sprite->SetPosition(100, 50);
    CapturingRenderer r;
    sprite->Visit(r, {});
    ASSERT_EQ(r.quads.size(), 1u);
    ExpectNear(r.quads[0].corners[0], {80, 40});   // bottom-left
    ExpectNear(r.quads[0].corners[2], {120, 60});  // top-right

    // A quarter turn clockwise puts the image's top edge on the right.
    sprite->SetRotation(90);
    // Each visit appends, so the unrotated quad must go before index 0 can mean the new one.
    r.quads.clear();
    sprite->Visit(r, {});
    // Clockwise with y up, an offset (x, y) from the centre becomes (y, -x). The top-left corner
    // at (-20, 10) goes to (10, 20), which is (110, 70) around (100, 50).
    ExpectNear(r.quads[0].corners[3], {110, 70});  // top-left corner moved to the top-right
    ExpectNear(r.quads[0].corners[0], {90, 70});
    ExpectNear(r.quads[0].corners[2], {110, 30});
}

TEST(Node, MirroringAndPerAxisScaleKeepTheCentre) {
    auto texture = std::make_shared<FakeTexture>(64, 32);
    auto sprite = engine::Sprite::CreateWithTexture(texture, {0, 0, 40, 20});
    sprite->SetPosition(100, 50);
    sprite->SetScaleX(2);
    sprite->SetScaleY(0.5f);
    sprite->SetFlippedX(true);
    CapturingRenderer r;
    sprite->Visit(r, {});
    // The image's left edge is drawn on the right; the box is 80 × 10 around the centre.
    ExpectNear(r.quads[0].corners[0], {140, 45});
    // The corner index stays with the image, not the screen: the image's bottom-right corner,
    // index 1, lands at x = 100 - 40 once mirrored.
    ExpectNear(r.quads[0].corners[1], {60, 45});
    ExpectNear(r.quads[0].corners[2], {60, 55});
}

TEST(Node, UntrimmedSizeCentresTheTextureRect) {
    auto texture = std::make_shared<FakeTexture>(64, 64);
    auto sprite = engine::Sprite::CreateWithTexture(texture, {0, 0, 10, 10});
    // The drawn rect is 20 × 10 inside an untrimmed 40 × 30. The quad keeps the trimmed size, so
    // the corners lie at ±10 and ±5, not at ±20 and ±15.
    sprite->SetTextureRect({8, 8, 20, 10}, {40, 30});
    sprite->SetPosition(0, 0);
    CapturingRenderer r;
    sprite->Visit(r, {});
    EXPECT_EQ(r.quads[0].src, (engine::Rect{8, 8, 20, 10}));
    ExpectNear(r.quads[0].corners[0], {-10, -5});
    ExpectNear(r.quads[0].corners[2], {10, 5});
}

TEST(Node, DrawOrderFollowsZThenArrivalAndNegativeZGoesUnderTheParent) {
    auto texture = std::make_shared<FakeTexture>(64, 64);
    auto parent = MakeSprite(texture, 0);
    // Labels are numbered by expected paint position among the children, while the insertion order
    // is shuffled so that sorting has work to do.
    parent->AddChild(MakeSprite(texture, 3), 2);
    parent->AddChild(MakeSprite(texture, 1), -1);
    parent->AddChild(MakeSprite(texture, 4), 2);
    parent->AddChild(MakeSprite(texture, 2), 0);
    CapturingRenderer r;
    parent->Visit(r, {});
    std::vector<float> order;
    for (const Quad& q : r.quads)
        order.push_back(q.src.x);
    // Child 1 has z -1 and comes before the parent, whose label is 0. Child 2 has z 0 and follows
    // the parent; 3 and 4 share z 2 and keep the order they were added in.
    EXPECT_EQ(order, (std::vector<float>{1, 0, 2, 3, 4}));
}

TEST(Node, InvisibleNodesHideTheirSubtreeAndTintCarriesOpacity) {
    auto texture = std::make_shared<FakeTexture>(64, 64);
    auto parent = std::make_unique<Node>();
    Node* hidden = parent->AddChild(std::make_unique<Node>());
    // The sprite sits below the hidden node and is itself visible, so a second quad would appear
    // if only the node's own flag were checked.
    hidden->AddChild(MakeSprite(texture, 0));
    auto* shown = parent->AddChild(MakeSprite(texture, 5));
    shown->SetColor({255, 0, 10});
    shown->SetOpacity(128);
    hidden->SetVisible(false);
    CapturingRenderer r;
    parent->Visit(r, {});
    ASSERT_EQ(r.quads.size(), 1u);
    // The opacity becomes the alpha while the colour channels stay unscaled: 255 is still 255 at
    // opacity 128.
    EXPECT_EQ(r.quads[0].tint, (engine::Color4B{255, 0, 10, 128}));
}

TEST(Node, TagsFindChildrenAndRemovalWithCleanupUnschedules) {
    // Declared before the nodes, so it is destroyed after them.
    testing_support::TestEngine te;
    auto root = std::make_unique<Node>();
    // The root must be running before children are added: the child is never entered by hand, yet
    // its callback is expected to run.
    root->OnEnter();
    Node* a = root->AddChild(std::make_unique<Node>(), 0, 7);
    root->AddChild(std::make_unique<Node>(), 0, 8);
    EXPECT_EQ(root->GetChildByTag(7), a);
    EXPECT_EQ(root->GetChildByTag(99), nullptr);

    int calls = 0;
    a->Schedule("tick", [&](float) { ++calls; });
    te.Get().GetDirector().GetScheduler().Update(0.1f);
    EXPECT_EQ(calls, 1);
    // With cleanup the child's callback goes too, so the next update leaves calls at 1.
    root->RemoveAllChildren(true);
    EXPECT_EQ(root->GetChildrenCount(), 0u);
    te.Get().GetDirector().GetScheduler().Update(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST(Node, ScheduledCallsWaitUntilTheNodeRuns) {
    testing_support::TestEngine te;
    Node node;
    int calls = 0;
    // Three updates follow: before OnEnter, while running and after OnExit. Only the middle one
    // may count.
    node.Schedule("tick", [&](float) { ++calls; });
    te.Get().GetDirector().GetScheduler().Update(0.1f);
    EXPECT_EQ(calls, 0);
    node.OnEnter();
    te.Get().GetDirector().GetScheduler().Update(0.1f);
    node.OnExit();
    te.Get().GetDirector().GetScheduler().Update(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST(Node, ANodeMayRemoveItselfFromItsOwnCallback) {
    testing_support::TestEngine te;
    auto root = std::make_unique<Node>();
    root->OnEnter();
    Node* child = root->AddChild(std::make_unique<Node>());
    // The callback unlinks the very node that owns it, so the node has to outlive the call.
    child->Schedule("suicide", [child](float) { child->RemoveFromParent(); });
    // The frame's release pool keeps the child alive until the callback has returned.
    te.Get().GetDirector().MainLoop(0.1f, nullptr);
    EXPECT_EQ(root->GetChildrenCount(), 0u);
}

TEST(SpriteBatchNode, AcceptsOnlySpritesOfItsTexture) {
    auto texture = std::make_shared<FakeTexture>(64, 64);
    // Same size as the first texture but a separate object, so a match on dimensions alone would
    // wrongly accept its sprite.
    auto other = std::make_shared<FakeTexture>(64, 64);
    engine::SpriteBatchNode batch(texture, 29);
    // AddChild answers a refusal with null. The z is 1 and the tag 3, which the lookup below uses.
    EXPECT_NE(batch.AddChild(batch.CreateSprite({0, 0, 8, 8}), 1, 3), nullptr);
    EXPECT_EQ(batch.AddChild(MakeSprite(other, 0)), nullptr);
    EXPECT_EQ(batch.AddChild(std::make_unique<Node>()), nullptr);
    EXPECT_NE(batch.GetChildByTag(3), nullptr);
    EXPECT_EQ(batch.GetCapacity(), 29u);
}

}  // namespace
