#include "support/ProcessRun.h"

#include "platform/WindowsText.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace norvane::test {
namespace {

// One argument as CommandLineToArgvW and the C runtime read it back.
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    for (std::size_t i = 0;; ++i) {
        std::size_t backslashes = 0;
        while (i < argument.size() && argument[i] == L'\\') {
            ++i;
            ++backslashes;
        }
        if (i == argument.size()) {
            line.append(backslashes * 2, L'\\');
            break;
        }
        if (argument[i] == L'"') {
            line.append(backslashes * 2 + 1, L'\\');
        } else {
            line.append(backslashes, L'\\');
        }
        line += argument[i];
    }
    line += L'"';
}

struct Pipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    Pipe() {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        if (!CreatePipe(&read, &write, &inherit, 0) || !SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0)) {
            throw std::runtime_error("CreatePipe failed");
        }
    }
    ~Pipe() {
        CloseHandle(read);
        if (write != nullptr) {
            CloseHandle(write);
        }
    }
    void CloseWriteEnd() {
        CloseHandle(write);
        write = nullptr;
    }
};

void ReadAll(HANDLE pipe, std::string& sink) {
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        sink.append(buffer, got);
    }
}

} // namespace

ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                         std::chrono::milliseconds deadline) {
    std::wstring line;
    AppendQuoted(line, program.native());
    for (const std::string& arg : args) {
        line += L' ';
        AppendQuoted(line, WideFromUtf8(arg));
    }
    Pipe out;
    Pipe err;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out.write;
    startup.hStdError = err.write;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process)) {
        throw std::runtime_error("CreateProcessW " + Utf8FromWide(program.native()) +
                                 " failed: " + std::to_string(GetLastError()));
    }
    out.CloseWriteEnd();
    err.CloseWriteEnd();
    ProcessResult result;
    std::thread outReader([&] { ReadAll(out.read, result.out); });
    std::thread errReader([&] { ReadAll(err.read, result.err); });
    const auto waited = static_cast<DWORD>(std::min<long long>(deadline.count(), 0x7FFFFFFF));
    if (WaitForSingleObject(process.hProcess, waited) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
        result.timedOut = true;
    }
    outReader.join();
    errReader.join();
    if (result.timedOut) {
        result.err += "\n[killed: still running after " + std::to_string(deadline.count()) + " ms]\n";
    }
    DWORD code = 0;
    result.exitCode = GetExitCodeProcess(process.hProcess, &code) && !result.timedOut ? static_cast<int>(code) : -1;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

} // namespace norvane::test
