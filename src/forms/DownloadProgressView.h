#pragma once

#include <string>
#include <string_view>

namespace norvane {

// The panel a download shows its progress on, and the toolkit's pending events, which have to run
// while the transfer holds the program's only thread.
class DownloadProgressView {
public:
    virtual ~DownloadProgressView() = default;

    // Returns the position the control holds afterwards, kept within 0 to the maximum.
    virtual int SetPosition(int value) = 0;
    // A position above the new maximum is lowered to it.
    virtual void SetMaximum(int maximum) = 0;
    // Windows-1250; "\r" breaks the line.
    virtual void SetStatusText(std::string_view text) = 0;
    virtual void BringToFront() = 0;

    // The user's digit group and decimal separators, Windows-1250.
    [[nodiscard]] virtual std::string GroupSeparator() const = 0;
    [[nodiscard]] virtual std::string DecimalSeparator() const = 0;
    // False when the program was asked to end meanwhile.
    virtual bool RunPendingEvents() = 0;

protected:
    DownloadProgressView() = default;
    DownloadProgressView(const DownloadProgressView&) = default;
    DownloadProgressView& operator=(const DownloadProgressView&) = default;
};

} // namespace norvane
