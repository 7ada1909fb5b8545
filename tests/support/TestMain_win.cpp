// The Windows test programs' main: GoogleTest's, ended by TerminateProcess once the results are out.
// Under Wine the end of a process can wait for good on a thread that a transfer left in a name
// lookup; a test program has nothing left to do by then.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::fflush(stdout);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
    return result;
}
