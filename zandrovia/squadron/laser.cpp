// Zandrovia: the player's laser beam.
#include "zandrovia/squadron/laser.h"

#include "kestrum-framework/contentmanager.h"
#include "zandrovia/globals.h"

std::shared_ptr<Laser> Laser::New(kestrum::scenegraph::Layer* layer) {
    auto laser = std::make_shared<Laser>();
    laser->Layer(layer);
    laser->Image(LaserGreenImage);
    // The beam starts transparent and disabled until it is placed and switched on.
    laser->Alpha(0);
    laser->BlendMode = platform::BlendMode::Additive;
    laser->Floating = true;
    laser->Tattooed = true;
    laser->Enabled(false);
    // Both glows share one image at half scale, tinted green like the beam. Like the beam, they
    // start disabled and are tattooed.
    for (auto& glow : laser->Glows) {
        glow = GameSprite::New(layer, kestrum::framework::Content->GetImage("particles/glow480.png"));
        glow->BlendMode = platform::BlendMode::Additive;
        glow->Color = {0, 1, 0, 1};
        glow->Scale = {0.5f, 0.5f};
        glow->Floating = true;
        glow->Tattooed = true;
        glow->Enabled(false);
    }
    return laser;
}

void Laser::Draw(platform::Canvas& canvas) {
    // LaserGreenImage can be null if its file failed to load; then nothing is drawn, rather than
    // calling LayerLine::Draw.
    if (!Image()) return;
    LayerLine::Draw(canvas);
}
