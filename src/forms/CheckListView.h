#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace norvane {

struct CheckLine {
    std::string_view text;
    bool checked = false;
};

// A list with a tick box on every line, in the order its lines were appended; at most one line is
// selected. It reports a selection and a tick toggled by the user, never what the program does to
// it. Texts are Windows-1250 bytes.
class CheckListView {
public:
    virtual ~CheckListView() = default;

    // Removes every line; none is selected.
    virtual void Clear() = 0;
    // Appends a line, which is not selected.
    virtual void AppendLine(std::string_view text, bool checked) = 0;
    // Clear, then every line appended in order; a toolkit does it without drawing each line.
    virtual void Refill(const std::vector<CheckLine>& lines) {
        Clear();
        for (const CheckLine& line : lines) {
            AppendLine(line.text, line.checked);
        }
    }
    [[nodiscard]] virtual int LineCount() const = 0;
    [[nodiscard]] virtual std::string LineText(int row) const = 0;
    [[nodiscard]] virtual bool Checked(int row) const = 0;
    // The selected line, -1 for none.
    [[nodiscard]] virtual int SelectedRow() const = 0;

protected:
    CheckListView() = default;
    CheckListView(const CheckListView&) = default;
    CheckListView& operator=(const CheckListView&) = default;
};

} // namespace norvane
