// Shape objects and PixmapToTilemap. Depend on LayerObject, the layer's cell
// size and the tile functions.
#include "kestrum-scenegraph/layershape.h"

#include <algorithm>
#include <cstdlib>

#include "kestrum-framework/assetpath.h"
#include "kestrum-framework/axissign.h"
#include "kestrum-scenegraph/layer.h"
#include "kestrum-scenegraph/tiles.h"
#include "platform/log.h"

namespace kestrum::scenegraph {

namespace {

using platform::Vec2f;

Vec2f Iso(Vec2f p) { return CartesianToIsometric(p); }
Vec2f Iso(float x, float y) { return CartesianToIsometric(x, y); }

void Line(platform::Canvas& canvas, Vec2f a, Vec2f b) { canvas.DrawLine(a.x, a.y, b.x, b.y); }

// Pushes the canvas matrix and moves it into the object's space: to its
// position (projected when isometric), turned, scaled and shifted by the
// handle offset; then sets the object's blend mode and colour.
void Enter(platform::Canvas& canvas, const LayerObject& object, bool isometric, Vec2f handleOffset) {
    // Every caller must pop this matrix. The handle shift is applied last, inside the rotated and
    // scaled space, so the shape turns and scales about its position.
    canvas.PushMatrix();
    if (isometric) {
        canvas.Translate(IsometricX(object.X(), object.Y()), IsometricY(object.X(), object.Y()));
    } else {
        canvas.Translate(object.X(), object.Y());
    }
    canvas.Rotate(static_cast<float>(framework::RotationSign) * object.Rotation);
    canvas.Scale(object.ScaleX(), object.ScaleY());
    canvas.Translate(handleOffset.x, handleOffset.y);
    canvas.BlendMode(object.BlendMode);
    canvas.Color(object.Brightness(object.Color));
}

// With sign -1, width 40 and handle 0.5 the drawing starts 20 to the left, so the handle point
// falls on the position.
Vec2f HandleOffset(const LayerObject& object, float sign) {
    return {sign * object.HandleX() * object.Width(), sign * object.HandleY() * object.Height()};
}

}  // namespace

// --- LayerRectangle ----------------------------------------------------------

LayerRectangle::LayerRectangle(float width, float height) {
    // These virtual calls made in a constructor resolve to the LayerRectangle-level versions, not
    // to overrides in further derived classes.
    Width(width);
    Height(height);
}

std::shared_ptr<LayerRectangle> LayerRectangle::New(scenegraph::Layer* layer) {
    // make_shared gives the object an owner before Layer(), which needs one, is called.
    auto rectangle = std::make_shared<LayerRectangle>();
    if (layer != nullptr) rectangle->Layer(layer);
    return rectangle;
}

std::shared_ptr<LayerRectangle> LayerRectangle::New(scenegraph::Layer* layer, float width, float height) {
    auto rectangle = New(layer);
    // Size is set after filing; the grid cell depends only on position, so nothing needs
    // re-filing.
    rectangle->Width(width);
    rectangle->Height(height);
    return rectangle;
}

void LayerRectangle::Draw(platform::Canvas& canvas) {
    const float w = Width();
    const float h = Height();
    // Orientation 0 draws flat and 1 draws isometric; any other value draws nothing.
    if (Orientation == 0) {
        Enter(canvas, *this, false, HandleOffset(*this, -1));
        if (OutlineWidth == 0) {
            canvas.DrawRect(0, 0, w, h);
        } else {
            // Four bands that do not overlap: top and bottom span the full width, and the sides
            // fill the h - 2t between them. For 10x10 with t = 2 the bands are (0,0,10,2),
            // (0,2,2,6), (0,8,10,2) and (8,2,2,6).
            const auto t = static_cast<float>(OutlineWidth);
            canvas.DrawRect(0, 0, w, t);
            canvas.DrawRect(0, t, t, h - 2 * t);
            canvas.DrawRect(0, h - t, w, t);
            canvas.DrawRect(w - t, t, t, h - 2 * t);
        }
        canvas.PopMatrix();
    } else if (Orientation == 1) {
        // The isometric form is only the four projected edges, drawn as lines; OutlineWidth is not
        // used here.
        Enter(canvas, *this, true, HandleOffset(*this, -1));
        Line(canvas, Iso(0, 0), Iso(w, 0));
        Line(canvas, Iso(w, 0), Iso(w, h));
        Line(canvas, Iso(w, h), Iso(0, h));
        Line(canvas, Iso(0, h), Iso(0, 0));
        canvas.PopMatrix();
    }
}

// --- LayerPolygon ------------------------------------------------------------

std::shared_ptr<LayerPolygon> LayerPolygon::New(scenegraph::Layer* layer) {
    auto polygon = std::make_shared<LayerPolygon>();
    if (layer != nullptr) polygon->Layer(layer);
    return polygon;
}

std::shared_ptr<LayerPolygon> LayerPolygon::New(scenegraph::Layer* layer, const std::vector<float>& vertices,
                                                int type) {
    auto polygon = New(layer);
    polygon->Vertices(vertices);
    // Draw uses Type 1 for a closed outline and Type 2 for an open line; other values draw
    // nothing.
    polygon->Type = type;
    return polygon;
}

void LayerPolygon::Vertices(const std::vector<float>& values) {
    // An odd trailing value is dropped: 5 values make 2 points.
    const std::size_t count = values.size() / 2;
    VertexList.clear();
    // The extent starts at the origin, so the origin always lies inside it.
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const Vec2f point{values[2 * k], values[2 * k + 1]};
        VertexList.push_back(point);
        minX = std::min(minX, TruncToInt(point.x));
        maxX = std::max(maxX, TruncToInt(point.x));
        minY = std::min(minY, TruncToInt(point.y));
        maxY = std::max(maxY, TruncToInt(point.y));
    }
    // Summed as doubles: the truncated extremes may be as far apart as the Int range.
    Width_ = static_cast<float>(std::abs(static_cast<double>(minX)) + std::abs(static_cast<double>(maxX)));
    Height_ = static_cast<float>(std::abs(static_cast<double>(minY)) + std::abs(static_cast<double>(maxY)));
}

