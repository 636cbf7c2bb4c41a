// The optics and geometry engine.
#pragma once

#include "calc_record.h"

namespace kadrion {

// Fills every engine result of `record` in place. False when the inputs cannot give a
// picture; the record then holds only the fields written before the failure.
bool computeRecord(CalcRecord& record);

}  // namespace kadrion
