/*
 * Holds a layer's objects in a grid of cells, each a list of objects filed by their position, and
 * runs the layer's update and draw passes through a camera. The grid starts at 3 by 3 and grows on
 * demand up to MaxCells per axis. Positions beyond that limit land in the last cell of the axis,
 * and negative positions land in the first. For each pass, CullRect_ turns the camera into a
 * rectangle in layer units, and CullLayerObjects_ gathers the enabled objects of the cells around
 * it, floating objects last. Scene membership, lookups by name and mouse queries go through the
 * owning Scene, which may be null.
 */
#include "kestrum-scenegraph/layer.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "kestrum-scenegraph/camera.h"
#include "kestrum-scenegraph/layergroup.h"
#include "kestrum-scenegraph/scene.h"
#include "platform/log.h"

namespace kestrum::scenegraph {

using platform::Vec2f;

// The layer owns a task manager of its own; its update pass only updates objects that ManagedBy
// reports as run by this manager.
Layer::Layer() : TaskManager(std::make_shared<framework::TaskManager>()), Grid_(3, 3) {}

Layer::~Layer() {
    // Objects kept alive elsewhere must not point at a layer that is gone.
    for (int column = 0; column < Grid_.Columns(); ++column) {
        for (int row = 0; row < Grid_.Rows(); ++row) {
            ObjectList* cell = Grid_(column, row).get();
            if (cell == nullptr) continue;
            for (auto& object : *cell) {
                object->Layer_ = nullptr;
                object->Cell_ = nullptr;
            }
        }
    }
}

std::shared_ptr<Layer> Layer::New(scenegraph::Scene* scene) {
    auto layer = std::make_shared<Layer>();
    // Joining the scene needs shared_from_this, so New makes the shared pointer first and joins
    // afterwards.
    layer->Scene(scene);
    return layer;
}

// --- Scene membership -------------------------------------------------------

void Layer::Remove() {
    // A tattooed layer ignores Remove and stays in its scene.
    if (Tattooed) return;
    if (Scene_ != nullptr) Scene(nullptr);
}

void Layer::Scene(scenegraph::Scene* scene) {
    // Held so that dropping the layer from its old scene's list, perhaps its last owner, cannot
    // destroy it during the call. Setting the same scene again moves the layer to the end of that
    // scene's list.
    auto self = shared_from_this();
    if (Scene_ != nullptr) RemoveEach(Scene_->Layers, this);
    Scene_ = scene;
    if (scene != nullptr) scene->Layers.Add(self);
}

void Layer::Insert(scenegraph::Scene* scene, int index) {
    auto self = shared_from_this();
    if (Scene_ != nullptr) RemoveEach(Scene_->Layers, this);
    Scene_ = scene;
    // The index is clamped: with 3 layers, an index of 10 appends at 3, and -1 inserts at the
    // front.
    if (scene != nullptr) scene->Layers.Insert(std::clamp(index, 0, scene->Layers.Length()), self);
}

platform::Window* Layer::View() const { return Scene_ != nullptr ? Scene_->View : nullptr; }

void Layer::Center() {
    const platform::Window* view = View();
    if (view == nullptr) return;
    // The view's centre in whole pixels.
    const int centreX = view->Width() / 2;
    // The halves are taken in whole pixels, so a view 801 wide gives 400. Offset then puts the
    // layer's centre there.
    const int centreY = view->Height() / 2;
    Offset = {static_cast<float>(centreX) - Width * 0.5f, static_cast<float>(centreY) - Height * 0.5f};
}

FoundObject Layer::GetObject(const std::string& name) {
    // The layer's own name is tested before any object's.
    if (Name == name) return {shared_from_this(), nullptr};
    std::shared_ptr<LayerObject> found;
    ForEachObject_([&](const LayerObjectPtr& object) {
        // Once an object is found, the walk still visits the rest but searches no further, so the
        // first match in column-then-row order wins.
        if (!found) found = object->GetObject(name);
    });
    return {nullptr, found};
}

// --- The grid ---------------------------------------------------------------

template <typename F>
void Layer::ForEachObject_(F&& f) const {
    // Visits the grid column by column, each column row by row, and each cell in list order; cells
    // never used stay null and are skipped.
    for (int column = 0; column < Grid_.Columns(); ++column) {
        for (int row = 0; row < Grid_.Rows(); ++row) {
            const ObjectList* cell = Grid_(column, row).get();
            if (cell == nullptr) continue;
            for (const auto& object : *cell) f(object);
        }
    }
}

namespace {

// The column (or row) of a coordinate: negative coordinates fall into the
// first, those beyond the grid's bound into the last.
int CellOf(int units, int cellSize) { return std::min(std::max(units, 0) / cellSize, Layer::MaxCells - 1); }

}  // namespace

ObjectList* Layer::Expand_(int x, int y) {
    // With cells 64 wide, x = 130 falls in column 2 and x = -5 in column 0.
    const int column = CellOf(x, CellSize_.x);
    const int row = CellOf(y, CellSize_.y);
    Grid_ = framework::ExpandArray(std::move(Grid_), column + 1, row + 1);
    auto& cell = Grid_(column, row);
    // A cell is created on first use, so the result is never null.
    if (!cell) cell = std::make_unique<ObjectList>();
    return cell.get();
}

ObjectList* Layer::GetLayerObjects(int x, int y, bool units) {
    ObjectList* cell = Expand_(x, y);
    if (units) return cell;
    // With units false, x and y are a column and row, and a cell outside the grid gives null.
    return Grid_.InRange(x, y) ? Grid_(x, y).get() : nullptr;
}

void Layer::TileSize(platform::Vec2i size) {
    // Sizes below 1 are ignored, which also keeps CellOf from dividing by zero.
    if (size.x < 1 || size.y < 1) return;
    CellSize_ = size;
    // A snapshot, so that every object is visited once even when it moves
    // into a cell that the walk has not reached yet.
    ObjectList all = GetAllObjects();
    // Each object refiles itself under the new cell size.
    for (auto& object : all) object->UpdateLocation_();
}

ObjectList Layer::GetAllObjects() const {
    ObjectList list;
    ForEachObject_([&](const LayerObjectPtr& object) { list.Add(object); });
    return list;
}

void Layer::CullLayerObjects_(ObjectList& list, int x, int y, int w, int h) {
    list.Clear();
    // An empty grid yields an empty list.
    if (Grid_.Columns() == 0 || Grid_.Rows() == 0) return;
    // The range of cells visited on one axis, [first, end), in 64 bits so
    // that far views and wide margins cannot overflow. A margin of 0 still
    // visits one cell on each side beyond the view. A view beyond the grid's
    // bound looks at its last cells, where the objects out there are filed.
    const auto range = [](int position, int extent, int cell, int margin, std::int64_t& first, std::int64_t& end) {
        const std::int64_t at = position / cell;
        // For cells 64 wide, x = 130, w = 320 and a margin of 0: at = 2, so the columns run from 1
        // up to but not including 9. With a margin of 2, they run from 0 to 11.
        first = std::min<std::int64_t>(at, MaxCells - 1) - (margin == 0 ? 1 : margin);
        end = at + extent / cell + (margin == 0 ? 2 : 2 * std::int64_t{margin});
    };
    std::int64_t firstColumn, endColumn, firstRow, endRow;
    range(x, w, CellSize_.x, CullMargin.x, firstColumn, endColumn);
    range(y, h, CellSize_.y, CullMargin.y, firstRow, endRow);
    // The grid only grows when both ranges end at or after the first cell, and by at most MaxCells
    // on an axis; the range is then clamped to the grid.
    if (endColumn >= 0 && endRow >= 0) {
        const auto bounded = [](std::int64_t end) {
            return static_cast<int>(std::min<std::int64_t>(end + 1, MaxCells));
        };
        Grid_ = framework::ExpandArray(std::move(Grid_), bounded(endColumn), bounded(endRow));
    }
    firstColumn = std::max<std::int64_t>(firstColumn, 0);
    firstRow = std::max<std::int64_t>(firstRow, 0);
    endColumn = std::min<std::int64_t>(endColumn, Grid_.Columns());
    endRow = std::min<std::int64_t>(endRow, Grid_.Rows());
    // Floating objects are gathered apart and appended after all others, so they come last in both
    // the update and the draw order (before any sorting).
    FloatingList.Clear();
    for (int column = static_cast<int>(firstColumn); column < endColumn; ++column) {
        for (int row = static_cast<int>(firstRow); row < endRow; ++row) {
            const ObjectList* cell = Grid_(column, row).get();
            if (cell == nullptr) continue;
            for (const auto& object : *cell) {
                if (!object->Enabled()) continue;
                (object->Floating ? FloatingList : list).Add(object);
            }
        }
    }
    for (const auto& object : FloatingList) list.Add(object);
}

ObjectList Layer::GetAllLayerObjects(bool enabled, bool visible) const {
    ObjectList list;
    ForEachObject_([&](const LayerObjectPtr& object) {
        // Both flags must match exactly: (true, true) keeps only enabled visible objects, and
        // (false, false) only disabled hidden ones.
        if (object->Enabled() == enabled && object->Visible == visible) list.Add(object);
    });
    return list;
}

int Layer::CountLayerObjects() const {
    int count = 0;
    ForEachObject_([&](const LayerObjectPtr&) { ++count; });
    return count;
}

void Layer::Scroll(float dx, float dy) {
    // Only enabled, visible objects are moved.
    for (auto& object : GetAllLayerObjects(true, true)) {
        object->X(object->X() + dx);
        object->Y(object->Y() + dy);
    }
}

void Layer::Groupify() {
    for (auto& object : GetAllLayerObjects(true, true)) {
        // Only objects with no group and a non-empty Groupify name take part, and a match that is
        // not a LayerGroup, or is the object itself, is ignored.
        if (object->Group() != nullptr || object->Groupify().empty()) continue;
        FoundObject found = GetObject(object->Groupify());
        auto group = std::dynamic_pointer_cast<LayerGroup>(found.Object);
        if (group && group != object) object->Group(group.get());
    }
}

void Layer::Clear() {
    // Works on a snapshot, since each Discard may change the cells being walked.
    for (auto& object : GetAllObjects()) object->Discard();
}

void Layer::ShowTilemapCounts() const {
    bool problems = false;
    for (int column = 0; column < Grid_.Columns(); ++column) {
        for (int row = 0; row < Grid_.Rows(); ++row) {
            const ObjectList* cell = Grid_(column, row).get();
            // Only cells holding more than one object are reported.
            if (cell == nullptr || cell->Length() <= 1) continue;
            problems = true;
            platform::Log("Layer '" + Name + "' has " + std::to_string(cell->Length()) + " objects at " +
                          std::to_string(column) + "," + std::to_string(row));
        }
    }
    if (!problems) platform::Log("No problems detected on layer '" + Name + "'");
}

// --- Mouse ------------------------------------------------------------------

namespace {

bool ButtonFlag(const std::array<bool, 4>& flags, int button) {
    // Buttons 1 to 3 index the flags directly, so index 0 is never read; any other button number
    // reads as false.
    return button >= 1 && button <= 3 && flags[static_cast<std::size_t>(button)];
}

}  // namespace

bool Layer::MouseDown(int button) const { return Scene_ != nullptr && ButtonFlag(Scene_->InputDevice.Down, button); }

bool Layer::MouseHit(int button) const { return Scene_ != nullptr && ButtonFlag(Scene_->InputDevice.Hit, button); }

bool Layer::MouseReleased(int button) const {
    return Scene_ != nullptr && ButtonFlag(Scene_->InputDevice.Released, button);
}

Vec2f Layer::GetMouseLocation(Camera* camera) const {
    const platform::Window* view = View();
    // With no camera or view, or when the camera cannot map the point, the result is (0, 0).
    if (camera == nullptr || view == nullptr) return {};
    const platform::Vec2i mouse = view->MouseLocation();
    // The camera's centre offset is truncated to whole pixels before it is added to the window
    // mouse position.
    const Vec2f shifted{static_cast<float>(mouse.x + TruncToInt(camera->CenterOffset.x)),
                        static_cast<float>(mouse.y + TruncToInt(camera->CenterOffset.y))};
    Vec2f result;
    return camera->WindowToLayer_(this, shifted, result) ? result : Vec2f{};
}

std::shared_ptr<LayerObject> Layer::GetLayerObject(Camera* camera, int x, int y, bool enabled, bool visible) {
    // Only the objects filed in the cell of (x, y) are tested, from the last in the list to the
    // first.
    ObjectList* cell = Expand_(x, y);
    for (int i = cell->Length() - 1; i >= 0; --i) {
        // The guard and the held copy cover a PointInside that shortens the cell during the walk.
        if (i >= cell->Length()) continue;
        LayerObjectPtr object = (*cell)[i];
        if (object->Enabled() != enabled || object->Visible != visible) continue;
        if (object->PointInside(camera, Vec2f{static_cast<float>(x), static_cast<float>(y)})) return object;
    }
    return nullptr;
}

// --- The camera passes ------------------------------------------------------

void Layer::CullRect_(Camera* camera, int& x, int& y, int& w, int& h) const {
    x = TruncToInt(camera->Position.x * Parallax.x);
    y = TruncToInt(camera->Position.y * Parallax.y);
    w = h = 0;
    // A zero zoom or scale gives an empty rectangle rather than a division by zero. Otherwise,
    // with a zoom of 2, a scale of 1 and an 800 by 600 viewport, w = 400 and h = 300.
    if (camera->Zoom == 0 || camera->Scale.x == 0 || camera->Scale.y == 0) return;
    const platform::Recti viewport = camera->Viewport();
    w = TruncToInt(TruncToInt(viewport.Width() / camera->Zoom) / camera->Scale.x);
    h = TruncToInt(TruncToInt(viewport.Height() / camera->Zoom) / camera->Scale.y);
}

void Layer::UpdateObjects_(Camera* camera) {
    if (camera == nullptr || Scene_ == nullptr) return;
    int x, y, w, h;
    CullRect_(camera, x, y, w, h);
    CullLayerObjects_(UpdateList, x, y, w, h);
    const int stamp = Scene_->FrameNumber;
    const bool paused = framework::TasksPaused();
    for (int i = 0; i < UpdateList.Length(); ++i) {
        // Frozen is checked per object, so freezing the clock from an OnUpdate skips the rest of
        // the pass.
        if (framework::TasksFrozen()) continue;
        LayerObjectPtr object = UpdateList[i];
        if (!object->ManagedBy(TaskManager)) continue;
        // The frame stamp keeps an object shown by several cameras from updating more than once in
        // a frame.
        if (object->UpdateStamp == stamp) continue;
        if (!object->Enabled()) continue;
        if (object->Pausable && paused) continue;
        object->OnUpdate();
        object->UpdateStamp = stamp;
    }
}

void Layer::DrawObjects_(platform::Canvas& canvas, Camera* camera) {
    if (camera == nullptr) return;
    int x, y, w, h;
    CullRect_(camera, x, y, w, h);
    CullLayerObjects_(DrawList, x, y, w, h);
    if (Sorter) Sorter->Sort(DrawList);
    // An all-zero ambient light means the layer is drawn unlit.
    const bool lit = !AmbientLight.AllZero();
    if (lit) {
        canvas.AmbientLight(AmbientLight);
        canvas.BeginLighting();
    }
    for (int i = 0; i < DrawList.Length(); ++i) {
        LayerObjectPtr object = DrawList[i];
        // Invisible objects are culled into the list but not drawn.
        if (object->Visible) object->Draw(canvas);
    }
    if (lit) canvas.EndLighting();
}

void Layer::Draw_(platform::Canvas& canvas, Camera* camera) {
    if (camera == nullptr) return;
    canvas.PushMatrix();
    // The camera position is scaled by Parallax, then the layer's Offset is added; the background,
    // objects, overlay and foreground are drawn in that order within this one transform.
    canvas.Translate(-camera->Position.x * Parallax.x, -camera->Position.y * Parallax.y);
    canvas.Translate(Offset.x, Offset.y);
    DrawBackground(canvas);
    DrawObjects_(canvas, camera);
    DrawOverlay(canvas);
    DrawForeground(canvas);
    canvas.PopMatrix();
}

}  // namespace kestrum::scenegraph
