/*
 * A widget sits either directly in a layer (Layer_, listed in its Objects) or in a group (weak
 * Group_, listed in its Members); joining one leaves the other. World position, rotation, scale
 * and size are recomputed on every query by walking up the groups, and hit tests map the pointer
 * through the layer before testing the rotated world rectangle. Render state, brightness and input
 * queries combine the widget's own flags with those of its groups and layer. Named widgets post
 * "group|...|name=event" messages to the framework list, keeping at most one per event.
 */
#include "kestrum-gui/guiobject.h"

#include <algorithm>
#include <cmath>

#include "kestrum-framework/debugtools.h"
#include "kestrum-framework/gfx.h"
#include "kestrum-framework/math.h"
#include "kestrum-framework/message.h"
#include "kestrum-gui/guigroup.h"
#include "kestrum-gui/guilayer.h"

namespace kestrum::gui {

namespace {

// The events a widget posts; used to take its messages out of the list when it dies.
const char* const kEvents[] = {"Hit", "Released", "Entered", "Left"};

}  // namespace

GuiObject::GuiObject() = default;

GuiObject::~GuiObject() {
    // The message list does not own its senders, but a dead widget's
    // messages would only pile up: take them out.
    if (GuiModuleExiting_()) return;
    for (const char* event : kEvents) {
        // Repeats until no message for this widget and event remains.
        while (framework::Message::Get(std::string("=") + event, this)) {
        }
    }
}

void GuiObject::Layer(GuiLayer* layer) {
    auto self = Self();
    if (!Group_.expired()) Group(nullptr);
    // RemoveEach drops every entry for this widget, so a duplicate cannot linger.
    if (Layer_) Layer_->Objects.RemoveEach(self);
    Layer_ = layer;
    // Appending puts the widget last, so it is drawn over its siblings.
    if (layer) layer->Objects.Add(self);
}

// A grouped widget uses the layer of its outermost group; Layer_ counts only when ungrouped.
GuiLayer* GuiObject::Layer() const {
    auto group = Group_.lock();
    if (!group) return Layer_;
    while (auto parent = group->Group()) group = parent;
    return group->Layer_;
}

void GuiObject::Group(const std::shared_ptr<GuiGroup>& group) { GroupInsert(group, -1); }

void GuiObject::GroupInsert(const std::shared_ptr<GuiGroup>& group, int index) {
    auto self = Self();
    if (Layer_) Layer(nullptr);
    if (auto old = Group_.lock()) old->Members.RemoveEach(self);
    Group_ = group;
    if (!group) return;
    // A negative or too-large index appends, which is how Group() joins at the end.
    if (index < 0 || index > group->Members.Length()) {
        group->Members.Add(self);
    } else {
        group->Members.Insert(index, self);
    }
}

std::vector<std::shared_ptr<GuiGroup>> GuiObject::Groups() const {
    std::vector<std::shared_ptr<GuiGroup>> groups;
    // Innermost group first, so back() is the outermost.
    for (auto group = Group_.lock(); group; group = group->Group()) groups.push_back(group);
    return groups;
}

std::shared_ptr<GuiGroup> GuiObject::OutermostGroup() const {
    auto groups = Groups();
    return groups.empty() ? nullptr : groups.back();
}

void GuiObject::Remove() {
    // A tattooed widget stays attached; at most it is disabled.
    if (Tattooed) {
        if (DisableOnRemove) Enabled(false);
        return;
    }
    auto self = Self();
    ReleasePress_();
    if (Layer_) {
        // Clears Current so the layer keeps no pointer to a widget it no longer holds.
        if (Layer_->Current == self) Layer_->Current = nullptr;
        Layer(nullptr);
    }
    if (!Group_.expired()) Group(nullptr);
}

// Only the widget's own name is compared here.
std::shared_ptr<GuiObject> GuiObject::GetObject(const std::string& name) { return Name == name ? Self() : nullptr; }

void GuiObject::UpdateWorldData_() {
    worldX_ = X();
    worldY_ = Y();
    worldRotation_ = Rotation;
    worldScaleX_ = ScaleX;
    worldScaleY_ = ScaleY;
    worldWidth_ = Width() * ScaleX;
    worldHeight_ = Height() * ScaleY;
    // Per group, innermost outwards: remove scroll, scale, remove the group's handle offset, add
    // its position, then rotate about that position. X=10, scroll 0, scale 2, width 100, handle
    // 0.5, group X 50 gives 20 - 100 + 50 = -30.
    for (const auto& g : Groups()) {
        worldRotation_ += g->Rotation;
        worldWidth_ *= g->ScaleX;
        worldHeight_ *= g->ScaleY;
        float x = (worldX_ - g->ScrollX) * g->ScaleX;
        float y = (worldY_ - g->ScrollY) * g->ScaleY;
        x -= g->Width() * g->ScaleX * g->HandleX();
        y -= g->Height() * g->ScaleY * g->HandleY();
        const float gx = g->X();
        const float gy = g->Y();
        x += gx;
        y += gy;
        worldScaleX_ *= g->ScaleX;
        worldScaleY_ *= g->ScaleY;
        if (g->Rotation == 0) {
            worldX_ = x;
            worldY_ = y;
        } else {
            // Adds the group rotation to the point's angle around the group origin, keeping its
            // distance.
            const float angle = std::atan2(y - gy, x - gx) + g->Rotation;
            const float distance = std::hypot(x - gx, y - gy);
            worldX_ = gx + std::cos(angle) * distance;
            worldY_ = gy + std::sin(angle) * distance;
        }
    }
}

float GuiObject::WorldX() {
    // Nothing is cached between calls, so each getter reflects the latest changes.
    UpdateWorldData_();
    return worldX_;
}
float GuiObject::WorldY() {
    UpdateWorldData_();
    return worldY_;
}
float GuiObject::WorldRotation() {
    UpdateWorldData_();
    return worldRotation_;
}
float GuiObject::WorldScaleX() {
    UpdateWorldData_();
    return worldScaleX_;
}
float GuiObject::WorldScaleY() {
    UpdateWorldData_();
    return worldScaleY_;
}
float GuiObject::WorldWidth() {
    UpdateWorldData_();
    return worldWidth_;
}
float GuiObject::WorldHeight() {
    UpdateWorldData_();
    return worldHeight_;
}

bool GuiObject::PointInside(platform::Vec2f point) { return PointInside(point.x, point.y); }

bool GuiObject::PointInside(float x, float y) {
    GuiLayer* layer = Layer();
    if (!layer) return false;
    // The clip parent must contain the point as well; a widget clipping itself is not asked again.
    if (auto clip = ClipParent.lock(); clip && clip.get() != this && !clip->PointInside(x, y)) return false;
    // The pointer goes into layer space; the rectangle test then uses the negated world rotation.
    const platform::Vec2f q = layer->MapPointer({x, y});
    UpdateWorldData_();
    return framework::PointInRotatedRect(worldX_, worldY_, worldWidth_, worldHeight_, q.x, q.y, -worldRotation_,
                                         Handle.x, Handle.y);
}

bool GuiObject::RenderStateAllowed(int state) const {
    return std::find(AllowedStates.begin(), AllowedStates.end(), state) != AllowedStates.end();
}

bool GuiObject::IsGhosted(bool flag) const {
    for (const auto& g : Groups()) {
        if (g->Ghosted) return true;
    }
    return flag;
}

int GuiObject::RenderState() const {
    const bool focused = FocusedObject.lock().get() == this;
    // Ghosted (own flag or any group) beats Down, which beats Over, which beats Active; a state
    // not in AllowedStates falls through to the next or to Normal.
    if (IsGhosted(Ghosted)) return RenderStateAllowed(GuiState::Ghosted) ? GuiState::Ghosted : GuiState::Normal;
    if (Down) {
        if (RenderStateAllowed(GuiState::Down)) return GuiState::Down;
        if (focused && RenderStateAllowed(GuiState::Active)) return GuiState::Active;
        return GuiState::Normal;
    }
    if (MouseOver && RenderStateAllowed(GuiState::Over)) return GuiState::Over;
    if (focused && RenderStateAllowed(GuiState::Active)) return GuiState::Active;
    return GuiState::Normal;
}

platform::Color GuiObject::Brightness(platform::Color c) const {
    // Each group's Color multiplies in, then the layer's unless it is all zero.
    for (const auto& g : Groups()) c = c * g->Color;
    if (GuiLayer* layer = Layer(); layer && !layer->Color.AllZero()) c = c * layer->Color;
    return c;
}

bool GuiObject::PointerOver() const {
    GuiLayer* layer = Layer();
    if (!layer) return false;
    const platform::Vec2i mouse = layer->WindowMouse();
    // PointInside refreshes the cached world data, hence the const_cast.
    return const_cast<GuiObject*>(this)->PointInside(platform::Vec2f(mouse));
}

bool GuiObject::MouseHit(int button) const {
    GuiLayer* layer = Layer();
    return layer && layer->MouseHit(button);
}

bool GuiObject::MouseDown(int button) const {
    GuiLayer* layer = Layer();
    return layer && layer->MouseDown(button);
}

bool GuiObject::MouseReleased(int button) const {
    GuiLayer* layer = Layer();
    return layer && layer->MouseReleased(button);
}

platform::Vec2i GuiObject::WindowMouse_() const {
    GuiLayer* layer = Layer();
    return layer ? layer->WindowMouse() : platform::Vec2i{0, 0};
}

void GuiObject::SendMessage(const std::string& event) {
    // Unnamed widgets and empty events post nothing.
    if (Name.empty() || event.empty()) return;
    std::string text;
    auto groups = Groups();
    // Outermost group first, skipping unnamed ones: groups "Main", "Tools", widget "Save", event
    // "Hit" give "Main|Tools|Save=Hit".
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        if (!(*it)->Name.empty()) text += (*it)->Name + "|";
    }
    text += Name + "=" + event;
    // An identical pending message is left as it is.
    if (framework::Message::Contains(text, this)) return;
    // One pending message per widget and event: an older one posted under
    // another name or path makes way, so the list stays bounded.
    while (framework::Message::Get("=" + event, this)) {
    }
    framework::Message::Create(text, this);
}