std::vector<float> LayerPolygon::Vertices() const {
    std::vector<float> values;
    values.reserve(VertexList.size() * 2);
    for (const auto& point : VertexList) {
        values.push_back(point.x);
        values.push_back(point.y);
    }
    return values;
}

void LayerPolygon::Draw(platform::Canvas& canvas) {
    if (Type == 1) {
        DrawPoly_(canvas);
    } else if (Type == 2) {
        DrawPolyLine_(canvas);
    }
}

void LayerPolygon::DrawPoly_(platform::Canvas& canvas) {
    if (VertexList.empty() || (Orientation != 0 && Orientation != 1)) return;
    const bool isometric = Orientation == 1;
    // Isometric closed outlines get no handle shift and are drawn from the position.
    Enter(canvas, *this, isometric, isometric ? Vec2f{0, 0} : HandleOffset(*this, -1));
    const std::size_t n = VertexList.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2f a = VertexList[i];
        // The modulo joins the last vertex back to the first; a single vertex draws a zero-length
        // line to itself.
        const Vec2f b = VertexList[(i + 1) % n];
        if (isometric) {
            Line(canvas, Iso(a), Iso(b));
        } else {
            Line(canvas, a, b);
        }
    }
    canvas.PopMatrix();
}

void LayerPolygon::DrawPolyLine_(platform::Canvas& canvas) {
    if (VertexList.size() < 2 || (Orientation != 0 && Orientation != 1)) return;
    const bool isometric = Orientation == 1;
    // Unlike the closed form, the isometric polyline is shifted by the handle with a positive
    // sign.
    Enter(canvas, *this, isometric, HandleOffset(*this, isometric ? 1.0f : -1.0f));
    for (std::size_t i = 1; i < VertexList.size(); ++i) {
        if (isometric) {
            Line(canvas, Iso(VertexList[i - 1]), Iso(VertexList[i]));
        } else {
            Line(canvas, VertexList[i - 1], VertexList[i]);
        }
    }
    canvas.PopMatrix();
}

// --- LayerEllipse ------------------------------------------------------------

std::shared_ptr<LayerEllipse> LayerEllipse::New(scenegraph::Layer* layer) {
    auto ellipse = std::make_shared<LayerEllipse>();
    if (layer != nullptr) ellipse->Layer(layer);
    return ellipse;
}

std::shared_ptr<LayerEllipse> LayerEllipse::New(scenegraph::Layer* layer, float width, float height) {
    auto ellipse = std::make_shared<LayerEllipse>();
    ellipse->Height(height);
    ellipse->Width(width);
    if (layer != nullptr) ellipse->Layer(layer);
    return ellipse;
}

void LayerEllipse::Draw(platform::Canvas& canvas) {
    // Drawn without Enter, so Rotation, Scale and Handle have no effect here.
    canvas.BlendMode(BlendMode);
    canvas.Color(Brightness(Color));
    canvas.DrawEllipse(X(), Y(), Width(), Height());
}

// --- PixmapToTilemap ---------------------------------------------------------

void PixmapToTilemap(scenegraph::Layer* layer, const platform::Pixmap& pixmap, int offsetX, int offsetY, int gap,
                     int outlineWidth) {
    if (layer == nullptr) return;
    // One rectangle is made per pixel that is not fully transparent, each sized to the layer's
    // tile size.
    const platform::Vec2i cell = layer->TileSize();
    for (int x = 0; x < pixmap.Width(); ++x) {
        for (int y = 0; y < pixmap.Height(); ++y) {
            const std::uint32_t argb = pixmap.GetPixelARGB(x, y);
            // The top byte is alpha; only pixels with alpha exactly 0 are skipped.
            if ((argb >> 24) == 0) continue;
            auto rectangle = LayerRectangle::New(layer, static_cast<float>(cell.x), static_cast<float>(cell.y));
            rectangle->OutlineWidth = outlineWidth;
            // Placed at tile (offsetX + x, offsetY + y) before shrinking, so the gap comes off the
            // size and not the placement.
            PlaceAtTile(*rectangle, offsetX + x, offsetY + y);
            // Tile 16 with gap 2 leaves a 14x14 rectangle.
            rectangle->Width(rectangle->Width() - static_cast<float>(gap));
            rectangle->Height(rectangle->Height() - static_cast<float>(gap));
            // Only the RGB bytes are used; alpha is forced to 1, so half-transparent pixels come
            // out opaque.
            rectangle->Color = platform::Color(static_cast<float>((argb >> 16) & 255) / 255.0f,
                                               static_cast<float>((argb >> 8) & 255) / 255.0f,
                                               static_cast<float>(argb & 255) / 255.0f, 1.0f);
        }
    }
}

void PixmapToTilemap(scenegraph::Layer* layer, const std::string& path, int offsetX, int offsetY, int gap,
                     int outlineWidth) {
    const std::string resolved = framework::ResolvePath(path, "asset::");
    const auto pixmap = platform::Pixmap::Load(resolved);
    // If the image fails to load, the resolved path is logged and no rectangles are made.
    if (!pixmap) {
        platform::LogImageNotFound(resolved);
        return;
    }
    PixmapToTilemap(layer, *pixmap, offsetX, offsetY, gap, outlineWidth);
}

}  // namespace kestrum::scenegraph
