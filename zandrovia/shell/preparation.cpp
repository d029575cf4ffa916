// Zandrovia: pictures made ready ahead of their first draw.
#include "zandrovia/shell/preparation.h"

#include <climits>

#include "platform/app.h"

platform::UploadQueue PendingUploads;

void RunPendingUploads(std::chrono::milliseconds time) {
    const platform::AppInstance* app = platform::AppInstance::Instance();
    // With no app instance, the budget counts from this call instead of from the frame's start.
    const auto start = app ? app->FrameStart() : platform::UploadQueue::Clock::now();
    // LONG_MAX sets no limit on the number of slices, so only the deadline ends the run.
    PendingUploads.Run(LONG_MAX, start + time);
}

void KeepFrames(const kestrum::scenegraph::ImageArray& frames, bool keep) {
    // Null frames, or a null entry among them, are skipped.
    if (!frames) return;
    for (const platform::ImagePtr& frame : *frames) {
        if (!frame) continue;
        if (keep) {
            PendingUploads.Add(frame);
        } else {
            PendingUploads.Remove(frame->GetTexture().get());
            frame->Discard();
        }
    }
}
