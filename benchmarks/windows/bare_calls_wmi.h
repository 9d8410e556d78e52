#pragma once
// The WMI calls of the baseboard and BIOS bindings, apart from the other bare calls because
// they alone need COM.

namespace orv::winbench {

void BaseBoardText();
void BiosText();

}  // namespace orv::winbench
