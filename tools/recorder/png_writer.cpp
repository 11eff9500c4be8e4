// SPDX-License-Identifier: MIT
#include "png_writer.h"

#include <QImageWriter>
#include <algorithm>

#include "session.h"

namespace recorder {

// Encodes PNG files on a fixed pool of threads fed from one bounded queue. Write adds a job, Work
// takes it off and encodes it with the lock released, and Finish waits until the queue is empty
// and no worker is busy. The first failure is kept, and later calls to Write and Finish throw it.
void SavePng(const QImage& image, const QString& path) {
  QImageWriter writer(path, "png");
  if (!writer.write(image))
    throw RecordingError("cannot write " + path.toStdString() + ": " + writer.errorString().toStdString());
}

PngWriter::PngWriter(int threads) {
  const size_t count = threads > 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
  // With 4 threads, 8 images may wait besides the 4 being encoded.
  maxQueued_ = 2 * count;
  for (size_t i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
}

PngWriter::~PngWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  // Workers return only once the queue is empty, so this waits for images already queued.
  for (std::thread& worker : workers_) worker.join();
}

void PngWriter::Write(const QImage& image, const QString& path) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queue_.size() < maxQueued_ || !failure_.empty(); });
  if (!failure_.empty()) throw RecordingError(failure_);
  queue_.push_back({image, path});
  changed_.notify_all();
}

void PngWriter::Finish() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
  if (!failure_.empty()) throw RecordingError(failure_);
}

void PngWriter::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !queue_.empty() || stopping_; });
    if (queue_.empty()) return;  // stopping, and nothing left to write
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // Counted under the same lock as the pop; otherwise Finish could see an empty queue and return
    // with this image unwritten.
    ++busy_;
    lock.unlock();
    std::string failure;
    try {
      SavePng(job.image, job.path);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    job = {};  // the image goes before the lock is taken again
    lock.lock();
    --busy_;
    if (!failure.empty() && failure_.empty()) failure_ = failure;
    changed_.notify_all();
  }
}

}  // namespace recorder
