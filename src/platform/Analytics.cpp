/*
 * Carries analytics events from the game to a replaceable sink, which may ignore them, record them
 * in memory or append them to a file as JSON lines. Events travel as views of the caller's texts,
 * so a sink that keeps one must copy it. The file sink formats each line on the calling thread and
 * queues it under a mutex, and its own writer thread swaps the queue out and writes it without
 * holding the lock. Destroying the file sink, or replacing it through SetSink, first lets the
 * writer work through what is queued.
 */
#include "platform/Analytics.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <type_traits>

#include "platform/Log.h"

namespace hc {

namespace {

// The parameters of a kept event as views of its own texts.
std::vector<AnalyticsParam> ParamsOf(const AnalyticsEvent& event) {
  // The views point into the event's strings, so the event must outlive the result and stay
  // unchanged while it is used.
  std::vector<AnalyticsParam> params;
  params.reserve(event.params.size());
  for (const auto& [name, value] : event.params) params.emplace_back(name, value);
  return params;
}

void AppendText(std::string& out, std::string_view s) { out.append(s.data(), s.size()); }

// A JSON string: quotes, backslashes and control characters escaped, other text as it is, and
// each broken UTF-8 sequence as one replacement character (the way the JSON library writes it).
void AppendQuoted(std::string& out, std::string_view s) {
  static constexpr char kReplacement[] = "\xEF\xBF\xBD";
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          if (c < 0x20) {
            const char esc[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
            out.append(esc, 6);
          } else {
            out += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    // The length of a well-formed sequence starting with `c` and the range of its second byte.
    size_t len = 0;
    // The narrower second-byte ranges shut out overlong forms (after E0 and F0), surrogates (after
    // ED) and values above U+10FFFF (after F4). C0, C1 and F5 upwards match no branch and keep a
    // length of 0.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    }
    if (len == 0) {  // a byte that never starts a character
      AppendText(out, kReplacement);
      ++i;
      continue;
    }
    // n counts the bytes accepted so far. For E2 82 41 it stops at 2: one replacement stands for
    // E2 82, and 41 is then read as the letter A.
    size_t n = 1;
    for (; n < len && i + n < s.size(); ++n) {
      const auto b = static_cast<unsigned char>(s[i + n]);
      if (n == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) break;
    }
    if (n == len) {
      out.append(s.data() + i, len);
    } else {
      AppendText(out, kReplacement);  // the broken start; the byte that broke it is read again
    }
    i += n;
  }
  out += '"';
}

void AppendInt(std::string& out, int v) {
  // A 32-bit int needs at most 11 characters with its sign, so the conversion cannot run out of
  // room.
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// A number the way the JSON library writes a double: the shortest digits that read back the same,
// a decimal point always ("1.0"), plain notation for decimal exponents -4..15, otherwise "1.5e+20".
void AppendFloat(std::string& out, float f) {
  // The digits are those of the widened double, not the shortest for a float: 0.1f is written as
  // 0.10000000149011612.
  const double x = f;
  // JSON has no infinity or NaN.
  if (!std::isfinite(x)) {
    out += "null";
    return;
  }
  // Negative zero also compares equal to 0, so only the sign bit tells the two apart.
  if (x == 0) {
    out += std::signbit(x) ? "-0.0" : "0.0";
    return;
  }
  // The longest result has a sign, 17 digits, a point and a five-character exponent, 24 characters
  // in all.
  char sci[32];
  const auto r = std::to_chars(sci, sci + sizeof sci, x, std::chars_format::scientific);
  const std::string_view text(sci, static_cast<size_t>(r.ptr - sci));
  const size_t e = text.find('e');
  std::string_view mantissa = text.substr(0, e);
  int exponent = 0;
  // from_chars takes a minus sign but no plus sign, so a plus is stepped over: e+20 is read from
  // the 2, e-05 from the minus.
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
  if (mantissa.front() == '-') {
    out += '-';
    mantissa.remove_prefix(1);
  }
  char digits[24];
  int k = 0;
  for (char c : mantissa)
    if (c != '.') digits[k++] = c;
  // For 1234.5 the text is 1.2345e+03, so the digits are 12345, k is 5 and n is 4.
  const int n = exponent + 1;  // where the decimal point goes, counted in digits
  if (k <= n && n <= 15) {
    // A whole number: 1500 has the digits 15 and n = 4, so two zeros and ".0" follow.
    out.append(digits, static_cast<size_t>(k));
    out.append(static_cast<size_t>(n - k), '0');
    out += ".0";
  } else if (0 < n && n <= 15) {
    // The point falls inside the digits: 12345 with n = 4 gives 1234.5.
    out.append(digits, static_cast<size_t>(n));
    out += '.';
    out.append(digits + n, static_cast<size_t>(k - n));
  } else if (-4 < n && n <= 0) {
    // 0.00390625 is 3.90625e-03, so n is -2 and two zeros go between the point and the digits.
    out += "0.";
    out.append(static_cast<size_t>(-n), '0');
    out.append(digits, static_cast<size_t>(k));
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out.append(digits + 1, static_cast<size_t>(k - 1));
    }
    out += 'e';
    out += exponent < 0 ? '-' : '+';
    const int a = exponent < 0 ? -exponent : exponent;
    // The exponent has at least two digits, as in 9.5367431640625e-07.
    if (a < 10) out += '0';
    AppendInt(out, a);
  }
}

}  // namespace

// A text value is held as a view into v, so v must outlive this parameter. The 0 is a placeholder
// until the visit stores the real value.
AnalyticsParam::AnalyticsParam(std::string_view n, const AnalyticsValue& v) : name(n), value(0) {
  std::visit(
      [this](const auto& x) {
        if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>)
          value = std::string_view(x);
        else
          value = x;
      },
      v);
}

void AnalyticsSink::Send(const AnalyticsEvent& event) {
  const std::vector<AnalyticsParam> params = ParamsOf(event);
  // The parameter list dies when this call returns, so the receiving sink may not hold on to the
  // view.
  Send(AnalyticsEventView{event.name, event.level, params});
}

// ---- Recording sink --------------------------------------------------------------------------

void RecordingAnalyticsSink::Send(const AnalyticsEventView& event) {
  // Name and text values are copied into owned strings, because the caller's texts may be gone
  // once Send returns.
  AnalyticsEvent& kept = events_.emplace_back();
  kept.name = event.name;
  kept.level = event.level;
  kept.params.reserve(event.params.size());
  for (const AnalyticsParam& p : event.params) {
    AnalyticsValue value;
    if (const auto* text = std::get_if<std::string_view>(&p.value))
      value = std::string(*text);
    else if (const auto* i = std::get_if<int>(&p.value))
      value = *i;
    else
      value = std::get<float>(p.value);
    kept.params.emplace_back(std::string(p.name), std::move(value));
  }
}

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

// The room the line buffers keep: a level's events many times over.
constexpr size_t kBufferRoom = 64 * 1024;

// The state shared by the calling thread and the writer thread. The mutex guards the pending text,
// the counters and the stop flag; path and maxPending are set before the thread starts and only
// read afterwards.
struct FileAnalyticsSink::Writer {
  std::string path;
  size_t maxPending = 0;

