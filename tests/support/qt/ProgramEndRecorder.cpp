/*
 * Swaps in a counting handler on construction and clears it with null on destruction.
 */
#include "support/qt/ProgramEndRecorder.h"

#include "qt/ProgramEnd.h"

namespace norvane::test {

ProgramEndRecorder::ProgramEndRecorder() {
    SetProgramEndHandler([this] { ++m_requests; });
}

ProgramEndRecorder::~ProgramEndRecorder() {
    SetProgramEndHandler(nullptr);
}

} // namespace norvane::test
