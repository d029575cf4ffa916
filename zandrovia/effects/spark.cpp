// Zandrovia: a muzzle flash.
#include "zandrovia/effects/spark.h"

#include "kestrum-scenegraph/layergroup.h"

// The group form gives a spark that moves with the group, as the header says; New does not place
// the spark.
std::shared_ptr<Spark> Spark::New(kestrum::scenegraph::LayerGroup* group, const platform::ImagePtr& image) {
    auto spark = std::make_shared<Spark>();
    spark->Group(group);
    spark->Image(image);
    spark->BlendMode = platform::BlendMode::AdditiveKeepAlpha;
    return spark;
}

std::shared_ptr<Spark> Spark::New(kestrum::scenegraph::Layer* layer, const platform::ImagePtr& image) {
    auto spark = std::make_shared<Spark>();
    spark->Layer(layer);
    spark->Image(image);
    spark->BlendMode = platform::BlendMode::AdditiveKeepAlpha;
    return spark;
}

// Lighting a spark that is still lit starts its fade again from full alpha.
void Spark::Light() {
    Alpha(1);
    Enabled(true);
}

void Spark::Fade(float step) {
    if (!Enabled()) return;
    Alpha(Alpha() - step);
    // Only an alpha below 0 puts the spark out, so an alpha of exactly 0 stays enabled for one
    // more call. From 1 with a step of 0.2, it goes out after five or six calls, depending on
    // float rounding.
    if (Alpha() < 0) Enabled(false);
}
