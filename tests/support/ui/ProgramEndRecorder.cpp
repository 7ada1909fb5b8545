/*
 * Installs a handler that counts requests to end the program, and removes it on destruction.
 */
#include "support/ui/ProgramEndRecorder.h"

#include "platform/ui/ProgramEnd.h"

namespace norvane::test {

ProgramEndRecorder::ProgramEndRecorder() {
    SetProgramEndHandler([this] { ++m_requests; });
}

ProgramEndRecorder::~ProgramEndRecorder() {
    SetProgramEndHandler(nullptr);
}

} // namespace norvane::test
