/*
 * Passes analytics events from the game to a sink; the file sink moves them through a bounded
 * queue to its own thread. Send queues under the mutex and wakes Run, which swaps the queue out,
 * writes it unlocked and then raises writtenCount. Flush waits for that count to reach
 * queuedCount, and the destructor sets stop and joins the thread before the Writer is freed.
 */
#include "platform/Analytics.h"

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/Log.h"

namespace hc {

// ---- Recording sink --------------------------------------------------------------------------

std::vector<AnalyticsEvent> RecordingAnalyticsSink::Named(const std::string& name) const {
  std::vector<AnalyticsEvent> out;
  for (const AnalyticsEvent& e : events_)
    if (e.name == name) out.push_back(e);
  return out;
}

int RecordingAnalyticsSink::Count(const std::string& name) const {
  int n = 0;
  for (const AnalyticsEvent& e : events_) n += e.name == name ? 1 : 0;
  return n;
}

// ---- File sink -------------------------------------------------------------------------------

struct FileAnalyticsSink::Writer {
  std::string path;
  size_t maxPending = 0;

  // Guards queue, queuedCount, writtenCount and stop. path and maxPending are set before the
  // thread starts and only read afterwards, so they need no lock.
  std::mutex mutex;
  std::condition_variable wake;     // work queued or stop asked
  std::condition_variable written;  // a batch reached the file
  std::deque<AnalyticsEvent> queue;
  // Counts accepted events only; if dropped ones were included, Flush would wait for them forever.
  uint64_t queuedCount = 0;
  uint64_t writtenCount = 0;
  bool stop = false;
  bool dropLogged = false;  // main thread only

  // Writer thread only.
  FILE* file = nullptr;
  bool failureLogged = false;

  std::thread thread;

  void Run();
  void WriteBatch(const std::deque<AnalyticsEvent>& batch);
  void Fail(const std::string& what);
};

void FileAnalyticsSink::Writer::Fail(const std::string& what) {
  // One line per run of failures: WriteBatch clears the flag after a good write, so a later
  // failure is logged again.
  if (failureLogged) return;
  failureLogged = true;
  Log::Error("Analytics: cannot write \"" + path + "\" (" + what + "); events are dropped until it can");
}

void FileAnalyticsSink::Writer::WriteBatch(const std::deque<AnalyticsEvent>& batch) {
  std::string text;
  for (const AnalyticsEvent& e : batch) {
    try {
      text += FormatLine(e);
      text += '\n';
    } catch (const std::exception&) {
      // An event that cannot be formatted is dropped; the others still go out.
    }
  }
  if (!file) {
    // Mode "a+" appends every write and also allows the read of the last byte below.
    file = std::fopen(path.c_str(), "a+");
    if (!file) {
      Fail(std::strerror(errno));
      return;
    }
    // A run killed in mid-line leaves a partial last line: start on a fresh one.
    if (std::fseek(file, -1, SEEK_END) == 0 && std::fgetc(file) != '\n') text.insert(text.begin(), '\n');
    // C requires a positioning call between reading a stream and writing to it.
    std::fseek(file, 0, SEEK_END);
  }
  // Cleared so that a failure which sets no errno is not reported with an older error's text.
  errno = 0;
  // The flush brings a buffered write error to light in this batch rather than in a later one.
  const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
  if (!ok) {
    Fail(errno ? std::strerror(errno) : "write failed");
    std::fclose(file);  // reopened at the next batch
    file = nullptr;
    return;
  }
  failureLogged = false;
}

void FileAnalyticsSink::Writer::Run() {
  std::unique_lock lock(mutex);
  for (;;) {
    wake.wait(lock, [&] { return stop || !queue.empty(); });
    if (queue.empty()) break;  // stop asked and everything written
    std::deque<AnalyticsEvent> batch;
    // Taking the whole queue at once lets Send go on queuing during the write; the batch in hand
    // no longer counts towards maxPending.
    batch.swap(queue);
    lock.unlock();
    WriteBatch(batch);
    lock.lock();
    // Raised even when the batch could not be written, so Flush does not hang on a file that
    // cannot be opened.
    writtenCount += batch.size();
    written.notify_all();
  }
  if (file) std::fclose(file);
  file = nullptr;
}

FileAnalyticsSink::FileAnalyticsSink(std::string path, size_t maxPending) : writer_(std::make_unique<Writer>()) {
  writer_->path = std::move(path);
  writer_->maxPending = maxPending;
  // Started last, once the fields Run reads are set. The raw pointer stays valid because the
  // destructor joins the thread before writer_ goes.
  writer_->thread = std::thread([w = writer_.get()] { w->Run(); });
}

FileAnalyticsSink::~FileAnalyticsSink() {
  {
    std::lock_guard lock(writer_->mutex);
    writer_->stop = true;
  }
  writer_->wake.notify_one();
  writer_->thread.join();
}

const std::string& FileAnalyticsSink::path() const { return writer_->path; }

void FileAnalyticsSink::Send(AnalyticsEvent event) {
  bool dropped = false;
  {
    std::lock_guard lock(writer_->mutex);
    // The limit is the largest queue length: at maxPending 2, a third waiting event is dropped; at
    // 0 every event is.
    if (writer_->queue.size() >= writer_->maxPending) {
      dropped = true;
    } else {
      writer_->queue.push_back(std::move(event));
      ++writer_->queuedCount;
    }
  }
  // Logged after the lock is released, so the writer thread is not held up by it. The next
  // accepted event resets dropLogged, which gives one warning per stretch of drops.
  if (dropped) {
    if (!writer_->dropLogged)
      Log::Warning("Analytics: the writer of \"" + writer_->path + "\" is behind by " +
                   std::to_string(writer_->maxPending) + " events; dropping events until it catches up");
    writer_->dropLogged = true;
    return;
  }
  writer_->dropLogged = false;
  writer_->wake.notify_one();
}

void FileAnalyticsSink::Flush() {
  std::unique_lock lock(writer_->mutex);
  // Fixes the goal at the time of the call: with 5 events queued so far, Flush returns once
  // writtenCount is at least 5, whatever is sent meanwhile.
  const uint64_t target = writer_->queuedCount;
  writer_->written.wait(lock, [&] { return writer_->writtenCount >= target; });
}

std::string FileAnalyticsSink::FormatLine(const AnalyticsEvent& event) {
  // ordered_json keeps insertion order. A parameter name given twice appears once, at its first
  // place with its last value.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& [name, value] : event.params) {
    std::visit([&, &key = name](const auto& v) { params[key] = v; }, value);
  }
  nlohmann::ordered_json line;
  line["event"] = event.name;
  line["level"] = event.level;
  line["params"] = std::move(params);
  // Text that is not valid UTF-8 is written with replacement characters rather than refused.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// ---- Analytics -------------------------------------------------------------------------------

Analytics::Analytics() : sink_(std::make_unique<NullAnalyticsSink>()) {}
Analytics::~Analytics() = default;

void Analytics::SetSink(std::unique_ptr<AnalyticsSink> sink) {
  sink_.reset();  // the old sink writes what it holds first
  sink_ = sink ? std::move(sink) : std::make_unique<NullAnalyticsSink>();
}

void Analytics::LogEvent(AnalyticsEvent event) {
  try {
    sink_->Send(std::move(event));
  } catch (const std::exception& e) {
    if (!failureLogged_) Log::Error(std::string("Analytics: the sink failed (") + e.what() + "); event dropped");
    // Not reset by SetSink, so one Analytics logs only its first sink failure.
    failureLogged_ = true;
  }
}

}  // namespace hc
