// Zandrovia: the saucer boss and its sweeping laser beam.
#include "zandrovia/enemies/saucer.h"

#include <cmath>

#include "kestrum-framework/contentmanager.h"
#include "kestrum-framework/math.h"
#include "kestrum-scenegraph/layer.h"
#include "kestrum-scenegraph/scoresystem.h"
#include "zandrovia/actors.h"
#include "zandrovia/gamefunctions.h"
#include "zandrovia/globals.h"
#include "zandrovia/levels.h"
#include "zandrovia/soundscheduler.h"
#include "zandrovia/taskscheduler.h"

std::shared_ptr<Saucer> Saucer::New(kestrum::scenegraph::Layer* layer) {
    auto saucer = std::make_shared<Saucer>();
    saucer->InitFields();
    PlaceInLayer(*saucer, layer);
    saucer->Images(SaucerFrames);
    saucer->GhostImages = SaucerGhostFrames;
    saucer->ScoreSystem = std::make_shared<kestrum::scenegraph::ScoreSystem>();
    saucer->ScoreSystem->Energy = SaucerEnergy;
    saucer->ScoreSystem->Points = SaucerScore;
    saucer->CollisionWrite(true);

    // The beam is a separate layer object placed directly in the layer. It starts disabled, and
    // OnUpdate switches it on when the saucer stops.
    saucer->Laser = std::make_shared<SaucerLaser>();
    saucer->Laser->Layer(layer);
    saucer->Laser->Image(LaserRedImage);
    saucer->Laser->BlendMode = platform::BlendMode::Additive;
    saucer->Laser->Floating = true;
    saucer->Laser->Enabled(false);
    saucer->Laser->CollisionWrite(true);
    // Both glows are made alike: red, additive and a third of the image size. Index 0 follows the
    // beam's start and index 1 marks the ground crossing.
    for (auto& glow : saucer->Glows) {
        glow = GameSprite::New(layer, kestrum::framework::Content->GetImage("particles/glow480.png", nullptr,
                                                                            platform::TextureFlags::FilterMipmap));
        glow->BlendMode = platform::BlendMode::Additive;
        glow->Color = {1, 0, 0, 1};
        glow->Scale = {0.33f, 0.33f};
        glow->Floating = true;
        glow->Enabled(false);
    }
    return saucer;
}

std::shared_ptr<Saucer> Saucer::Top(int delay, int x, const platform::SoundPtr& warning) {
    auto saucer = New(GameLayer.get());
    saucer->Scale = SaucerScale;
    saucer->X(static_cast<float>(x));
    // Centred one height above zero, the saucer starts out of sight above the top edge.
    saucer->Y(-saucer->Height());
    saucer->Warning = warning;
    if (GameScheduler) GameScheduler->Add(saucer, delay);
    return saucer;
}

// This empties both glow slots; New fills them afterwards.
void Saucer::InitFields() { Glows = {}; }

void Saucer::OnUpdate() {
    // The warning is scheduled once and the field is cleared, so later updates skip it.
    if (Warning) {
        // The sound given only decides whether the warning plays.
        if (GameSoundScheduler) GameSoundScheduler->Add(WarningSound, 0, 1.0f, 1.0f, 0.0f, 4, 1250);
        Warning = nullptr;
    }
    Frame += 0.5f;
    if (!Sweeping_) {
        // It sinks one unit per update until it passes half the sky's height. For example, a
        // 720-high view with 120 of soil stops it after y 300.
        Y(Y() + 1);
        if (Y() > (ViewHeight() - SoilHeight()) * 0.5f) {
            Sweeping_ = true;
            // Without a strip image it still stops, but the beam and the start glow stay off.
            if (Laser->Image()) {
                Laser->Enabled(true);
                Glows[0]->Enabled(true);
            }
        }
    }
    // This runs in the same update that sets Sweeping_, so the beam is placed before it is first
    // drawn.
    if (Sweeping_) UpdateLaser_();
}

void Saucer::UpdateLaser_() {
    const platform::ImagePtr strip = Laser->Image();
    if (!strip) return;
    // The beam's length is the strip's width.
    const double length = strip->Width();
    // The cosine and sine are taken before the angle grows, so each update draws the previous
    // angle.
    const double c = std::cos(BeamAngle);
    const double s = std::sin(BeamAngle);
    BeamAngle += 0.025;
    const platform::Vec2f start{X(), Y() - 38};
    // The end is measured from the saucer's centre, not from the start.
    const platform::Vec2f end{static_cast<float>(X() + length * c), static_cast<float>(Y() + length * s)};
    Laser->Location(start);
    Laser->Location2(end);
    Glows[0]->Location(start);

    const float ground = GroundLine();
    // The ground is the segment from x 0 to the soil's scaled width along the ground line. Without
    // soil the ground glow stays off.
    const float groundEnd = soil ? soil->ScaledWidth() : 0.0f;
    if (soil && kestrum::framework::LinesIntersect(start.x, start.y, end.x, end.y, 0, ground, groundEnd, ground)) {
        // IntersectionX and IntersectionY are read straight after LinesIntersect, which found the
        // crossing point.
        Glows[1]->Location({kestrum::framework::IntersectionX(), kestrum::framework::IntersectionY()});
        Glows[1]->Enabled(true);
    } else {
        Glows[1]->Enabled(false);
    }
}

void Saucer::Remove() {
    const auto keep = Self_();
    // The glows and beam are separate layer objects, so they are removed here along with the
    // saucer.
    for (const auto& glow : Glows) {
        if (glow) glow->Remove();
    }
    if (Laser) Laser->Remove();
    LayerObject::Remove();
}

void Saucer::OnOutro(const std::shared_ptr<kestrum::scenegraph::LayerObject>&) {
    Explode(X(), Y(), 3.0f, -1, 0, 0);
    ShowPoints(ScoreSystem ? ScoreSystem->Points : 0, X(), Y());
}
