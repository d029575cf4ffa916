// Zandrovia: what every actor does to join play.
#include "zandrovia/actors.h"

#include "kestrum-scenegraph/layer.h"

void PlaceInLayer(kestrum::scenegraph::LayerObject& actor, kestrum::scenegraph::Layer* layer) {
    actor.Layer(layer);
    if (layer) actor.TaskManager(layer->TaskManager);
}
