#include "explain/call_runs.h"

#include <cstddef>
#include <optional>

namespace orv::probe {
namespace {

constexpr std::size_t kShortestRun = 3;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where `call` has the number that makes it one of a run: the call split at its first digit run
// that differs from `other`'s.
struct Numbered {
  std::string prefix;
  unsigned long number = 0;
  std::string suffix;
};

std::optional<Numbered> SplitAtDifference(const std::string& call, const std::string& other) {
  std::size_t at = 0;
  while (at < call.size() && at < other.size() && call[at] == other[at]) ++at;
  while (at > 0 && IsDigit(call[at - 1])) --at;  // back to the start of the number
  std::size_t end = at;
  while (end < call.size() && IsDigit(call[end]) && end - at < 9) ++end;
  if (end == at) return std::nullopt;
  return Numbered{call.substr(0, at), std::stoul(call.substr(at, end - at)), call.substr(end)};
}

std::string Line(const TracedCall& c) { return c.call + ": " + c.answer; }

}  // namespace

std::vector<std::string> CallLinesForPeople(const CallTrace& calls) {
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < calls.size()) {
    std::size_t end = i + 1;
    std::optional<Numbered> first;
    if (end < calls.size() && calls[end].answer == calls[i].answer) first = SplitAtDifference(calls[i].call, calls[end].call);
    if (first) {
      unsigned long expected = first->number + 1;
      while (end < calls.size() && calls[end].answer == calls[i].answer) {
        const std::optional<Numbered> next = SplitAtDifference(calls[end].call, calls[i].call);
        if (!next || next->prefix != first->prefix || next->suffix != first->suffix || next->number != expected) break;
        ++expected;
        ++end;
      }
    }
    if (first && end - i >= kShortestRun) {
      lines.push_back(first->prefix + std::to_string(first->number) + " to " + std::to_string(first->number + (end - i) - 1) +
                      first->suffix + ": " + calls[i].answer + " (" + std::to_string(end - i) + " calls)");
      i = end;
    } else {
      lines.push_back(Line(calls[i]));
      ++i;
    }
  }
  return lines;
}

}  // namespace orv::probe
