#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Scheduler.h"
#include "engine/TouchDispatcher.h"
#include "engine/Types.h"

namespace engine {

class Renderer;

// A 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine Then(const Affine& parent) const;  // this transform followed by parent
};

// A node of the scene graph. Children are owned by their parent and drawn in z order (ties in
// the order they were added); children with negative z are drawn before the node's own
// content. Positions are in the parent's space, in drawing pixels (y upward). A node's anchor
// point (fractions of its content size) is the point placed at its position, about which it
// rotates (clockwise degrees) and scales.
class Node {
public:
    static constexpr int kInvalidTag = -1;

    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Lifecycle, called by the director. Overrides must call the base version.
    virtual void OnEnter();
    virtual void OnEnterTransitionDidFinish();
    virtual void OnExit();
    bool IsRunning() const { return m_running; }

    // Children.
    Node* AddChild(std::unique_ptr<Node> child, int z = 0, int tag = kInvalidTag);
    template <class T>
    T* AddChild(std::unique_ptr<T> child, int z = 0, int tag = kInvalidTag) {
        T* raw = child.get();
        // A refused child is destroyed with the temporary; never hand out its address.
        return AddChild(std::unique_ptr<Node>(std::move(child)), z, tag) ? raw : nullptr;
    }
    Node* GetChildByTag(int tag) const;
    const std::vector<std::unique_ptr<Node>>& GetChildren() const { return m_children; }
    size_t GetChildrenCount() const { return m_children.size(); }
    Node* GetParent() const { return m_parent; }
    // Removed children leave the scene at once and are destroyed at the end of the frame, so a
    // node may remove itself or its parent from inside its own callback. With cleanup, their
    // scheduled calls and touch listeners are removed first.
    void RemoveChild(Node* child, bool cleanup = true);
    void RemoveChildByTag(int tag, bool cleanup = true);
    void RemoveAllChildren(bool cleanup = true);
    void RemoveFromParent(bool cleanup = true);
    void ReorderChild(Node* child, int z);

    int GetZOrder() const { return m_zOrder; }
    int GetTag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // Geometry.
    void SetPosition(Vec2 p) { m_position = p; }
    void SetPosition(float x, float y) { m_position = {x, y}; }
    Vec2 GetPosition() const { return m_position; }
    void SetScale(float s) { m_scaleX = m_scaleY = s; }
    void SetScaleX(float s) { m_scaleX = s; }
    void SetScaleY(float s) { m_scaleY = s; }
    float GetScaleX() const { return m_scaleX; }
    float GetScaleY() const { return m_scaleY; }
    void SetRotation(float degrees) { m_rotation = degrees; }
    float GetRotation() const { return m_rotation; }
    void SetAnchorPoint(Vec2 anchor) { m_anchor = anchor; }
    Vec2 GetAnchorPoint() const { return m_anchor; }
    void SetContentSize(Size size) { m_contentSize = size; }
    Size GetContentSize() const { return m_contentSize; }
    void SetVisible(bool visible) { m_visible = visible; }
    bool IsVisible() const { return m_visible; }
    void SetColor(Color3B color) { m_color = color; }
    Color3B GetColor() const { return m_color; }
    void SetOpacity(uint8_t opacity) { m_opacity = opacity; }
    uint8_t GetOpacity() const { return m_opacity; }

    // The node's own transform, from its content space into its parent's space.
    Affine GetNodeToParentTransform() const;
    // From content space to the drawing space of the whole scene.
    Affine GetNodeToWorldTransform() const;

    // Scheduling, through the director's scheduler. Calls run only while the node is running.
    void Schedule(const std::string& key, ScheduleCallback callback, float interval = 0);
    void ScheduleOnce(const std::string& key, float delay, ScheduleCallback callback);
    void Unschedule(const std::string& key);
    void UnscheduleAllCallbacks();
    bool IsScheduled(const std::string& key) const;

    // Touch listeners owned by this node; delivered only while the node is running.
    int AddTouchListener(TouchHandlers handlers);

    // Removes scheduled calls and touch listeners of this node and its subtree.
    void Cleanup();

    // Draws the subtree. parent is the transform of the parent's content space.
    void Visit(Renderer& renderer, const Affine& parent);

protected:
    // Draws the node's own content in its content space (transform given).
    virtual void Draw(Renderer& renderer, const Affine& transform);
    // Whether a child may be added (sprite batches accept sprites only).
    virtual bool AcceptsChild(const Node& child) const;

private:
    void SortChildren();
    std::unique_ptr<Node> Detach(Node* child);

    Node* m_parent = nullptr;
    std::vector<std::unique_ptr<Node>> m_children;
    bool m_childrenDirty = false;
    int m_zOrder = 0;
    int m_tag = kInvalidTag;
    unsigned m_arrival = 0;
    std::string m_name;

    Vec2 m_position;
    float m_scaleX = 1;
    float m_scaleY = 1;
    float m_rotation = 0;
    Vec2 m_anchor;
    Size m_contentSize;
    bool m_visible = true;
    Color3B m_color;
    uint8_t m_opacity = 255;

    bool m_running = false;
};

}  // namespace engine
