// Zandrovia: the multi-frame sprite with a hit flash.
#include "zandrovia/effects/ghostedsprite.h"

#include <cmath>
#include <string>

#include "kestrum-framework/gfx.h"
#include "kestrum-scenegraph/layergroup.h"
#include "platform/log.h"
#include "zandrovia/constants.h"

// The ghost set may be null. The sprite then draws nothing while GhostCount is above 0, but the
// flash is still counted down.
std::shared_ptr<GhostedSprite> GhostedSprite::New(kestrum::scenegraph::LayerGroup* group, ImageArray images,
                                                  ImageArray ghostImages) {
    auto sprite = std::make_shared<GhostedSprite>();
    sprite->Group(group);
    sprite->Images(std::move(images));
    sprite->GhostImages = std::move(ghostImages);
    return sprite;
}

// A zero sign leaves the stored sign as it was, so passing the sign of a speed that drops to 0
// keeps the last facing.
void GhostedSprite::FlippedX(int sign) {
    if (sign < 0) FlippedX_ = -1;
    if (sign > 0) FlippedX_ = 1;
}

void GhostedSprite::FlippedY(int sign) {
    if (sign < 0) FlippedY_ = -1;
    if (sign > 0) FlippedY_ = 1;
}

int GhostedSprite::FlippedY() const {
    if (DebugPrints) platform::Log("FlippedY is" + std::to_string(FlippedY_));
    return FlippedY_;
}

void GhostedSprite::Image(const platform::ImagePtr& image) {
    // A new one-element vector replaces the shared array instead of being written into it, so
    // other holders of the old array are unaffected.
    Images_ = std::make_shared<std::vector<platform::ImagePtr>>(1, image);
}

int GhostedSprite::FrameIndex(float frame, int count) {
    // An empty set and a NaN or infinite frame both give 0, because fmod of an infinity is NaN and
    // cannot be cast to int.
    if (count <= 0 || !std::isfinite(frame)) return 0;
    // For example, frame 7.6 with 3 images: fmod gives 1.6, and the cast truncates it to 1.
    int index = static_cast<int>(std::fmod(frame, static_cast<float>(count)));
    // The owner keeps Frame at 0 or above; a negative one still picks a frame of the set.
    if (index < 0) index += count;
    return index < count ? index : 0;
}

platform::ImagePtr GhostedSprite::Pick_(const ImageArray& set) const {
    if (!set || set->empty()) return nullptr;
    // FrameIndex keeps the index inside the vector, but the image found there may still be null.
    return (*set)[static_cast<std::size_t>(FrameIndex(Frame, static_cast<int>(set->size())))];
}

float GhostedSprite::Width() const {
    // The normal frame is measured even during a flash, so a ghost set with different sizes never
    // changes the sprite's size.
    const platform::ImagePtr image = Image();
    return image ? static_cast<float>(image->Width()) : 0.0f;
}

float GhostedSprite::Height() const {
    const platform::ImagePtr image = Image();
    return image ? static_cast<float>(image->Height()) : 0.0f;
}

void GhostedSprite::Draw(platform::Canvas& canvas) {
    const bool ghost = GhostCount > 0;
    // The blend mode and colour set on the canvas here stay set after the draw.
    const platform::ImagePtr image = ghost ? GhostImage() : Image();
    if (image) {
        canvas.BlendMode(ghost ? GhostBlend : BlendMode);
        canvas.Color(ghost ? GhostColor : Color);
        // The rotation is negated for the call. The flip signs, ScaleX or ScaleY, and Scale
        // multiply into one factor per axis; for example, a mirrored X with ScaleX 1 and Scale 2
        // draws at -2.
        kestrum::framework::DrawImageEx(canvas, image, X(), Y(), -Rotation,
                                        static_cast<float>(FlippedX_) * ScaleX() * Scale,
                                        static_cast<float>(FlippedY_) * ScaleY() * Scale, HandleX(), HandleY(), false);
    }
    // The flash is counted per draw, and it runs down even when no image was drawn.
    if (ghost) --GhostCount;
}
