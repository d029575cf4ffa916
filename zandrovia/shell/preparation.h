// Zandrovia: pictures made ready ahead of their first draw.
//
// A picture decoded and uploaded where it is first drawn holds up that frame
// for as long as the work takes: a whole atlas page, a large backdrop or a
// boss's frames take several frames' time. PendingUploads holds the
// textures that will be drawn soon, and the screens work through it a
// budget at a time: the loader's frames (everything the Game screen draws
// from its first frame on) and every frame of the Game screen (the next
// level's backdrop, the frames of a level's bosses). A texture drawn before
// its turn is uploaded whole then, so nothing depends on the queue's pace.
//
// Depends on the platform's upload queue and the scene graph's ImageArray.
#pragma once

#include <chrono>

#include "kestrum-scenegraph/objectlist.h"
#include "platform/uploadqueue.h"

extern platform::UploadQueue PendingUploads;

// How long into a frame slices of the queue may still start (a slice is a
// band of rows, or the decoding of one picture: a few milliseconds at most):
// a loader frame's steps are light once the bosses are left to their
// levels; a frame of play has its own work to do.
constexpr std::chrono::milliseconds LoaderUploadTime{8};
constexpr std::chrono::milliseconds PlayUploadTime{3};

// Works through PendingUploads until time has passed since the frame began.
void RunPendingUploads(std::chrono::milliseconds time);

// Queues the textures of the frames, or, for frames no longer needed, takes
// them out of the queue and releases their GPU memory and pixels (their
// files make them again when they are needed once more).
void KeepFrames(const kestrum::scenegraph::ImageArray& frames, bool keep);
