#pragma once

#include "engine/render/ui_draw_list.h"

namespace hv {

// Joins the interface's draw commands into as few as keep the picture the same: a command moves back
// to an earlier one with the same texture and clip rectangle when nothing drawn between them overlaps
// it, so panels, labels and icons laid out side by side take one draw per texture instead of one per
// change of texture. Commands that are empty or name indices out of range are dropped.
void MergeInterfaceCommands(UiDrawList& list);

}  // namespace hv
