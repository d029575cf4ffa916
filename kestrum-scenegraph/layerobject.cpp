/*
 * Keeps scene objects placed in exactly one of three ways (free, filed in a layer grid cell, or a
 * member of a group) and answers questions about them: world transforms, collision registration,
 * mouse tests, debug overlays and copying. The Layer and Group setters each leave the other
 * placement before taking the new one, and every position setter re-files the object through
 * UpdateLocation_. Group members have no Layer_ of their own, so layer lookups go through
 * RootGroup, and world values are rebuilt by walking the Group_ chain from the innermost group
 * outward. Placing an object calls shared_from_this, so the object must already be owned by a
 * std::shared_ptr.
 */
#include "kestrum-scenegraph/layerobject.h"

#include <cmath>
#include <string>

#include "kestrum-framework/axissign.h"
#include "kestrum-framework/debugtools.h"
#include "kestrum-framework/gfx.h"
#include "kestrum-framework/math.h"
#include "kestrum-scenegraph/camera.h"
#include "kestrum-scenegraph/collisionmonitor.h"
#include "kestrum-scenegraph/layer.h"
#include "kestrum-scenegraph/layergroup.h"
#include "kestrum-scenegraph/scene.h"
#include "platform/input.h"

namespace kestrum::scenegraph {

using platform::Vec2f;

LayerObject::LayerObject() = default;

LayerObject::LayerObject(int kind) : Kind_(kind) {}

// --- Placement --------------------------------------------------------------

void LayerObject::UpdateLocation_() {
    if (Layer_ == nullptr) return;
    // The cell is chosen by the truncated position, so a move that stays inside the same cell
    // returns at the next check and changes no list.
    ObjectList* cell = Layer_->Expand_(TruncToInt(Location_.x), TruncToInt(Location_.y));
    if (cell == Cell_) return;
    // This reference is taken before the old cell drops its entry, because that cell may hold the
    // last owner and would otherwise destroy the object mid-move.
    auto self = std::static_pointer_cast<LayerObject>(shared_from_this());
    if (Cell_ != nullptr) RemoveEach(*Cell_, this);
    cell->Add(self);
    Cell_ = cell;
}

void LayerObject::X(float x) {
    Location_.x = x;
    UpdateLocation_();
}

void LayerObject::Y(float y) {
    Location_.y = y;
    UpdateLocation_();
}

void LayerObject::Location(Vec2f location) {
    Location_ = location;
    UpdateLocation_();
}

void LayerObject::Layer(scenegraph::Layer* layer) {
    // The cell or group may hold the last reference to this object. An
    // object that nothing owns cannot be filed: fail before changing anything.
    auto keep = layer != nullptr ? std::static_pointer_cast<LayerObject>(shared_from_this()) : Self_();
    // Cell_ is cleared here so that UpdateLocation_ never sees the old cell as current. Setting
    // the same layer again therefore re-adds the object at the end of its cell list instead of
    // returning early.
    if (Layer_ != nullptr && Cell_ != nullptr) {
        RemoveEach(*Cell_, this);
        Cell_ = nullptr;
    }
    // Each setter leaves the other placement first, so an object never keeps both Layer_ and
    // Group_ at once.
    if (Group_ != nullptr) Group(static_cast<LayerGroup*>(nullptr));
    Layer_ = layer;
    UpdateLocation_();
}

scenegraph::Layer* LayerObject::Layer() const {
    if (Group_ == nullptr) return Layer_;
    // A group member has a null Layer_, so its layer is the one that holds its outermost group;
    // RootGroup cannot be null here because Group_ is set.
    return RootGroup()->Layer_;
}

void LayerObject::Group(LayerGroup* group) {
    // When joining a group, shared_from_this fails before anything changes. When leaving, Self_
    // keeps the object alive while the old member list, possibly its last owner, drops it.
    auto keep = group != nullptr ? std::static_pointer_cast<LayerObject>(shared_from_this()) : Self_();
    if (Layer_ != nullptr) Layer(static_cast<scenegraph::Layer*>(nullptr));
    if (Group_ != nullptr) RemoveEach(Group_->Members, this);
    Group_ = group;
    // The member is appended, so it comes after the group's existing members.
    if (group != nullptr) group->Members.Add(keep);
}

void LayerObject::Group(const std::shared_ptr<LayerGroup>& group) { Group(group.get()); }

std::vector<LayerGroup*> LayerObject::Groups() const {
    std::vector<LayerGroup*> groups;
    for (LayerGroup* g = Group_; g != nullptr; g = g->Group_) groups.push_back(g);
    return groups;
}

LayerGroup* LayerObject::RootGroup() const {
    LayerGroup* root = Group_;
    while (root != nullptr && root->Group_ != nullptr) root = root->Group_;
    return root;
}

void LayerObject::Remove() {
    if (Tattooed) return;
    // The lists being left may hold the last references, so this keeps the object alive until
    // every step, ending with Enabled(false), has run.
    auto keep = Self_();
    if (TaskManager() != nullptr) TaskManager(nullptr);
    if (Layer_ != nullptr) Layer(static_cast<scenegraph::Layer*>(nullptr));
    if (Group_ != nullptr) Group(static_cast<LayerGroup*>(nullptr));
    if (ReaderMonitor_ != nullptr) CollisionRead(false);
    if (WriterMonitor_ != nullptr) CollisionWrite(false);
    Enabled(false);
}

void LayerObject::Discard() {
    if (Tattooed) return;
    // The qualified call skips virtual dispatch, so a derived override of Remove is not run by the
    // base Discard.
    LayerObject::Remove();
}

std::shared_ptr<LayerObject> LayerObject::GetObject(const std::string& name) {
    // Also null when the names match but nothing owns the object.
    return Name == name ? Self_() : nullptr;
}

// --- Collisions -------------------------------------------------------------

void LayerObject::Register_(bool on, bool reader) {
    // A reference to whichever slot applies, so one body serves both readers and writers and the
    // assignments below update the right member.
    CollisionMonitor*& current = reader ? ReaderMonitor_ : WriterMonitor_;
    if (!on) {
        if (current != nullptr) {
            // Leave_ may drop the last reference, so the object is kept alive until the slot is
            // cleared.
            auto keep = Self_();
            current->Leave_(this, reader);
            current = nullptr;
        }
        return;
    }
    // Only an object filed directly in a layer that belongs to a scene can register; group members
    // and free objects return silently.
    if (Layer_ == nullptr || Layer_->Scene() == nullptr) return;
    CollisionMonitor* monitor = Layer_->Scene()->CollisionMonitor.get();
    // Registering again with the same monitor is ignored, so no duplicate entry is added.
    if (monitor == nullptr || monitor == current) return;
    auto self = std::static_pointer_cast<LayerObject>(shared_from_this());
    // A monitor that was replaced must not keep a stale entry.
    if (current != nullptr) current->Leave_(this, reader);
    (reader ? monitor->Readers : monitor->Writers).Add(self);
    current = monitor;
}

void LayerObject::CollisionWrite(bool on) { Register_(on, false); }
void LayerObject::CollisionRead(bool on) { Register_(on, true); }

void LayerObject::OnOutro(const std::shared_ptr<LayerObject>&) {}
void LayerObject::OnCollision(const std::shared_ptr<LayerObject>&) {}

bool LayerObject::CollisionMethod(const std::shared_ptr<LayerObject>& other) {
    if (!other) return false;
    // Scaled sizes are truncated before the test: width 10 at scale 0.55 gives 5.5, which is
    // tested as 5.
    return framework::RectsOverlap(X(), Y(), TruncToInt(Width() * Scale.x), TruncToInt(Height() * Scale.y), other->X(),
                                   other->Y(), TruncToInt(other->Width() * other->Scale.x),
                                   TruncToInt(other->Height() * other->Scale.y), true);
}

// --- World data -------------------------------------------------------------

void LayerObject::UpdateWorldData_() {
    // Starts from local values; each pass of the loop maps them into the space of the next
    // enclosing group. Example: local (10, 0) in a group at (100, 50) with size 40x20, scale 1,
    // handle 0.5, zero ContentOrigin and zero rotation gives 10 + 100 - 20 = 90 and 0 + 50 - 10 =
    // 40, so (90, 40).
    WorldLocation_ = {X(), Y()};
    WorldRotation_ = Rotation;
    WorldScale_ = Scale;
    WorldWidth_ = Width() * Scale.x;
    WorldHeight_ = Height() * Scale.y;
    for (LayerGroup* g = Group_; g != nullptr; g = g->Group_) {
        const Vec2f centre{g->X(), g->Y()};
        WorldLocation_ -= g->ContentOrigin;
        WorldRotation_ -= framework::RotationSign * g->Rotation;
        WorldWidth_ *= g->Scale.x;
        WorldHeight_ *= g->Scale.y;
        WorldLocation_ = WorldLocation_ * g->Scale;
        // This shift moves the point from the group's content space to where the group's box
        // starts, given its position and handle.
        WorldLocation_.x += centre.x - g->Width() * g->Scale.x * g->Handle.x;
        WorldLocation_.y += centre.y - g->Height() * g->Scale.y * g->Handle.y;
        WorldScale_ = WorldScale_ * g->Scale;
        const float dx = WorldLocation_.x - centre.x;
        const float dy = WorldLocation_.y - centre.y;
        // The point is turned about the group's position in polar form. A point exactly on the
        // centre has d = 0 and stays there.
        const float d = std::sqrt(dx * dx + dy * dy);
        const float angle = std::atan2(dy, dx) - framework::RotationSign * g->Rotation;
        WorldLocation_ = {centre.x + d * std::cos(angle), centre.y + d * std::sin(angle)};
    }
}

float LayerObject::WorldX() {
    // The World* caches are refreshed only for group members; other objects answer from their
    // local values.
    if (Group_ == nullptr) return X();
    UpdateWorldData_();
    return WorldLocation_.x;
}

float LayerObject::WorldY() {
    if (Group_ == nullptr) return Y();
    UpdateWorldData_();
    return WorldLocation_.y;
}

float LayerObject::WorldRotation() {
    if (Group_ == nullptr) return Rotation;
    UpdateWorldData_();
    return WorldRotation_;
}

float LayerObject::WorldScaleX() {
    if (Group_ == nullptr) return Scale.x;
    UpdateWorldData_();
    return WorldScale_.x;
}

float LayerObject::WorldScaleY() {
    if (Group_ == nullptr) return Scale.y;
    UpdateWorldData_();
    return WorldScale_.y;
}

float LayerObject::WorldWidth() {
    if (Group_ == nullptr) return Width() * Scale.x;
    UpdateWorldData_();
    return WorldWidth_;
}

float LayerObject::WorldHeight() {
    if (Group_ == nullptr) return Height() * Scale.y;
    UpdateWorldData_();
    return WorldHeight_;
}

platform::Window* LayerObject::View() const {
    if (Layer_ == nullptr || Layer_->Scene() == nullptr) return nullptr;
    return Layer_->Scene()->View;
}

platform::Color LayerObject::Brightness(platform::Color color) const {
    // Tints from the innermost group outward, then by the layer. An all-zero layer colour counts
    // as no tint, for example white under a group colour of 0.5 ends as 0.5.
    for (LayerGroup* g = Group_; g != nullptr; g = g->Group_) color = color * g->Color;
    const scenegraph::Layer* layer = Group_ != nullptr ? Layer() : Layer_;
    if (layer != nullptr && !layer->Color.AllZero()) color = color * layer->Color;
    return color;
}

// --- Corners, point tests and the mouse -------------------------------------

namespace {

Vec2f Corner(const LayerObject& o, float sx, float sy) {
    const Vec2f position{o.X(), o.Y()};
    // The offset scales with Handle: width 20 with handle 0.5 puts TopLeft 10 left of X before
    // rotation.
    const Vec2f corner{position.x + sx * o.Width() * o.Handle.x, position.y + sy * o.Height() * o.Handle.y};
    return framework::RotatePoint(corner, position, o.Rotation);
}

}  // namespace

Vec2f LayerObject::TopLeft() const { return Corner(*this, -1, -1); }
Vec2f LayerObject::TopRight() const { return Corner(*this, 1, -1); }
Vec2f LayerObject::BottomLeft() const { return Corner(*this, -1, 1); }
Vec2f LayerObject::BottomRight() const { return Corner(*this, 1, 1); }

bool LayerObject::PointInside(Camera* camera, float x, float y) {
    const scenegraph::Layer* layer = Layer();
    if (camera == nullptr || layer == nullptr) return false;
    Vec2f q;
    // The window point is shifted by the camera's CenterOffset before it is mapped into layer
    // space; a failed mapping means no hit.
    if (!camera->WindowToLayer_(layer, Vec2f{x, y} + camera->CenterOffset, q)) return false;
    Vec2f position{X(), Y()};
    Vec2f size{Width() * Scale.x, Height() * Scale.y};
    float rotation = Rotation;
    if (Group_ != nullptr) {
        // A group member is tested with world values recomputed now, but with its own Handle.
        UpdateWorldData_();
        position = WorldLocation_;
        size = {WorldWidth_, WorldHeight_};
        rotation = WorldRotation_;
    }
    return framework::PointInRotatedRect(position.x, position.y, size.x, size.y, q.x, q.y,
                                         framework::RotationSign * rotation, Handle.x, Handle.y);
}

Vec2f LayerObject::GetMouseLocation(Camera* camera) const {
    const scenegraph::Layer* layer = Layer();
    return layer != nullptr ? layer->GetMouseLocation(camera) : Vec2f{};
}

bool LayerObject::MouseFlag_(int which, int button) const {
    const scenegraph::Layer* layer = Layer();
    if (layer == nullptr) return false;
    // which is 0 for down and 1 for hit; every other value means released.
    switch (which) {
        case 0: return layer->MouseDown(button);
        case 1: return layer->MouseHit(button);
        default: return layer->MouseReleased(button);
    }
}

bool LayerObject::MouseDown(int button) const { return MouseFlag_(0, button); }
bool LayerObject::MouseHit(int button) const { return MouseFlag_(1, button); }
bool LayerObject::MouseReleased(int button) const { return MouseFlag_(2, button); }

bool LayerObject::MouseDown(Camera* camera, int button) {
    // The && short-circuits, so the hit test, which may recompute world data, runs only when the
    // button state holds.
    return MouseDown(button) && PointInside(camera, platform::Mouse().X(), platform::Mouse().Y());
}

bool LayerObject::MouseHit(Camera* camera, int button) {
    return MouseHit(button) && PointInside(camera, platform::Mouse().X(), platform::Mouse().Y());
}

bool LayerObject::MouseReleased(Camera* camera, int button) {
    return MouseReleased(button) && PointInside(camera, platform::Mouse().X(), platform::Mouse().Y());
}

bool LayerObject::MouseOver(Camera* camera) {
    return PointInside(camera, platform::Mouse().X(), platform::Mouse().Y());
}

// --- Debug overlays ---------------------------------------------------------

void LayerObject::Draw(platform::Canvas& canvas) {
    // The flags overlay is shown when a flag number is set or when Properties exist.
    if (Flags != -1 || Properties) DrawFlags_(canvas);
    if (Selected) DrawSelected_(canvas);
}

void LayerObject::DrawFlags_(platform::Canvas& canvas) {
    const scenegraph::Layer* layer = Layer();
    if (layer != nullptr) {
        // A layer or its scene can switch this overlay off; a free object always draws it.
        if (!layer->DrawFlags) return;
        if (layer->Scene() != nullptr && !layer->Scene()->DrawFlags) return;
    }
    canvas.BlendMode(platform::BlendMode::Alpha);
    std::string label;
    if (Flags != -1) {
        // Only 0..7 have a palette entry; other numbers keep the colour.
        if (Flags >= 0 && Flags < static_cast<int>(framework::DebugPalette.size())) {
            canvas.Color(framework::DebugPalette[static_cast<std::size_t>(Flags)]);
        }
        // Flags 3 with Properties gives the label "3/P"; Properties alone gives "P".
        label = std::to_string(Flags);
    }
    if (Properties) {
        if (!label.empty()) label += "/";
        label += "P";
    }
    canvas.PushMatrix();
    canvas.Translate(X(), Y());
    // The outline is drawn at the position without Rotation, unlike the selection overlay.
    framework::DrawRectOutline(canvas, -Width() * Handle.x, -Height() * Handle.y, TruncToInt(Width()),
                               TruncToInt(Height()), 3);
    canvas.DrawText(label, 0, 0, 0.5f, 0.5f);
    canvas.PopMatrix();
}

void LayerObject::DrawSelected_(platform::Canvas& canvas) {
    const int mode = framework::SelectionMode;
    // Mode 1 fills the box and mode 2 outlines it; any other nonzero mode only pushes and pops the
    // matrix.
    if (mode == 0) return;
    const scenegraph::Layer* layer = Layer();
    if (layer != nullptr && !layer->DrawSelected) return;
    canvas.BlendMode(framework::SelectionBlend);
    canvas.Color(framework::SelectionColor);
    canvas.PushMatrix();
    canvas.Translate(X(), Y());
    canvas.Rotate(framework::RotationSign * Rotation);
    const float x = -Width() * Handle.x;
    const float y = -Height() * Handle.y;
    if (mode == 1) {
        canvas.DrawRect(x, y, Width(), Height());
    } else if (mode == 2) {
        framework::DrawRectOutline(canvas, x, y, TruncToInt(Width()), TruncToInt(Height()), 1);
    }
    canvas.PopMatrix();
}

// --- Copying ----------------------------------------------------------------

std::shared_ptr<LayerObject> CopyLayerObject(const std::shared_ptr<LayerObject>& source,
                                             const std::shared_ptr<LayerObject>& target) {
    if (!source || !target) return nullptr;
    // The task part is copied first, before the object fields.
    framework::CopyTask(source, target);
    target->BlendMode = source->BlendMode;
    target->Color = source->Color;
    target->GlobalProperties = source->GlobalProperties;
    target->Handle = source->Handle;
    target->Height_ = source->Height_;
    target->SourceConfig = source->SourceConfig;
    // Location_ is written directly, so a filed target is not re-filed here; its next position
    // setter does that.
    target->Location_ = source->Location_;
    target->Rotation = source->Rotation;
    target->Scale = source->Scale;
    target->Selected = source->Selected;
    target->Tattooed = source->Tattooed;
    target->Visible = source->Visible;
    target->Width_ = source->Width_;
    target->Z = source->Z;
    if (source->Properties) {
        // The target keeps its own Properties object, created only when missing, and receives a
        // copy of the data. GlobalProperties and SourceConfig, by contrast, end up shared with the
        // source.
        if (!target->Properties) target->Properties = std::make_shared<framework::Config>();
        target->Properties->CopyData(source->Properties);
    }
    return target;
}

}  // namespace kestrum::scenegraph
