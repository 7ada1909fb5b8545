#pragma once

namespace norvane {

// True while an update check or the update completion runs; a check that starts meanwhile does nothing.
inline bool UpdateBusy = false;

} // namespace norvane
