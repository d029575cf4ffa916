/*
 * Holds a layer's top-level widgets in Objects, maps window points into layer space, and runs the
 * per-frame update, draw and key passes over them. Update refreshes input, updates the modal
 * widget alone if one is set (otherwise every widget), picks or drops the dragged widget, then
 * moves it by the layer-space mouse delta since the last frame. Draw sets viewport, clear colour
 * and the offset/scale/position transform, draws the other widgets dimmed while a modal is set,
 * then the modal, then the editor bar. Sizes come from the window when one was given, otherwise
 * from the fixed size; the free functions forward to each non-null layer of a list.
 */
#include "kestrum-gui/guilayer.h"

#include <algorithm>
#include <cmath>

#include "kestrum-gui/gui.h"

namespace kestrum::gui {

GuiLayer::GuiLayer(platform::Window* window) : window_(window) {}

GuiLayer::GuiLayer(platform::Vec2i windowSize) : size_(windowSize) {}

GuiLayer::~GuiLayer() {
    // Widgets that outlive the layer must not point back at it.
    for (const auto& object : Objects) {
        // Only widgets that still name this layer are cleared; one already moved elsewhere keeps
        // its new layer.
        if (object->Layer_ == this) object->Layer_ = nullptr;
    }
}

int GuiLayer::WindowWidth() const { return window_ ? window_->Width() : size_.x; }

int GuiLayer::WindowHeight() const { return window_ ? window_->Height() : size_.y; }

platform::Vec2i GuiLayer::WindowMouse() const {
    // Without a window the global mouse position is used, so both paths give window coordinates.
    return window_ ? window_->MouseLocation() : platform::Mouse().Location();
}

void GuiLayer::SetVirtualWidth(float width) {
    // A non-positive width is ignored, which also keeps the division defined.
    if (width <= 0) return;
    // Both axes get the same scale, e.g. a 1280-wide window with width 640 gives 2.
    const float s = static_cast<float>(WindowWidth()) / width;
    VirtualScale = s;
    ScaleX = s;
    ScaleY = s;
}

void GuiLayer::SetVirtualHeight(float height) {
    if (height <= 0) return;
    const float s = static_cast<float>(WindowHeight()) / height;
    VirtualScale = s;
    ScaleX = s;
    ScaleY = s;
}

void GuiLayer::SetVirtualResolution(float width, float height) {
    if (width <= 0 || height <= 0) return;
    const float w = static_cast<float>(WindowWidth());
    const float h = static_cast<float>(WindowHeight());
    // Fits both axes: if the window is at least as tall for its width as the virtual area, width
    // decides, else height. With a 1600x900 window and 800x600, 0.5625 < 0.75, so s = 900/600 =
    // 1.5; a zero window width takes the height branch.
    const float s = (w > 0 && h / w >= height / width) ? w / width : h / height;
    ScaleX = s;
    ScaleY = s;
    // VirtualWidth still uses the VirtualScale in force before the reset below. With it at 1 in
    // the example: 1200*0.5 - 1600*0.5 = -200, and Draw's Translate(-ViewOffset.x) shifts the
    // 1200-wide picture 200 right, centring it.
    ViewOffset.x = width * s * 0.5f - static_cast<float>(VirtualWidth()) * 0.5f;
    ViewOffset.y = height * s * 0.5f - static_cast<float>(VirtualHeight()) * 0.5f;
    VirtualScale = 1;
}

int GuiLayer::VirtualWidth() const {
    // Window width over VirtualScale, truncated; zero when no scale is set.
    return VirtualScale != 0 ? static_cast<int>(static_cast<float>(WindowWidth()) / VirtualScale) : 0;
}

int GuiLayer::VirtualHeight() const {
    return VirtualScale != 0 ? static_cast<int>(static_cast<float>(WindowHeight()) / VirtualScale) : 0;
}

platform::Vec2f GuiLayer::VirtualResolution() const {
    if (VirtualScale == 0) return {0, 0};
    return {static_cast<float>(WindowWidth()) / VirtualScale, static_cast<float>(WindowHeight()) / VirtualScale};
}

platform::Recti GuiLayer::Viewport() const {
    // An all-zero rectangle means no viewport was set, so the whole window is used.
    if (!viewport_.AllZero()) return viewport_;
    return {0, 0, WindowWidth(), WindowHeight()};
}

namespace {

// Steps 2 to 5 of the pointer mapping, from a point already moved by the view offset.
platform::Vec2f MapFromOffset(const GuiLayer& layer, platform::Vec2f p) {
    // A zero scale is treated as 1 so the divisions below stay defined.
    const float sx = layer.ScaleX != 0 ? layer.ScaleX : 1;
    const float sy = layer.ScaleY != 0 ? layer.ScaleY : 1;
    const platform::Recti viewport = layer.Viewport();
    // Undoes Draw's scale and removes the viewport origin.
    p = {p.x / sx - static_cast<float>(viewport.min.x) / sx, p.y / sy - static_cast<float>(viewport.min.y) / sy};
    if (layer.Rotation != 0) {
        // Undoes the layer rotation by turning the point about CameraPosition by minus Rotation.
        const platform::Vec2f d = p - layer.CameraPosition;
        const float angle = std::atan2(d.y, d.x) - layer.Rotation;
        const float distance = std::hypot(d.x, d.y);
        p = layer.CameraPosition + platform::Vec2f{std::cos(angle) * distance, std::sin(angle) * distance};
    }
    if (layer.Zoom != 1 && layer.Zoom != 0) {
        // Same as pivot + (p - pivot) / zoom: zoom 2, pivot (100,100), p (300,100) gives
        // (200,100).
        p = p / layer.Zoom + layer.ZoomPivot - layer.ZoomPivot / layer.Zoom;
    }
    // The layer position is removed last because Draw applies it after the scale.
    return {p.x - layer.X, p.y - layer.Y};
}

}  // namespace

platform::Vec2f GuiLayer::MapPointer(platform::Vec2f windowPoint) const {
    return MapFromOffset(*this, windowPoint + ViewOffset);
}

platform::Vec2i GuiLayer::GetMouseLocation() const {
    const platform::Vec2i mouse = WindowMouse();
    // Unlike MapPointer, the offset is truncated to whole pixels before it is added, and the
    // result is truncated too.
    const platform::Vec2f p{static_cast<float>(mouse.x + static_cast<int>(ViewOffset.x)),
                            static_cast<float>(mouse.y + static_cast<int>(ViewOffset.y))};
    const platform::Vec2f q = MapFromOffset(*this, p);
    return {static_cast<int>(q.x), static_cast<int>(q.y)};
}

bool GuiLayer::PointInViewport(int x, int y) const {
    const platform::Recti v = Viewport();
    // Both edges count as inside.
    return x >= v.min.x && x <= v.max.x && y >= v.min.y && y <= v.max.y;
}

bool GuiLayer::MouseHit(int button) const {
    // Only buttons 1 to 3 are read; any other number answers false without indexing.
    return button >= 1 && button <= 3 && InputDevice.Hit[static_cast<std::size_t>(button)];
}

bool GuiLayer::MouseDown(int button) const {
    return button >= 1 && button <= 3 && InputDevice.Down[static_cast<std::size_t>(button)];
}

bool GuiLayer::MouseReleased(int button) const {
    return button >= 1 && button <= 3 && InputDevice.Released[static_cast<std::size_t>(button)];
}

void GuiLayer::Update() {
    if (!Active) return;
    // Input is refreshed first so every widget this frame reads the same state.
    InputDevice.Update();
    const std::int64_t frame = platform::Mouse().Frames();
    // A first call, or a gap of more than one mouse frame (e.g. last 10, now 12), triggers Resume_
    // before events are handled; frame 11 would not.
    if (!lastFrame_ || frame > *lastFrame_ + 1) Resume_();
    lastFrame_ = frame;
    UpdateEvents_();

    // The local copy keeps the modal alive through its own callbacks; Enabled is checked again
    // because Update_ may disable it.
    if (std::shared_ptr<GuiObject> modal = Modal) {
        if (modal->Enabled()) modal->Update_();
        if (modal->Enabled()) modal->OnUpdate();
    } else {
        // A copy is walked so widgets can join or leave the layer while updating.
        const std::vector<std::shared_ptr<GuiObject>> objects = Objects.Data();
        for (const auto& object : objects) {
            if (object->Enabled()) object->Update_();
            if (object->Enabled()) object->OnUpdate();
        }
    }

    // In editor mode any pressed widget can be grabbed; otherwise only Draggable ones.
    if (EditorMode) {
        UpdateEditorSelection_();
    } else {
        UpdateDraggables_();
    }

    const platform::Vec2i mouse = GetMouseLocation();
    if (Dragged) {
        // X_ is changed directly; LastMouse is updated every frame, so a new drag starts without a
        // jump.
        Dragged->X_ += static_cast<float>(mouse.x - LastMouse.x);
        Dragged->Y_ += static_cast<float>(mouse.y - LastMouse.y);
    }
    LastMouse = mouse;
}

void GuiLayer::UpdateDraggables_() {
    if (!Dragged) {
        if (Current && Current->Down && Current->Draggable) {
            Dragged = Current;
            // Brought to the top: drawn last and tried first.
            if (Dragged->Layer_) Dragged->Layer(Dragged->Layer_);
        }
    } else if (!Dragged->Down) {
        Dragged = nullptr;
    }
}

void GuiLayer::Draw(platform::Canvas& canvas) {
    if (!Active) return;
    const auto font = canvas.Font();
    canvas.PushMatrix();
    if (!viewport_.AllZero()) canvas.Viewport(viewport_);
    if (!ClearColor.AllZero()) canvas.Clear(ClearColor);
    // Same order as ApplyTransform; MapFromOffset undoes it in reverse.
    canvas.Translate(-ViewOffset.x, -ViewOffset.y);
    canvas.Scale(ScaleX, ScaleY);
    canvas.Translate(X, Y);
    const bool lighting = !AmbientLight.AllZero();
    if (lighting) {
        canvas.AmbientLight(AmbientLight);
        canvas.BeginLighting();
    }

    const platform::Color saved = Color;
    const std::shared_ptr<GuiObject> modal = Modal;
    // Widgets fold a non-zero layer Color into their brightness, so this dims them; it is restored
    // before the modal is drawn, leaving the modal undimmed.
    if (modal) Color = Color.AllZero() ? ModalDimColor : Color * ModalDimColor;
    const std::vector<std::shared_ptr<GuiObject>> objects = Objects.Data();
    for (const auto& object : objects) {
        if (object != modal && object->Enabled() && object->Visible) object->Draw(canvas);
    }
    Color = saved;
    if (modal && modal->Enabled() && modal->Visible) modal->Draw(canvas);

    if (lighting) canvas.EndLighting();
    canvas.PopMatrix();
    // The font is restored after widgets may have changed it; the editor bar is drawn after
    // PopMatrix, in window coordinates.
    canvas.Font(font);
    if (EditorMode) DrawDebugEditor_(canvas);
}

void GuiLayer::SendKeyEvent(const platform::KeyEvent& event) {
    // With KeyEvents off, neither widgets nor the editor get the event.
    if (!KeyEvents) return;
    const std::vector<std::shared_ptr<GuiObject>> objects = Objects.Data();
    for (const auto& object : objects) {
        if (object->Enabled() && object->KeyEvents) object->SendKeyEvent_(event);
    }
    if (EditorMode) OnDebugEditorKeyEvents_(event);
}

std::shared_ptr<GuiObject> GuiLayer::GetObject(const std::string& name) {
    for (const auto& object : Objects) {
        // Each top-level widget searches itself; the first hit in list order wins.
        if (auto found = object->GetObject(name)) return found;
    }
    return nullptr;
}

void GuiLayer::ZSort() {
    // Highest Z first, and Draw walks the list in order, so low Z ends on top; equal Z keep their
    // order.
    std::stable_sort(
        Objects.begin(), Objects.end(),
        [](const std::shared_ptr<GuiObject>& a, const std::shared_ptr<GuiObject>& b) { return a->Z > b->Z; });
}

void GuiLayer::ApplyTransform(platform::Canvas& canvas) const {
    canvas.Translate(-ViewOffset.x, -ViewOffset.y);
    canvas.Scale(ScaleX, ScaleY);
    canvas.Translate(X, Y);
}

void GuiLayer::ApplyViewport(platform::Canvas& canvas) const {
    // Only viewport and scale, without the view offset or layer position.
    if (!viewport_.AllZero()) canvas.Viewport(viewport_);
    canvas.Scale(ScaleX, ScaleY);
}

void Update(const std::vector<GuiLayer*>& layers) {
    for (GuiLayer* layer : layers) {
        if (layer) layer->Update();
    }
}

void Draw(const std::vector<GuiLayer*>& layers, platform::Canvas& canvas) {
    for (GuiLayer* layer : layers) {
        if (layer) layer->Draw(canvas);
    }
}

void SendKeyEvent(const platform::KeyEvent& event, const std::vector<GuiLayer*>& layers) {
    for (GuiLayer* layer : layers) {
        if (layer) layer->SendKeyEvent(event);
    }
}

void Update(GuiLayer& layer) { layer.Update(); }

void Draw(GuiLayer& layer, platform::Canvas& canvas) { layer.Draw(canvas); }

void SendKeyEvent(const platform::KeyEvent& event, GuiLayer& layer) { layer.SendKeyEvent(event); }

}  // namespace kestrum::gui