bool GuiObject::EditorSelected_() const {
    GuiLayer* layer = Layer();
    return layer && layer->EditorMode && layer->Dragged.get() == this;
}

void GuiObject::DrawDebugBounds_(platform::Canvas& canvas) {
    // SelectionMode 1 fills the bounds, 2 outlines them, 0 draws nothing.
    if (!DebugBounds || framework::SelectionMode == 0) return;
    const float w = Width();
    const float h = Height();
    canvas.PushMatrix();
    canvas.Translate(X(), Y());
    canvas.Rotate(-Rotation);
    canvas.BlendMode(framework::SelectionBlend);
    canvas.Color(framework::SelectionColor);
    if (framework::SelectionMode == 1) {
        canvas.DrawRect(-w * Handle.x, -h * Handle.y, w * ScaleX, h * ScaleY);
    } else if (framework::SelectionMode == 2) {
        framework::DrawRectOutline(canvas, -w * Handle.x, -h * Handle.y, static_cast<int>(w * ScaleX),
                                   static_cast<int>(h * ScaleY), 1);
    }
    canvas.PopMatrix();
}

void GuiObject::DrawSelection_(platform::Canvas& canvas) {
    const float w = Width();
    const float h = Height();
    canvas.PushMatrix();
    canvas.Translate(X(), Y());
    canvas.Rotate(-Rotation);
    canvas.BlendMode(framework::GuiSelectionBlend);
    canvas.Color(framework::GuiSelectionColor);
    framework::DrawRectOutline(canvas, -w * Handle.x, -h * Handle.y, static_cast<int>(w), static_cast<int>(h), -2);
    canvas.PopMatrix();
}

void GuiObject::ApplyDrawData_(platform::Canvas& canvas, const framework::DrawData& data) const {
    // Passes position, scaled size, negated rotation, handle and the group- and layer-adjusted
    // colour.
    data.Apply(canvas, X(), Y(), Width() * ScaleX, Height() * ScaleY, -Rotation, Handle.x, Handle.y, Brightness(Color));
}

void GuiObject::DrawOverlays_(platform::Canvas& canvas) {
    DrawDebugBounds_(canvas);
    // The selection outline marks only the widget the editor is dragging.
    if (EditorSelected_()) DrawSelection_(canvas);
}

}  // namespace kestrum::gui
