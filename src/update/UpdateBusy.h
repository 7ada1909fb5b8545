#pragma once

namespace norvane {

// True while an update check or the update completion runs; a check that starts meanwhile does nothing.
inline bool UpdateBusy = false;

// Holds UpdateBusy for its lifetime: the one place that sets the flag and the one that clears it,
// on every way out.
class UpdateBusyScope final {
public:
    UpdateBusyScope() { UpdateBusy = true; }
    ~UpdateBusyScope() { UpdateBusy = false; }
    UpdateBusyScope(const UpdateBusyScope&) = delete;
    UpdateBusyScope& operator=(const UpdateBusyScope&) = delete;
};

} // namespace norvane
