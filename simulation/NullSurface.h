// A display surface that shows nothing: for runs whose outcome is all that matters.
#pragma once

#include "DisplaySurface.h"

namespace ulvamir {

class NullSurface final : public DisplaySurface {};

} // namespace ulvamir
