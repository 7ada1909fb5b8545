/*
 * Gathers stdout text in one buffer for large writes and sends failures to stderr at once. Fail
 * flushes the buffer first, which keeps the two streams in order.
 */
#include "cli/WakeOutput.h"

#include "cli/TerminalText.h"
#include "platform/NativeText.h"

#include <cstdio>

namespace norvane::cli {
namespace {

constexpr std::size_t kWriteSize = 64 * 1024;

void Write(std::FILE* stream, std::string_view text) {
    WriteUtf8(stream, text);
}

} // namespace

void ShownText::AppendTo(std::string& out) const {
    if (utf8) {
        out += TerminalTextUtf8(bytes);
    } else {
        AppendTerminalText(out, bytes);
    }
}

std::string ShownText::Shown() const {
    std::string out;
    AppendTo(out);
    return out;
}

WakeOutput::~WakeOutput() {
    Flush();
}

void WakeOutput::Gathered() {
    // The size is checked after the append, so a write can exceed kWriteSize by the piece added
    // last.
    if (m_buffer.size() >= kWriteSize) {
        Flush();
    }
}

void WakeOutput::Print(std::string_view text) {
    m_buffer += text;
    Gathered();
}

void WakeOutput::Fail(std::string_view text) {
    Flush();
    std::string line = "norvane-wake: ";
    line += text;
    line += '\n';
    Write(stderr, line);
}

void WakeOutput::Flush() {
    Write(stdout, m_buffer);
    std::fflush(stdout);
    m_buffer.clear();
}

} // namespace norvane::cli
