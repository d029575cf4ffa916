/*
 * Implements LayerSprite: the factories first attach a sprite to a layer or group and then give it
 * its frames. The current frame picks the image that sets the size, the batching texture and what
 * is drawn. Flip turns tile flip signs into flips and quarter turns. OnUpdate either copies the
 * leader's Frame or calls Animate, which steps one frame once the current frame's time has passed
 * on the scene clock. DrawSprite_ chooses by DrawMode between drawing the image and adding it as a
 * light, and always ends in LayerObject::Draw. CopyLayerObject copies the base fields and the
 * flips, and shares the frame array.
 */
#include "kestrum-scenegraph/layersprite.h"

#include <cmath>
#include <numbers>

#include "kestrum-framework/arrays.h"
#include "kestrum-framework/contentmanager.h"
#include "kestrum-framework/gfx.h"
#include "kestrum-framework/math.h"
#include "kestrum-scenegraph/layer.h"
#include "kestrum-scenegraph/layergroup.h"
#include "kestrum-scenegraph/scene.h"

namespace kestrum::scenegraph {

std::shared_ptr<LayerSprite> LayerSprite::New(scenegraph::Layer* layer, ImageArray images) {
    auto sprite = std::make_shared<LayerSprite>();
    sprite->Layer(layer);
    sprite->Images(std::move(images));
    return sprite;
}

std::shared_ptr<LayerSprite> LayerSprite::New(scenegraph::Layer* layer, const platform::ImagePtr& image) {
    auto sprite = std::make_shared<LayerSprite>();
    sprite->Layer(layer);
    sprite->Image(image);
    return sprite;
}

std::shared_ptr<LayerSprite> LayerSprite::New(LayerGroup* group, ImageArray images) {
    auto sprite = std::make_shared<LayerSprite>();
    sprite->Group(group);
    sprite->Images(std::move(images));
    return sprite;
}

std::shared_ptr<LayerSprite> LayerSprite::New(LayerGroup* group, const platform::ImagePtr& image) {
    auto sprite = std::make_shared<LayerSprite>();
    sprite->Group(group);
    sprite->Image(image);
    return sprite;
}

void LayerSprite::Images(std::vector<platform::ImagePtr> images) {
    // The list goes into a new shared array, so sprites that shared the previous array keep it and
    // are not affected.
    Images_ = std::make_shared<std::vector<platform::ImagePtr>>(std::move(images));
}

void LayerSprite::Image(const platform::ImagePtr& image) { SetSingleImage(Images_, image); }

platform::ImagePtr LayerSprite::Image() const { return framework::NullImage(FrameImage(Images_, Frame)); }

const platform::Texture* LayerSprite::BatchTexture() const {
    const platform::ImagePtr image = Image();
    return image ? image->GetTexture().get() : nullptr;
}

// The size follows the current frame, so it changes while the sprite animates through frames of
// different sizes; it is 0 when no image is returned.
float LayerSprite::Width() const {
    const platform::ImagePtr image = Image();
    return image ? static_cast<float>(image->Width()) : 0.0f;
}

float LayerSprite::Height() const {
    const platform::ImagePtr image = Image();
    return image ? static_cast<float>(image->Height()) : 0.0f;
}

void LayerSprite::FlippedX(int sign) {
    if (sign != 0) FlippedX_ = sign < 0 ? -1 : 1;
}

void LayerSprite::FlippedY(int sign) {
    if (sign != 0) FlippedY_ = sign < 0 ? -1 : 1;
}

void LayerSprite::Flip(int flippedX, int flippedY, int flippedXY) {
    constexpr float quarter = 2.0f * std::numbers::pi_v<float> * 0.25f;
    // quarter is pi/2, a quarter turn in radians. Without a diagonal flip, only a -1 sets a flip,
    // and a flip that is already set is never cleared here. With a diagonal flip: (1,1,-1) turns
    // by -pi/2 and flips X; (-1,1,-1) turns by +pi/2 only; (1,-1,-1) turns by -pi/2 only;
    // (-1,-1,-1) turns by +pi/2 and flips X. FlippedY_ is not touched in the diagonal case.
    if (flippedXY != -1) {
        if (flippedX == -1) FlippedX_ = -1;
        if (flippedY == -1) FlippedY_ = -1;
        return;
    }
    if (flippedX == -1) {
        Rotation += quarter;
        if (flippedY == -1) FlippedX_ = -1;
    } else {
        Rotation -= quarter;
        if (flippedY != -1) FlippedX_ = -1;
    }
}

void LayerSprite::Animate() {
    const scenegraph::Layer* layer = Layer();
    if (layer == nullptr || layer->Scene() == nullptr) return;
    // Animate needs a layer in a scene for the clock, and exactly one frame time per image;
    // otherwise it leaves Frame alone.
    if (FrameTimes.empty() || !Images_ || Images_->size() != FrameTimes.size()) return;
    const float time = layer->Scene()->Time;
    // Truncated like the frame counter, and wrapped so that a frame moved
    // past the end or below zero never reads outside the list.
    const int count = static_cast<int>(FrameTimes.size());
    const int i = WrapIndex(TruncToInt(Frame), count);
    // Example: LastFrameChange 100, a frame time of 50 and Frame 2. At Time 140 nothing happens.
    // At Time 160 Frame becomes 3 (or 0 if 2 was the last) and LastFrameChange becomes 160, the
    // current time and not the due time 150, so lateness is not caught up.
    if (static_cast<float>(LastFrameChange + FrameTimes[static_cast<std::size_t>(i)]) <= time) {
        Frame += 1;
        // Frame is a float, so with 4 frames a Frame of 2.5 steps to 3.5, which is above LastFrame
        // 3 and wraps to 0.
        if (Frame > static_cast<float>(LastFrame())) Frame = 0;
        LastFrameChange = TruncToInt(time);
    }
}

void LayerSprite::OnUpdate() {
    // A leader takes precedence: a sprite with a Synchronizer never runs its own timer, even when
    // it has FrameTimes.
    if (Synchronizer) {
        Frame = Synchronizer->Frame;
    } else {
        Animate();
    }
}

void LayerSprite::Draw(platform::Canvas& canvas) { DrawSprite_(canvas); }

void LayerSprite::DrawSprite_(platform::Canvas& canvas) {
    if (DrawMode == 1) {
        canvas.BlendMode(BlendMode);
        canvas.Color(Color);
        // Rotation is passed negated, and the flip signs are folded into the scale, so a flipped
        // sprite is drawn mirrored by a negative scale.
        framework::DrawImageEx(canvas, Image(), X(), Y(), -Rotation, Scale.x * static_cast<float>(FlippedX_),
                               Scale.y * static_cast<float>(FlippedY_), Handle.x, Handle.y, false);
    } else if (DrawMode == 2) {
        const scenegraph::Layer* layer = Layer();
        const platform::ImagePtr image = Image();
        // A light is added only for a layer that is in a scene, whose ambient light is not all
        // zero, and only when there is an image.
        if (layer != nullptr && layer->Scene() != nullptr && !layer->AmbientLight.AllZero() && image) {
            canvas.Color(Color);
            // Lights borrow the image, so one image can serve many sprites.
            const platform::Vec2f handle = image->Handle();
            const platform::Vec2f scale = image->Scale();
            // The sprite's scale and handle go onto the shared image only for the AddLight call,
            // and the image's own values are put back right afterwards.
            image->Scale(Scale);
            image->Handle(Handle);
            canvas.AddLight(*image, X(), Y());
            image->Handle(handle);
            image->Scale(scale);
        }
    }
    // This runs for every DrawMode, which is how modes other than 1 and 2 still get the debug
    // overlays.
    LayerObject::Draw(canvas);
}

std::shared_ptr<LayerSprite> CopyLayerObject(const std::shared_ptr<LayerSprite>& source,
                                             const std::shared_ptr<LayerSprite>& target) {
    // Null when either side is null; otherwise the target is filled and returned.
    if (!source || !target) return nullptr;
    CopyLayerObject(std::static_pointer_cast<LayerObject>(source), std::static_pointer_cast<LayerObject>(target));
    target->FlippedX(source->FlippedX());
    target->FlippedY(source->FlippedY());
    // Images() returns the shared array, so both sprites then point at the same frames.
    target->Images(source->Images());
    return target;
}

}  // namespace kestrum::scenegraph
