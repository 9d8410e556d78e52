#pragma once
// The platform calls one export's source made, in call order, each with what it answered.

#include <string>
#include <vector>

namespace orv::probe {

struct TracedCall {
  std::string call;    // the Win32 call (or instruction) and what it was asked
  std::string answer;  // what it answered, as the source sees it
};

using CallTrace = std::vector<TracedCall>;

}  // namespace orv::probe
