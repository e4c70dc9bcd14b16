#pragma once
// The analytics sink: an event name, the level number and named parameters.
//
// The game logs through Analytics::LogEvent, which hands the event to the installed sink and never
// blocks the frame or reports failure. Sinks: NullAnalyticsSink (the default: drops events),
// FileAnalyticsSink (one JSON line per event, written by a background thread) and
// RecordingAnalyticsSink (keeps events for tests).

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace hc {

using AnalyticsValue = std::variant<int, float, std::string>;
struct AnalyticsEvent {
  std::string name;
  int level = 0;
  std::vector<std::pair<std::string, AnalyticsValue>> params;
};

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  // Takes one event. Called on the main thread; must not block and must not throw.
  virtual void Send(AnalyticsEvent event) = 0;
  // Waits until every event sent so far has been handed on (shutdown, tests).
  virtual void Flush() {}
};

class NullAnalyticsSink final : public AnalyticsSink {
 public:
  void Send(AnalyticsEvent) override {}
};

// Keeps every event in order, for tests.
class RecordingAnalyticsSink final : public AnalyticsSink {
 public:
  void Send(AnalyticsEvent event) override { events_.push_back(std::move(event)); }
  const std::vector<AnalyticsEvent>& events() const { return events_; }
  // The events of one name, in order.
  std::vector<AnalyticsEvent> Named(const std::string& name) const;
  int Count(const std::string& name) const;
  void Clear() { events_.clear(); }

 private:
  std::vector<AnalyticsEvent> events_;
};

// Appends one JSON object per line to a file:
//   {"event":"level_start","level":3,"params":{"Count_ ":5,"speed":1.5,"mode":"idle"}}
// (parameters in the order given). A background thread does the writing; Send only queues. When
// more than `maxPending` events wait (the disk stalls), further events are dropped. A failure to
// open or write the file is logged once and never thrown. The destructor writes every queued event
// before it returns.
class FileAnalyticsSink final : public AnalyticsSink {
 public:
  explicit FileAnalyticsSink(std::string path, size_t maxPending = 10000);
  ~FileAnalyticsSink() override;
  FileAnalyticsSink(const FileAnalyticsSink&) = delete;
  FileAnalyticsSink& operator=(const FileAnalyticsSink&) = delete;

  void Send(AnalyticsEvent event) override;
  void Flush() override;
  const std::string& path() const;

  // The line written for `event` (without the newline).
  static std::string FormatLine(const AnalyticsEvent& event);

 private:
  struct Writer;
  std::unique_ptr<Writer> writer_;
};

class Analytics {
 public:
  Analytics();
  ~Analytics();

  // Never blocks the frame and never reports failure.
  void LogEvent(AnalyticsEvent event);

  // Installs a sink; the previous one is flushed and destroyed. Null installs the null sink.
  void SetSink(std::unique_ptr<AnalyticsSink> sink);
  // Installs a new sink of type T and returns it (tests: EmplaceSink<RecordingAnalyticsSink>()).
  template <class T, class... Args>
  T& EmplaceSink(Args&&... args) {
    auto sink = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *sink;
    SetSink(std::move(sink));
    return ref;
  }
  AnalyticsSink& sink() { return *sink_; }
  void Flush() { sink_->Flush(); }

 private:
  std::unique_ptr<AnalyticsSink> sink_;
  bool failureLogged_ = false;
};

}  // namespace hc
