#include "sources/wmi/ansi_text.h"

#include <algorithm>
#include <span>

namespace orv {

Bytes ToAnsiText(const AnsiConversion& ansi, const std::u16string& gathered) {
  const std::size_t capacity = gathered.size();
  // One byte more than the conversion may write, all zero, so that the first zero byte is the end
  // of what it wrote. Its answer is not consulted: it reports the area too small every time.
  Bytes area(capacity + 1, 0);
  if (capacity > 0) ansi.ConvertToAnsi(gathered.c_str(), std::span(area).first(capacity));
  area.resize(static_cast<std::size_t>(std::find(area.begin(), area.end(), 0) - area.begin()));
  return area;
}

}  // namespace orv
