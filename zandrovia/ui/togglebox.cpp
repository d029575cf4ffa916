/*
 * Plays the impact sound on toggle clicks and reads the two switches' frames as the game's sound
 * and music state.
 */
#include "zandrovia/ui/togglebox.h"

#include "zandrovia/globals.h"

void ToggleBox::OnHit() {
    bool click = false;
    if (Name == "music") click = SoundOn();
    else if (Name == "sound") click = !SoundOn();
    if (click && ImpactSound) ImpactSound->Play();
}

bool SoundOn() { return !SoundToggle || SoundToggle->Frame == 0; }

bool MusicOn() { return !MusicToggle || MusicToggle->Frame == 0; }
