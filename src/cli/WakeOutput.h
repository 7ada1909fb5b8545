#pragma once

#include <string>
#include <string_view>

namespace norvane::cli {

// A text as the terminal shows it: stored texts are Windows-1250, command-line texts UTF-8.
struct ShownText {
    std::string_view bytes;
    bool utf8 = false;

    void AppendTo(std::string& out) const;
    [[nodiscard]] std::string Shown() const;
};

// What norvane-wake prints: reports on stdout gathered into large writes, failures on stderr
// right away, each after the reports before it.
class WakeOutput final {
public:
    WakeOutput() = default;
    ~WakeOutput();
    WakeOutput(const WakeOutput&) = delete;
    WakeOutput& operator=(const WakeOutput&) = delete;

    // The stdout text being gathered; call Gathered() after appending to it.
    [[nodiscard]] std::string& Buffer() { return m_buffer; }
    void Gathered();
    void Print(std::string_view text);
    // "norvane-wake: TEXT" and a line break on stderr.
    void Fail(std::string_view text);
    void Flush();

private:
    std::string m_buffer;
};

} // namespace norvane::cli
