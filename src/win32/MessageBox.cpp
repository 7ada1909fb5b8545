#include "win32/MessageBox.h"

#include "win32/WideText.h"

#include <windows.h>

#include <utility>

namespace norvane {
namespace {

MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

} // namespace

int ShowMessageBox(std::string_view message, std::string_view caption, unsigned flags) {
    if (const auto& handler = Handler()) {
        return handler({std::string(message), std::string(caption), flags});
    }
    const std::wstring text = WithWindowsLineBreaks(WideFromCp1250(message));
    const std::wstring title = WideFromCp1250(caption);
    const HWND owner = GetActiveWindow();
    // Modal to the whole program also when none of its windows is active (the start-up boxes).
    UINT style = (flags & (mb::ButtonsMask | mb::IconMask)) | MB_SETFOREGROUND;
    if (owner == nullptr) {
        style |= MB_TASKMODAL;
    }
    const int answer = MessageBoxW(owner, text.c_str(), title.c_str(), style);
    if ((flags & mb::ButtonsMask) == mb::YesNo) {
        return answer == IDYES ? mb::IdYes : mb::IdNo;
    }
    return mb::IdOk;
}

void ShowErrorBox(std::string_view message, std::string_view caption) {
    ShowMessageBox(message, caption, mb::IconError);
}

void ShowErrorReport(std::string_view code, std::string_view detail, std::string_view caption) {
    ShowMessageBox(ErrorReportText(code, detail), caption, mb::IconError);
}

void SetMessageBoxHandler(MessageBoxHandler handler) {
    Handler() = std::move(handler);
}

} // namespace norvane
