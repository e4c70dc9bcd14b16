#pragma once
// The analytics sink: an event name, the level number and named parameters.
//
// The game logs through Analytics::LogEvent, which hands the event to the installed sink and never
// blocks the frame or reports failure. Sinks: NullAnalyticsSink (the default: drops events),
// FileAnalyticsSink (one JSON line per event, written by a background thread) and
// RecordingAnalyticsSink (keeps events for tests).
//
// An event is handed over as a view (AnalyticsEventView: names and texts borrowed for the call), so
// raising one in the middle of a fight copies nothing to the heap; a sink that keeps events copies
// what it keeps.

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace hc {

using AnalyticsValue = std::variant<int, float, std::string>;
// An event a sink keeps (the recording sink, tests).
struct AnalyticsEvent {
  std::string name;
  int level = 0;
  std::vector<std::pair<std::string, AnalyticsValue>> params;
};

// One parameter as the game hands it over; the name and the text are borrowed for the call.
struct AnalyticsParam {
  std::string_view name;
  std::variant<int, float, std::string_view> value;

  AnalyticsParam(std::string_view n, int v) : name(n), value(v) {}
  AnalyticsParam(std::string_view n, float v) : name(n), value(v) {}
  AnalyticsParam(std::string_view n, std::string_view v) : name(n), value(v) {}
  AnalyticsParam(std::string_view n, const std::string& v) : name(n), value(std::string_view(v)) {}
  AnalyticsParam(std::string_view n, const char* v) : name(n), value(std::string_view(v)) {}
  AnalyticsParam(std::string_view n, const AnalyticsValue& v);
};

struct AnalyticsEventView {
  std::string_view name;
  int level = 0;
  std::span<const AnalyticsParam> params;
};

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  // Takes one event. Called on the main thread; must not block and must not throw. What the sink
  // keeps it copies: the view's texts are gone once the call returns.
  virtual void Send(const AnalyticsEventView& event) = 0;
  // The same for a kept event.
  void Send(const AnalyticsEvent& event);
  // Waits until every event sent so far has been handed on (shutdown, tests).
  virtual void Flush() {}
};

class NullAnalyticsSink final : public AnalyticsSink {
 public:
  using AnalyticsSink::Send;
  void Send(const AnalyticsEventView&) override {}
};

// Keeps every event in order, for tests.
class RecordingAnalyticsSink final : public AnalyticsSink {
 public:
  using AnalyticsSink::Send;
  void Send(const AnalyticsEventView& event) override;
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
// (parameters in the order given). Send writes the line into a buffer that keeps its room and a
// background thread writes the buffer to the file, so a steady game hands events over without
// touching the heap. When more than `maxPending` events wait (the disk stalls), further events are
// dropped. A failure to open or write the file is logged once and never thrown. The destructor
// writes every queued event before it returns.
class FileAnalyticsSink final : public AnalyticsSink {
 public:
  explicit FileAnalyticsSink(std::string path, size_t maxPending = 10000);
  ~FileAnalyticsSink() override;
  FileAnalyticsSink(const FileAnalyticsSink&) = delete;
  FileAnalyticsSink& operator=(const FileAnalyticsSink&) = delete;

  using AnalyticsSink::Send;
  void Send(const AnalyticsEventView& event) override;
  void Flush() override;
  const std::string& path() const;

  // The line written for `event` (without the newline), appended to `out`. Text that is not valid
  // UTF-8 is written with replacement characters, a number that is not finite as null.
  static void AppendLine(const AnalyticsEventView& event, std::string& out);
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
  void LogEvent(const AnalyticsEventView& event);
  void LogEvent(std::string_view name, int level, std::initializer_list<AnalyticsParam> params = {}) {
    LogEvent(AnalyticsEventView{name, level, std::span<const AnalyticsParam>(params.begin(), params.size())});
  }
  void LogEvent(const AnalyticsEvent& event);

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
