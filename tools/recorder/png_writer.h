// SPDX-License-Identifier: MIT
// Writes PNG files on worker threads while the run goes on: encoding is what a recording
// spends most of its time on, and each file's bytes depend only on its own image.
#pragma once

#include <QImage>
#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace recorder {

// One PNG written through Qt, which adds no time or other chunk that changes between runs.
// Throws RecordingError when the file cannot be written.
void SavePng(const QImage& image, const QString& path);

class PngWriter {
 public:
  explicit PngWriter(int threads = 0);  // 0: one for each processor
  ~PngWriter();
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  // Queues an image; waits while too many are queued, so memory stays bounded.
  void Write(const QImage& image, const QString& path);
  // Waits until everything queued is written; throws the first failure.
  void Finish();

 private:
  struct Job {
    QImage image;
    QString path;
  };
  void Work();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> queue_;
  size_t busy_ = 0;
  size_t maxQueued_;
  bool stopping_ = false;
  std::string failure_;
  std::vector<std::thread> workers_;
};

}  // namespace recorder
