#include "update/HandOverFiles.h"

#include "common/Error.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace norvane {
namespace {

std::string AsciiLower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c + ('a' - 'A'));
        }
    }
    return text;
}

} // namespace

std::string InstInstText(const HandOver& handOver) {
    return AsciiLower(handOver.updateKey) + "\r\n" + handOver.exeFileName + "\r\n" + handOver.programExeName + "\r\n" +
           handOver.updateKey + handOver.newestFileKey + ".inst\r\n";
}

std::string UpdatingTempText(const HandOver& handOver) {
    return handOver.newestVersionText + "\r\n";
}

void WriteFileText(const std::filesystem::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw Error("Cannot create file \"" + file.string() + "\". " + std::strerror(errno));
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
        throw Error("Cannot write file \"" + file.string() + "\". " + std::strerror(errno));
    }
}

void WriteHandOverFiles(const std::filesystem::path& programFolder, const HandOver& handOver) {
    const auto instFile = programFolder / "inst.inst";
    const auto tempFile = programFolder / "updating.temp";
    try {
        WriteFileText(instFile, InstInstText(handOver));
        WriteFileText(tempFile, UpdatingTempText(handOver));
    } catch (const Error&) {
        std::error_code ignored;
        std::filesystem::remove(instFile, ignored);
        std::filesystem::remove(tempFile, ignored);
        throw;
    }
}

} // namespace norvane
