// Zandrovia: the draw order of the shot and effect layers.
#include "zandrovia/effects/batchsorter.h"

#include <algorithm>
#include <functional>

void BatchSorter::Sort(kestrum::scenegraph::ObjectList& list) {
    auto& items = list.Data();
    // Everything from the first floating object on stays where it is. Sorting only the part before
    // it keeps floating objects last, as long as the culling pass lists them after all others.
    const auto floating = std::find_if(items.begin(), items.end(),
                                       [](const kestrum::scenegraph::LayerObjectPtr& o) { return o->Floating; });
    keyed_.clear();
    for (auto item = items.begin(); item != floating; ++item) {
        // Each object is moved out of the list here. The loop below moves them back, in sorted
        // order, into the same leading slots, so the list's length never changes.
        keyed_.push_back({(*item)->BlendMode, (*item)->BatchTexture(), std::move(*item)});
    }
    // A stable sort keeps the draw order among sprites with the same blend mode and texture.
    std::stable_sort(keyed_.begin(), keyed_.end(), [](const Keyed& a, const Keyed& b) {
        if (a.blend != b.blend) return a.blend < b.blend;
        return std::less<const platform::Texture*>()(a.texture, b.texture);
    });
    auto item = items.begin();
    for (Keyed& keyed : keyed_) *item++ = std::move(keyed.object);
    keyed_.clear();
}
