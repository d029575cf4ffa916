// UploadQueue: textures made ready ahead of their first draw.
#include "platform/uploadqueue.h"

#include <algorithm>

#include "platform/thread.h"

namespace platform {

void UploadQueue::Add(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->IsRenderTarget()) return;
    if (std::find(textures_.begin(), textures_.end(), texture) != textures_.end()) return;
    textures_.push_back(texture);
}

void UploadQueue::Add(const std::shared_ptr<Image>& image) {
    if (!image) return;
    Add(image->GetTexture());
    Add(image->NormalTexture());
    Add(image->SpecularTexture());
}

void UploadQueue::Remove(const Texture* texture) {
    // A decode under way for it ends unused.
    if (decoding_.get() == texture) decoding_.reset();
    std::erase_if(textures_, [texture](const std::shared_ptr<Texture>& queued) { return queued.get() == texture; });
}

UploadQueue::~UploadQueue() {
    if (decoded_.valid()) decoded_.wait();
}

bool UploadQueue::Decode_(bool wait) {
    if (decoded_.valid() && (wait || decoded_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
        std::shared_ptr<Pixmap> pixels = decoded_.get();
        if (decoding_) decoding_->Provide(std::move(pixels));
        decoding_.reset();
    }
    if (decoded_.valid() || wait) return false;
    for (const std::shared_ptr<Texture>& texture : textures_) {
        if (!texture->NeedsPixels()) continue;
        decoded_ = StartThread(texture->GetSource());
        if (decoded_.valid()) {
            decoding_ = texture;
        } else {
            // No thread to be had: the picture is decoded here, one a run.
            texture->Provide(texture->GetSource()());
        }
        return !decoded_.valid();
    }
    return false;
}

bool UploadQueue::Run(long budget, Clock::time_point until) {
    const bool timed = until != Clock::time_point::max();
    // Without a time limit the caller wants the work done now.
    const bool decodedHere = Decode_(!timed);
    for (auto it = textures_.begin(); it != textures_.end() && budget > 0;) {
        const std::shared_ptr<Texture>& texture = *it;
        if (texture->Ready()) {
            it = textures_.erase(it);
            continue;
        }
        if (timed && Clock::now() >= until) break;
        // A picture still to be decoded waits for the queue's thread.
        if (timed && texture->NeedsPixels()) {
            ++it;
            continue;
        }
        const long done = texture->Upload(std::min(budget, Slice));
        if (done == 0) break;  // no GL context
        budget -= done;
    }
    if (timed && !decodedHere) Decode_(false);
    std::erase_if(textures_, [](const std::shared_ptr<Texture>& texture) { return texture->Ready(); });
    return textures_.empty();
}

}  // namespace platform
