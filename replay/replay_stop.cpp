#include "replay/replay_stop.h"

#include <array>
#include <cstddef>

#include "replay/message_cut.h"
#include "replay/replay_process.h"

namespace orv::replay {
namespace {

constexpr std::string_view kLinePrefix = "OrvNativeSupportReplay: ";
constexpr std::string_view kCutMark = "...";

class LineBuffer {
 public:
  // Room is kept for the cut mark and the newline, so they always fit; a piece that does not
  // fit whole is cut before a character, and nothing is added after it.
  void Append(std::string_view text) {
    if (cut_) return;
    const std::string_view fits = CutAtCharacter(text, bytes_.size() - kCutMark.size() - 1 - used_);
    cut_ = fits.size() < text.size();
    for (const char c : fits) {
      const auto byte = static_cast<unsigned char>(c);
      bytes_[used_++] = (byte < 0x20 || byte == 0x7F) ? '?' : c;
    }
  }

  std::string_view Finish() {
    if (cut_) {
      for (const char c : kCutMark) bytes_[used_++] = c;
    }
    bytes_[used_++] = '\n';
    return {bytes_.data(), used_};
  }

 private:
  std::array<char, 4096> bytes_{};
  std::size_t used_ = 0;
  bool cut_ = false;
};

}  // namespace

void Stop(std::initializer_list<std::string_view> pieces) noexcept {
  LineBuffer line;
  line.Append(kLinePrefix);
  for (const std::string_view piece : pieces) line.Append(piece);
  WriteLineAndStop(line.Finish());
}

}  // namespace orv::replay
