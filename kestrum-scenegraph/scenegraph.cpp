// Module start-up, grid lookups, identifier checks, sprite synchronisation
// and split screens.
#include "kestrum-scenegraph/scenegraph.h"

#include "kestrum-framework/framework.h"
#include "kestrum-framework/utilities.h"
#include "platform/text.h"

namespace kestrum::scenegraph {

// Content caches shared by scene loading and virtual tile sets; null until InitScenegraphModule
// runs.
std::shared_ptr<framework::contentmanager::ContentManager> SceneLoaderContent;
std::shared_ptr<framework::contentmanager::ContentManager> VirtualTilesetContent;

void InitScenegraphModule() {
    // Only the first call does the work, so the framework is started once and the caches are made
    // once.
    static bool initialised = false;
    if (initialised) return;
    initialised = true;
    framework::InitFrameworkModule();
    SceneLoaderContent = std::make_shared<framework::contentmanager::ContentManager>();
    VirtualTilesetContent = std::make_shared<framework::contentmanager::ContentManager>();
}

// --- Neighbour lookups ------------------------------------------------------

std::shared_ptr<LayerObject> LayerObject::GetLayerObject(scenegraph::Layer* layer, int dx, int dy) {
    if (layer == nullptr) return nullptr;
    // The position plus the offset is truncated and clamped at 0 on each axis before Expand_ picks
    // the cell. Example: X 130.7 with dx -200 gives -69.3, truncated to -69 and clamped to 0. The
    // cell is then scanned from its end backwards, and the first object that is not this one, is
    // enabled and is visible is returned.
    const int tx = std::max(TruncToInt(static_cast<double>(X()) + dx), 0);
    const int ty = std::max(TruncToInt(static_cast<double>(Y()) + dy), 0);
    ObjectList* cell = layer->Expand_(tx, ty);
    for (int i = cell->Length() - 1; i >= 0; --i) {
        const LayerObjectPtr& object = (*cell)[i];
        if (object.get() != this && object->Enabled() && object->Visible) return object;
    }
    return nullptr;
}

namespace {

template <typename Match>
LayerObjectPtr FindNeighbour(LayerObject& self, const std::vector<Layer*>& layers, const std::vector<int>& dx,
                             const std::vector<int>& dy, Match match) {
    // Search order is layer, then each dx, then each dy; the first match wins, so earlier entries
    // in the lists take priority.
    for (Layer* layer : layers) {
        for (int x : dx) {
            for (int y : dy) {
                LayerObjectPtr object = self.GetLayerObject(layer, x, y);
                if (object && object->Enabled() && object->Visible && match(*object)) return object;
            }
        }
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<LayerObject> LayerObject::GetLayerObject(const std::vector<scenegraph::Layer*>& layers,
                                                         const std::vector<int>& dx, const std::vector<int>& dy,
                                                         const std::vector<std::string>& identifiers) {
    return FindNeighbour(*this, layers, dx, dy,
                         [&](const LayerObject& o) { return framework::Contains(o.Identifier, identifiers); });
}

std::shared_ptr<LayerObject> LayerObject::GetLayerObject(const std::vector<scenegraph::Layer*>& layers,
                                                         const std::vector<int>& dx, const std::vector<int>& dy,
                                                         const std::vector<int>& identifiers) {
    return FindNeighbour(*this, layers, dx, dy, [&](const LayerObject& o) {
        // The object's identifier is converted with ToInt and compared as a number.
        return framework::Contains(platform::ToInt(o.Identifier), identifiers);
    });
}

// --- Identifiers and synchronisation ----------------------------------------

namespace {

framework::TaskManager* SceneTasks(const LayerObject& object) {
    const Layer* layer = object.Layer();
    if (layer == nullptr || layer->Scene() == nullptr) return nullptr;
    return layer->Scene()->TaskManager.get();
}

}  // namespace

bool LayerObject::UniqueIdentifier() const {
    // True when the object has no scene. Otherwise it is false as soon as any task of the scene's
    // task manager has the same identifier, and that includes the object itself if it is one of
    // the tasks.
    const framework::TaskManager* tasks = SceneTasks(*this);
    if (tasks == nullptr) return true;
    for (const auto& task : tasks->Tasks) {
        if (task->Identifier == Identifier) return false;
    }
    return true;
}

std::shared_ptr<LayerSprite> LayerObject::GetSyncronizer() const {
    const framework::TaskManager* tasks = SceneTasks(*this);
    if (tasks == nullptr) return nullptr;
    for (const auto& task : tasks->Tasks) {
        // The first task with the same identifier decides: if that task is not a sprite, the
        // result is null even when a later task is one.
        if (task->Identifier == Identifier) return std::dynamic_pointer_cast<LayerSprite>(task);
    }
    return nullptr;
}

namespace {

bool Animated(const LayerSprite& sprite) {
    // The same test the loader uses to decide whether a sprite animates.
    return !sprite.FrameTimes.empty() && static_cast<int>(sprite.FrameTimes.size()) == sprite.Frames();
}

// Every animated sprite of the scene's layers, in layer and grid order.
std::vector<std::shared_ptr<LayerSprite>> AnimatedSprites(Scene& scene) {
    std::vector<std::shared_ptr<LayerSprite>> sprites;
    for (const auto& layer : scene.Layers) {
        const Layer::Grid& grid = layer->Cells();
        for (int column = 0; column < grid.Columns(); ++column) {
            for (int row = 0; row < grid.Rows(); ++row) {
                const ObjectList* cell = grid(column, row).get();
                // Cells that were never made are null and skipped.
                if (cell == nullptr) continue;
                for (const auto& object : *cell) {
                    auto sprite = std::dynamic_pointer_cast<LayerSprite>(object);
                    if (sprite && Animated(*sprite)) sprites.push_back(sprite);
                }
            }
        }
    }
    return sprites;
}

}  // namespace

void Synchronize(Scene* scene) {
    if (scene == nullptr) return;
    const auto sprites = AnimatedSprites(*scene);
    // Pass one moves each animated sprite that has a task manager, no leader and a unique
    // identifier onto the scene's task manager, where it becomes the leader. Example: sprites A
    // and B both named coin. A joins the scene tasks, B is then no longer unique and stays, and
    // pass two sets B.Synchronizer to A.
    for (const auto& sprite : sprites) {
        if (sprite->TaskManager() == nullptr || sprite->Synchronizer) continue;
        if (sprite->UniqueIdentifier()) sprite->TaskManager(scene->TaskManager);
    }
    for (const auto& sprite : sprites) {
        // Every animated sprite outside the scene's task manager without a leader is given one
        // here, including those with no task manager, which pass one skipped.
        if (sprite->Synchronizer || sprite->TaskManager() == scene->TaskManager) continue;
        sprite->Synchronizer = sprite->GetSyncronizer();
    }
}

// --- Split screens ----------------------------------------------------------

void SplitScreenTopBottom(Camera* top, Camera* bottom, platform::Vec2i size) {
    // Leaves a gap of about two pixels at the middle. Example: a height of 600 gives h1 299 and h2
    // 301; 601 gives 299.5 and 301.5, truncated to 299 and 301.
    const int h1 = TruncToInt(size.y * 0.5 - 1);
    const int h2 = TruncToInt(size.y * 0.5 + 1);
    if (top != nullptr) top->Viewport({0, 0, size.x, h1});
    if (bottom != nullptr) bottom->Viewport({0, h2, size.x, size.y});
}

void SplitScreenLeftRight(Camera* left, Camera* right, platform::Vec2i size) {
    // The same split across the width: a width of 800 gives w1 399 and w2 401.
    const int w1 = TruncToInt(size.x * 0.5 - 1);
    const int w2 = TruncToInt(size.x * 0.5 + 1);
    if (left != nullptr) left->Viewport({0, 0, w1, size.y});
    if (right != nullptr) right->Viewport({w2, 0, size.x, size.y});
}

}  // namespace kestrum::scenegraph