  std::mutex mutex;
  std::condition_variable wake;     // work queued or stop asked
  std::condition_variable written;  // a batch reached the file
  std::string pending;              // whole lines, each ending in a newline
  size_t pendingEvents = 0;
  // Both counts only grow. queuedCount covers accepted events, and writtenCount those whose batch
  // has been dealt with, so Flush can compare them.
  uint64_t queuedCount = 0;
  uint64_t writtenCount = 0;
  bool stop = false;

  // Main thread only.
  std::string line;
  bool dropLogged = false;

  // Writer thread only.
  std::string batch;
  FILE* file = nullptr;
  bool failureLogged = false;

  std::thread thread;

  void Run();
  void WriteBatch();
  void Fail(const std::string& what);
};

void FileAnalyticsSink::Writer::Fail(const std::string& what) {
  // One log line per spell of failures: the next batch that succeeds clears the flag, and a later
  // failure is logged again.
  if (failureLogged) return;
  failureLogged = true;
  Log::Error("Analytics: cannot write \"" + path + "\" (" + what + "); events are dropped until it can");
}

void FileAnalyticsSink::Writer::WriteBatch() {
  if (!file) {
    // Append mode with reading, because the check below has to look at the file's last byte.
    file = std::fopen(path.c_str(), "a+");
    if (!file) {
      Fail(std::strerror(errno));
      return;
    }
    // A run killed in mid-line leaves a partial last line: start on a fresh one.
    const bool partial = std::fseek(file, -1, SEEK_END) == 0 && std::fgetc(file) != '\n';
    // A stream opened for both needs a seek between a read and a write. In an empty file the step
    // back by one byte fails, so no newline is added.
    std::fseek(file, 0, SEEK_END);
    if (partial) std::fputc('\n', file);
  }
  // Cleared so that an old error is not reported as the cause of this failure.
  errno = 0;
  const bool ok = std::fwrite(batch.data(), 1, batch.size(), file) == batch.size() && std::fflush(file) == 0;
  if (!ok) {
    Fail(errno ? std::strerror(errno) : "write failed");
    // Opening the file anew also repeats the check for a partial line, so a batch cut short does
    // not run into the next one.
    std::fclose(file);  // reopened at the next batch
    file = nullptr;
    return;
  }
  failureLogged = false;
}

void FileAnalyticsSink::Writer::Run() {
  std::unique_lock lock(mutex);
  for (;;) {
    // The condition is tested before sleeping, so events queued while a batch was being written
    // are picked up without another wake-up.
    wake.wait(lock, [&] { return stop || pendingEvents > 0; });
    if (pendingEvents == 0) break;  // stop asked and everything written
    batch.swap(pending);            // both keep their room
    const size_t events = pendingEvents;
    pendingEvents = 0;
    // The file is written without the lock, so a slow disk does not hold up Send. Meanwhile up to
    // maxPending new events can queue behind this batch.
    lock.unlock();
    WriteBatch();
    // Emptied whether or not the write worked: a failed batch is not tried again.
    batch.clear();
    lock.lock();
    // Counted after a failed write too, otherwise Flush would wait forever for those events.
    writtenCount += events;
    written.notify_all();
  }
  if (file) std::fclose(file);
  file = nullptr;
}

FileAnalyticsSink::FileAnalyticsSink(std::string path, size_t maxPending) : writer_(std::make_unique<Writer>()) {
  writer_->path = std::move(path);
  writer_->maxPending = maxPending;
  writer_->pending.reserve(kBufferRoom);
  writer_->batch.reserve(kBufferRoom);
  writer_->line.reserve(1024);
  // Started last, when the fields it reads are set. The raw pointer stays valid because the
  // destructor joins the thread before the Writer is freed.
  writer_->thread = std::thread([w = writer_.get()] { w->Run(); });
}

FileAnalyticsSink::~FileAnalyticsSink() {
  {
    // Setting the flag under the mutex keeps it from slipping in between the writer's test and its
    // sleep, where the wake-up would be lost. The writer leaves only once nothing is pending, so
    // the join can take as long as the last writes.
    std::lock_guard lock(writer_->mutex);
    writer_->stop = true;
  }
  writer_->wake.notify_one();
  writer_->thread.join();
}

const std::string& FileAnalyticsSink::path() const { return writer_->path; }

void FileAnalyticsSink::Send(const AnalyticsEventView& event) {
  Writer& w = *writer_;
  w.line.clear();
  // Formatted before the lock is taken, which keeps the locked part down to an append. The line
  // buffer is reused from one event to the next.
  AppendLine(event, w.line);
  w.line += '\n';
  bool dropped = false;
  {
    std::lock_guard lock(w.mutex);
    // The limit counts waiting events, not those in the batch being written. A maxPending of 0
    // drops every event.
    if (w.pendingEvents >= w.maxPending) {
      dropped = true;
    } else {
      w.pending += w.line;
      ++w.pendingEvents;
      ++w.queuedCount;
    }
  }
  if (dropped) {
    if (!w.dropLogged)
      Log::Warning("Analytics: the writer of \"" + w.path + "\" is behind by " + std::to_string(w.maxPending) +
                   " events; dropping events until it catches up");
    w.dropLogged = true;
    return;
  }
  // An accepted event ends the spell of drops, so the next drop is logged again.
  w.dropLogged = false;
  w.wake.notify_one();
}

void FileAnalyticsSink::Flush() {
  std::unique_lock lock(writer_->mutex);
  // The target is fixed at the call, so events queued later by others do not lengthen the wait.
  // Returning means the batches were handled, not that the file took them.
  const uint64_t target = writer_->queuedCount;
  writer_->written.wait(lock, [&] { return writer_->writtenCount >= target; });
}

void FileAnalyticsSink::AppendLine(const AnalyticsEventView& event, std::string& out) {
  out += "{\"event\":";
  AppendQuoted(out, event.name);
  out += ",\"level\":";
  AppendInt(out, event.level);
  out += ",\"params\":{";
  bool first = true;
  const auto& params = event.params;
  for (size_t i = 0; i < params.size(); ++i) {
    // A name given twice keeps its first place and its last value.
    bool seen = false;
    // For a=1, b=2, a=3 the output is "a":3,"b":2. The plain nested scan needs no extra storage
    // but grows with the square of the parameter count.
    for (size_t j = 0; j < i && !seen; ++j) seen = params[j].name == params[i].name;
    if (seen) continue;
    size_t last = i;
    for (size_t j = i + 1; j < params.size(); ++j)
      if (params[j].name == params[i].name) last = j;
    if (!first) out += ',';
    first = false;
    AppendQuoted(out, params[i].name);
    out += ':';
    std::visit(
        [&out](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, int>)
            AppendInt(out, v);
          else if constexpr (std::is_same_v<V, float>)
            AppendFloat(out, v);
          else
            AppendQuoted(out, v);
        },
        params[last].value);
  }
  out += "}}";
}

