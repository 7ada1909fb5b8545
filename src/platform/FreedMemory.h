#pragma once

namespace norvane {

// Hands back to the system the memory that the program has freed but the allocator still holds,
// such as what start-up needed only for a moment. Does nothing where the allocator cannot.
void ReleaseFreedMemory();

} // namespace norvane
