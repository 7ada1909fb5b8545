#include "support/ProcessRun.h"

#include "platform/WindowsText.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <vector>

namespace norvane::test {
namespace {

// One argument as CommandLineToArgvW and the C runtime read it back.
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
    // An empty argument has to be quoted too, or it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    for (std::size_t i = 0;; ++i) {
        // Backslashes are literal unless a quote follows the run, so each run is counted before
        // deciding how to write it.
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
            // Doubled backslashes plus one that escapes the quote: x\"y, with one backslash, goes
            // out with three, as "x\\\"y".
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
        // Both ends start out inheritable; the read end is taken back because only the parent uses
        // it.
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
    // Once the last write handle is closed and the pipe is empty, ReadFile fails, which ends the
    // loop.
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
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE nothing =
        CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    // The child gets these three and nothing else of ours: a process it starts in turn (Wine's
    // desktop, say) would otherwise keep our own output open for as long as it lives.
    HANDLE handed[] = {nothing, out.write, err.write};
    SIZE_T listBytes = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &listBytes);
    std::vector<unsigned char> listMemory(listBytes);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listMemory.data());
    if (nothing == INVALID_HANDLE_VALUE || !InitializeProcThreadAttributeList(list, 1, 0, &listBytes) ||
        !UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handed, sizeof handed, nullptr,
                                   nullptr)) {
        throw std::runtime_error("cannot prepare the handles of " + Utf8FromWide(program.native()));
    }
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = nothing;
    startup.StartupInfo.hStdOutput = out.write;
    startup.StartupInfo.hStdError = err.write;
    startup.lpAttributeList = list;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                                        &startup.StartupInfo, &process);
    const DWORD startError = GetLastError();
    DeleteProcThreadAttributeList(list);
    CloseHandle(nothing);
    if (!started) {
        throw std::runtime_error("CreateProcessW " + Utf8FromWide(program.native()) +
                                 " failed: " + std::to_string(startError));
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
