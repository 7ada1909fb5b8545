#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace norvane {

// The notices of a hand-over that stops before the updater is started; the program keeps running.

// The updater is missing, failed its authenticity check or changed after it.
[[nodiscard]] std::string UpdaterNotVerifiedText(std::string_view supportEmail);

// The updater or a folder above it (`at`) can be changed by other users.
[[nodiscard]] std::string UpdaterUnprotectedText(const std::filesystem::path& at);

// The executable's file name has characters that "inst.inst" cannot hold: beyond Windows-1250, or a
// line break.
[[nodiscard]] std::string ExeNameNotWritableText(const std::filesystem::path& exeName);

} // namespace norvane
