// Reads a Windows program as Norvane does on every system, for the release's checks
// (tests/windows/check-release.sh):
//   release_program_check version PROGRAM                 prints its version text with the build
//   release_program_check signature PROGRAM PIN [SUBJECT] exit 0 when the updater check would start it
#include "common/VersionText.h"
#include "update/UpdaterAuthenticity.h"

#include <cstdio>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    const std::string_view command = argc > 2 ? argv[1] : "";
    if (command == "version" && argc == 3) {
        const std::string text = norvane::FileVersionText(argv[2], true);
        std::printf("%s\n", text.c_str());
        return text.empty() ? 1 : 0;
    }
    if (command == "signature" && (argc == 4 || argc == 5)) {
        const norvane::AuthenticityResult result =
            norvane::VerifyUpdaterAuthenticity(argv[2], norvane::UpdaterTrust{argv[3], argc == 5 ? argv[4] : ""});
        if (!result.authentic) {
            std::fprintf(stderr, "%s: %s\n", argv[2], result.reason.c_str());
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "usage: %s version PROGRAM | signature PROGRAM PIN [SUBJECT]\n", argv[0]);
    return 2;
}