std::string FileAnalyticsSink::FormatLine(const AnalyticsEvent& event) {
  const std::vector<AnalyticsParam> params = ParamsOf(event);
  std::string out;
  // The result has no newline at its end; Send adds its own.
  AppendLine(AnalyticsEventView{event.name, event.level, params}, out);
  return out;
}

// ---- Analytics -------------------------------------------------------------------------------

Analytics::Analytics() : sink_(std::make_unique<NullAnalyticsSink>()) {}
Analytics::~Analytics() = default;

void Analytics::SetSink(std::unique_ptr<AnalyticsSink> sink) {
  sink_.reset();  // the old sink writes what it holds first
  // A null argument installs the do-nothing sink, so LogEvent can use sink_ without a test.
  sink_ = sink ? std::move(sink) : std::make_unique<NullAnalyticsSink>();
}

void Analytics::LogEvent(const AnalyticsEventView& event) {
  // A sink's std::exception costs the event and does not reach the caller. The flag keeps repeated
  // failures from filling the log.
  try {
    sink_->Send(event);
  } catch (const std::exception& e) {
    if (!failureLogged_) Log::Error(std::string("Analytics: the sink failed (") + e.what() + "); event dropped");
    failureLogged_ = true;
  }
}

void Analytics::LogEvent(const AnalyticsEvent& event) {
  const std::vector<AnalyticsParam> params = ParamsOf(event);
  LogEvent(AnalyticsEventView{event.name, event.level, params});
}

}  // namespace hc
