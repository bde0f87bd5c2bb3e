#pragma once

namespace Testing
{
// The screen manager, the UI event bus, the screens' sort order and the UI
// spawner are process-wide; worlds that load the main scene start and end
// from this so one test's screens never show in the next.
void ResetUi();
} // namespace Testing
