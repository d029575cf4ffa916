// UploadQueue: textures made ready ahead of their first draw, a slice at a
// time.
//
// A texture uploaded at its first draw holds up that frame for as long as
// its pixels take to decode, premultiply and send with their mipmap levels:
// tens of milliseconds for a large one. A queue spreads that work over
// frames: each Run does a budget of it (counted in pixels, see
// Texture::Upload, and held to a time limit), the textures in the order
// they were added, and a texture is dropped from the queue once it is
// ready. The pictures' decoding, the largest single piece of that work,
// runs on a thread of the queue's own; where the system refuses one, a
// timed run decodes one picture itself. A texture that is drawn before its
// turn is simply uploaded whole then.
//
// Depends on image.h.
#pragma once

#include <chrono>
#include <deque>
#include <future>
#include <memory>

#include "platform/image.h"

namespace platform {

class UploadQueue {
public:
    using Clock = std::chrono::steady_clock;

    UploadQueue() = default;
    ~UploadQueue();
    UploadQueue(const UploadQueue&) = delete;
    UploadQueue& operator=(const UploadQueue&) = delete;

    // Queues the texture (nothing for null, a render target or one queued already).
    void Add(const std::shared_ptr<Texture>& texture);
    void Add(const std::shared_ptr<Image>& image);
    // Takes the texture out of the queue.
    void Remove(const Texture* texture);
    // Does about budget pixels of uploading, in slices of at most Slice
    // pixels, and starts no slice once until has passed; true when nothing
    // is left. With a time limit, pictures are decoded on a thread of the
    // queue's own, one at a time, while the others are uploaded (or, with
    // no thread to be had, one a run on the caller's thread); without
    // one, everything in budget is done at once. A picture whose decode
    // fails shows nothing, as it does uploaded at its draw. Without a GL
    // context nothing can be uploaded and the queue stays.
    bool Run(long budget, Clock::time_point until = Clock::time_point::max());
    bool Empty() const { return textures_.empty(); }
    std::size_t Size() const { return textures_.size(); }

    static constexpr long Slice = 1L << 16;

private:
    // Takes the pixels of a finished decode (waiting for it, if asked) to
    // their texture; unless waiting, starts the next decode the queue needs.
    // True when that decode ran here, for want of a thread.
    bool Decode_(bool wait);

    std::deque<std::shared_ptr<Texture>> textures_;
    // The texture whose pixels are being decoded, and the decode.
    std::shared_ptr<Texture> decoding_;
    std::future<std::shared_ptr<Pixmap>> decoded_;
};

}  // namespace platform
