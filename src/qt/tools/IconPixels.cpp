// Build step: turns the program icon's PNG drawings into C++ arrays of premultiplied 0xAARRGGBB
// pixels, the form a pixmap holds them in, so that the program shows its icon without decoding PNG
// or asking the image plugins at start-up.
// Usage: norvane-icon-pixels OUT.cpp SIZE=FILE.png...
#include <QImage>
#include <QString>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

bool Append(std::ostringstream& out, std::ostringstream& table, const std::string& argument) {
    const auto equals = argument.find('=');
    if (equals == std::string::npos) {
        std::fprintf(stderr, "norvane-icon-pixels: expected SIZE=FILE, got %s\n", argument.c_str());
        return false;
    }
    const int size = std::stoi(argument.substr(0, equals));
    const std::string file = argument.substr(equals + 1);
    const QImage image = QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || image.width() != size || image.height() != size) {
        std::fprintf(stderr, "norvane-icon-pixels: %s is not a %dx%d image\n", file.c_str(), size, size);
        return false;
    }
    out << "alignas(16) constexpr std::uint32_t kPixels" << size << "[] = {";
    int column = 0;
    for (int y = 0; y < size; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < size; ++x) {
            char word[16];
            std::snprintf(word, sizeof word, "0x%08xu,", static_cast<unsigned>(line[x]));
            out << (column++ % 8 == 0 ? "\n    " : " ") << word;
        }
    }
    out << "\n};\n\n";
    table << "    {" << size << ", kPixels" << size << "},\n";
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: norvane-icon-pixels OUT.cpp SIZE=FILE.png...\n");
        return 2;
    }
    std::ostringstream arrays;
    std::ostringstream table;
    for (int i = 2; i < argc; ++i) {
        if (!Append(arrays, table, argv[i])) {
            return 1;
        }
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << "// Made by norvane-icon-pixels from data/icons; edit the drawings, not this file.\n"
           "#include \"qt/ProgramIconPixels.h\"\n\n"
           "namespace norvane {\nnamespace {\n\n"
        << arrays.str() << "} // namespace\n\n"
        << "const std::array<ProgramIconDrawing, " << argc - 2 << "> kProgramIconDrawings{{\n"
        << table.str() << "}};\n\n} // namespace norvane\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "norvane-icon-pixels: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
