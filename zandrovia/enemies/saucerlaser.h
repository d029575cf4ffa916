// Zandrovia: the laser beam of the saucer boss.
//
// A line from its location (the beam's start) to its end point, drawn with
// the LaserRedImage strip; the Saucer places and turns it. Its kind is what
// lets a ship recognise the beam, which destroys a ship at once. Without a
// strip image it draws nothing.
//
// Depends on kestrum-scenegraph (LayerLine) and objectkind.h.
#pragma once

#include "kestrum-scenegraph/layerline.h"
#include "zandrovia/objectkind.h"

class SaucerLaser : public kestrum::scenegraph::LayerLine {
public:
    SaucerLaser() : kestrum::scenegraph::LayerLine(KindValue(ObjectKind::SaucerLaser)) {}

    void Draw(platform::Canvas& canvas) override;
};
