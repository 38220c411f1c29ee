/*
 * Keeps the tree of nodes: ownership of children, entering and leaving, draw order, transforms,
 * and the callbacks and touch listeners tied to a node. A parent owns its children, and they hold
 * a plain pointer back. The running flag links the tree to the scheduler: callbacks added to a
 * stopped node start paused, OnEnter resumes them and OnExit pauses them. Visit sorts the children
 * when needed and draws the tree, combining transforms on the way down. Scheduler and touch
 * dispatcher come from the live engine, and without one those calls do nothing.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/Renderer.h"

namespace engine {
namespace {

// One rising count shared by all nodes, used to order siblings of equal z by when they were added
// or last reordered.
unsigned NextArrival() {
    static unsigned counter = 0;
    return ++counter;
}

Scheduler* GetScheduler() {
    Engine* engine = Engine::Get();
    return engine ? &engine->GetDirector().GetScheduler() : nullptr;
}

TouchDispatcher* GetTouches() {
    Engine* engine = Engine::Get();
    return engine ? &engine->GetDirector().GetTouchDispatcher() : nullptr;
}

}  // namespace

// The result applies this transform first and p second, so a child's transform is followed by its
// parent's: child.Then(parent).
Affine Affine::Then(const Affine& p) const {
    Affine r;
    r.a = p.a * a + p.c * b;
    r.b = p.b * a + p.d * b;
    r.c = p.a * c + p.c * d;
    r.d = p.b * c + p.d * d;
    r.tx = p.a * tx + p.c * ty + p.tx;
    r.ty = p.b * tx + p.d * ty + p.ty;
    return r;
}

Node::Node() : m_arrival(NextArrival()) {}

Node::~Node() {
    // Children go first so that none outlives the parent pointer it holds.
    m_children.clear();
    // The scheduler and dispatcher know this node by its address, so its entries must go before
    // the memory does.
    if (Scheduler* s = GetScheduler()) s->UnscheduleAllFor(this);
    if (TouchDispatcher* t = GetTouches()) t->RemoveListenersFor(this);
}

// The node is marked running before its children enter, so a child added from one of their OnEnter
// calls is entered by AddChild. The loop then reaches that child as well.
void Node::OnEnter() {
    m_running = true;
    if (Scheduler* s = GetScheduler()) s->ResumeTarget(this);
    // Indexes: a child's OnEnter may add children to this node.
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->OnEnter();
}

void Node::OnEnterTransitionDidFinish() {
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->OnEnterTransitionDidFinish();
}

void Node::OnExit() {
    m_running = false;
    if (Scheduler* s = GetScheduler()) s->PauseTarget(this);
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->OnExit();
}

bool Node::AcceptsChild(const Node&) const {
    return true;
}

// On refusal the child, passed by value, is destroyed on return, so the caller must not use an old
// pointer to it. kInvalidTag keeps the tag the child already had.
Node* Node::AddChild(std::unique_ptr<Node> child, int z, int tag) {
    if (!child || child->m_parent || !AcceptsChild(*child)) return nullptr;
    Node* raw = child.get();
    raw->m_parent = this;
    raw->m_zOrder = z;
    if (tag != kInvalidTag) raw->m_tag = tag;
    raw->m_arrival = NextArrival();
    m_children.push_back(std::move(child));
    m_childrenDirty = true;
    // A child joining a running parent gets both enter calls at once, after it is linked in. Under
    // a stopped parent they wait until the parent's own calls pass them down.
    if (m_running) {
        raw->OnEnter();
        raw->OnEnterTransitionDidFinish();
    }
    return raw;
}

Node* Node::GetChildByTag(int tag) const {
    if (tag == kInvalidTag) return nullptr;
    for (const auto& child : m_children) {
        if (child->m_tag == tag) return child.get();
    }
    return nullptr;
}

// Hands ownership to the caller without calling OnExit or Cleanup, which RemoveChild does
// beforehand.
std::unique_ptr<Node> Node::Detach(Node* child) {
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
    if (it == m_children.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    m_children.erase(it);
    owned->m_parent = nullptr;
    return owned;
}

void Node::RemoveChild(Node* child, bool cleanup) {
    if (!child || child->m_parent != this) return;
    // OnExit and Cleanup run while the child is still attached, so both can reach its parent. With
    // cleanup false its callbacks and listeners stay registered, and the callbacks remain paused
    // if it was running.
    if (child->m_running) child->OnExit();
    if (cleanup) child->Cleanup();
    std::unique_ptr<Node> owned = Detach(child);
    // The director takes over the child for a later release, so a node can remove itself from
    // within its own callback. Without an engine it is destroyed when this function returns.
    if (Engine* engine = Engine::Get()) {
        engine->GetDirector().ReleaseLater(std::move(owned));
    }
}

void Node::RemoveChildByTag(int tag, bool cleanup) {
    RemoveChild(GetChildByTag(tag), cleanup);
}

void Node::RemoveAllChildren(bool cleanup) {
    while (!m_children.empty())
        RemoveChild(m_children.back().get(), cleanup);
}

void Node::RemoveFromParent(bool cleanup) {
    if (m_parent) m_parent->RemoveChild(this, cleanup);
}

void Node::ReorderChild(Node* child, int z) {
    if (!child || child->m_parent != this) return;
    child->m_zOrder = z;
    // A fresh arrival puts the child after its siblings of equal z, even when z itself has not
    // changed.
    child->m_arrival = NextArrival();
    m_childrenDirty = true;
}

// Sorting waits for the next Visit, so many additions or reorderings in one frame cost one sort.
void Node::SortChildren() {
    if (!m_childrenDirty) return;
    std::stable_sort(m_children.begin(), m_children.end(),
                     [](const std::unique_ptr<Node>& l, const std::unique_ptr<Node>& r) {
                         if (l->m_zOrder != r->m_zOrder) return l->m_zOrder < r->m_zOrder;
                         return l->m_arrival < r->m_arrival;
                     });
    m_childrenDirty = false;
}

Affine Node::GetNodeToParentTransform() const {
    // translate(position) · rotate(clockwise) · scale · translate(−anchor in content pixels)
    const float radians = -m_rotation * std::numbers::pi_v<float> / 180.0f;
    const float cosr = std::cos(radians);
    const float sinr = std::sin(radians);
    Affine t;
    t.a = cosr * m_scaleX;
    t.b = sinr * m_scaleX;
    t.c = -sinr * m_scaleY;
    t.d = cosr * m_scaleY;
    const float ax = m_anchor.x * m_contentSize.width;
    const float ay = m_anchor.y * m_contentSize.height;
    // Chosen so that the anchor point lands on the position. For width 40, anchor x 0.5, scale 2,
    // no rotation and position x 100, ax is 20 and tx is 100 - 40 = 60.
    t.tx = m_position.x - (t.a * ax + t.c * ay);
    t.ty = m_position.y - (t.b * ax + t.d * ay);
    return t;
}

Affine Node::GetNodeToWorldTransform() const {
    Affine t = GetNodeToParentTransform();
    // Walks from the direct parent up to the root. The order matters, since transforms do not
    // commute.
    for (const Node* p = m_parent; p; p = p->m_parent)
        t = t.Then(p->GetNodeToParentTransform());
    return t;
}

void Node::Schedule(const std::string& key, ScheduleCallback callback, float interval) {
    if (Scheduler* s = GetScheduler()) {
        // The last argument starts the callback paused while the node is not running; OnEnter
        // resumes it.
        s->Schedule(this, key, std::move(callback), interval, Scheduler::kRepeatForever, 0,
                    !m_running);
    }
}

void Node::ScheduleOnce(const std::string& key, float delay, ScheduleCallback callback) {
    if (Scheduler* s = GetScheduler()) {
        // The two zeros are the interval and the repeat count: it fires once, after the delay.
        s->Schedule(this, key, std::move(callback), 0, 0, delay, !m_running);
    }
}

void Node::Unschedule(const std::string& key) {
    if (Scheduler* s = GetScheduler()) s->Unschedule(this, key);
}

void Node::UnscheduleAllCallbacks() {
    if (Scheduler* s = GetScheduler()) s->UnscheduleAllFor(this);
}

bool Node::IsScheduled(const std::string& key) const {
    Scheduler* s = GetScheduler();
    return s && s->IsScheduled(this, key);
}

int Node::AddTouchListener(TouchHandlers handlers) {
    TouchDispatcher* t = GetTouches();
    // Returns 0 in place of a listener id when there is no engine.
    return t ? t->AddListener(this, std::move(handlers)) : 0;
}

// Covers the whole subtree, so a removed branch leaves no callbacks or listeners behind in its
// descendants either.
void Node::Cleanup() {
    UnscheduleAllCallbacks();
    if (TouchDispatcher* t = GetTouches()) t->RemoveListenersFor(this);
    for (auto& child : m_children)
        child->Cleanup();
}

void Node::Draw(Renderer&, const Affine&) {}

// A hidden node hides its whole subtree. Sorting comes first because the two loops split the
// children at the first z that is not negative: with z values -1, 0 and 2, the child at -1 is
// drawn behind this node's own picture, and those at 0 and 2 in front of it.
void Node::Visit(Renderer& renderer, const Affine& parent) {
    if (!m_visible) return;
    SortChildren();
    const Affine transform = GetNodeToParentTransform().Then(parent);
    size_t i = 0;
    for (; i < m_children.size() && m_children[i]->m_zOrder < 0; ++i) {
        m_children[i]->Visit(renderer, transform);
    }
    Draw(renderer, transform);
    for (; i < m_children.size(); ++i)
        m_children[i]->Visit(renderer, transform);
}

}  // namespace engine
