/*
 * Gives a test its own program folder: the constructor copies the chosen fixture in as Exe(), and
 * data files are written and read through Data().
 */
#include "support/ProgramFolder.h"

namespace norvane::test {

ProgramFolder::ProgramFolder(std::string_view exeFixture) {
    std::filesystem::copy_file(Fixture(exeFixture), Exe());
}

void ProgramFolder::WriteData(std::string_view name, std::string_view bytes) const {
    std::filesystem::create_directories(m_dir.Path() / "Data");
    WriteFileBytes(Data(name), bytes);
}

std::string ProgramFolder::ReadData(std::string_view name) const {
    return ReadFileBytes(Data(name));
}

} // namespace norvane::test
