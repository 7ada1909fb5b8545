#include "common/TextRoutines.h"
#include "platform/WholeFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// Which folders each folder of src/ may include from. The linker sees calls only; a header-only
// type or literal taken from a higher layer shows here.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"platform", {}},
    {"common", {"platform"}},
    {"store", {"common", "platform"}},
    {"wol", {"common", "platform"}},
    {"update", {"common", "platform"}},
    {"forms", {"update", "store", "wol", "common", "platform"}},
    {"cli", {"store", "wol", "common", "platform"}},
    {"win32", {"forms", "update", "store", "wol", "common", "platform"}},
    {"qt", {"forms", "update", "store", "wol", "common", "platform"}},
};

// "store" for src/store/IniFile.cpp and for "store/IniFile.h"; "qt" for src/qt/tools/Screenshot.cpp.
std::string FolderOf(const fs::path& relative) {
    return relative.begin()->string();
}

// Each toolkit stays in its front end: Qt in qt/ alone, the Windows API in win32/ and, below it, in
// platform/.
bool ReachesAToolkitFrom(const std::string& folder, std::string_view line) {
    const bool qt = line.starts_with("#include <Q");
    const bool windows = line.starts_with("#include <windows.h>") || line.starts_with("#include <Windows.h>");
    return (qt && folder != "qt") || (windows && folder != "win32" && folder != "platform");
}

TEST(LayeringTest, EachFolderIncludesOnlyFromTheFoldersBelowItAndOnlyTheFrontEndsReachTheirToolkit) {
    const fs::path src = fs::path(NORVANE_FIXTURES_DIR).parent_path().parent_path() / "src";
    ASSERT_TRUE(fs::is_directory(src)) << src;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".h" && extension != ".cpp") {
            continue;
        }
        const fs::path relative = entry.path().lexically_relative(src);
        const std::string folder = FolderOf(relative);
        const auto allowed = kMayInclude.find(folder);
        ASSERT_NE(allowed, kMayInclude.end()) << "a folder without a layer: " << folder;
        for (const std::string& line : norvane::SplitLines(norvane::ReadWholeFile(entry.path()).bytes)) {
            EXPECT_FALSE(ReachesAToolkitFrom(folder, line)) << relative.string() << " reaches a toolkit: " << line;
            constexpr std::string_view kInclude = "#include \"";
            if (!line.starts_with(kInclude) || line.find('/') == std::string::npos) {
                continue; // a system header, or one the build generates
            }
            const std::string included =
                line.substr(kInclude.size(), line.find('"', kInclude.size()) - kInclude.size());
            const std::string target = FolderOf(included);
            EXPECT_TRUE(target == folder || allowed->second.count(target) == 1)
                << relative.string() << " includes " << included;
        }
    }
}

constexpr std::string_view kSystemSpecific[] = {"<windows.h>", "<winsock2.h>", "<ws2tcpip.h>", "<unistd.h>",
                                                "<sys/",       "<netinet/",    "<fcntl.h>",    "_WIN32"};

// The system's own headers and the Windows switch stay in the platform layer (and the views):
// the core above it builds alike on every system.
TEST(LayeringTest, TheCoreAboveThePlatformHoldsNoSystemSpecificCode) {
    const fs::path src = fs::path(NORVANE_FIXTURES_DIR).parent_path().parent_path() / "src";
    for (const char* core : {"common", "store", "wol", "update", "cli"}) {
        for (const auto& entry : fs::directory_iterator(src / core)) {
            if (!entry.is_regular_file()) {
                continue;
            }
            const std::string text = norvane::ReadWholeFile(entry.path()).bytes;
            for (const std::string_view marker : kSystemSpecific) {
                EXPECT_EQ(text.find(marker), std::string::npos)
                    << core << "/" << entry.path().filename().string() << " holds " << marker;
            }
        }
    }
}

// Every system builds platform/Name.cpp; what differs stays in Name_posix.cpp and Name_win.cpp.
TEST(LayeringTest, APlatformFileWithoutASystemSuffixHoldsNoSystemCalls) {
    const fs::path platform = fs::path(NORVANE_FIXTURES_DIR).parent_path().parent_path() / "src" / "platform";
    for (const auto& entry : fs::directory_iterator(platform)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".cpp") || name.ends_with("_posix.cpp") || name.ends_with("_win.cpp")) {
            continue;
        }
        const std::string text = norvane::ReadWholeFile(entry.path()).bytes;
        for (const std::string_view marker : kSystemSpecific) {
            EXPECT_EQ(text.find(marker), std::string::npos) << "platform/" << name << " holds " << marker;
        }
    }
}

} // namespace
