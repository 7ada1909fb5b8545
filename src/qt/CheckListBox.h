#pragma once

#include "forms/CheckListView.h"

#include <QListWidget>

#include <string>
#include <string_view>

namespace norvane {

// A list with a tick box on every line, in the order the lines were appended. A click on a tick
// box selects that line and toggles it; the space bar toggles the selected line; a click on empty
// space keeps the selection.
class CheckListBox final : public QListWidget, public CheckListView {
    Q_OBJECT
public:
    static constexpr int kLineHeight = 13;

    explicit CheckListBox(QWidget* parent = nullptr);

    void Clear() override;
    // The line's text is kept as given (Windows-1250), whatever the screen makes of it.
    void AppendLine(std::string_view text, bool checked) override;
    // Drawn once, after the last line.
    void Refill(const std::vector<CheckLine>& lines) override;
    [[nodiscard]] int LineCount() const override { return count(); }
    [[nodiscard]] std::string LineText(int row) const override;
    [[nodiscard]] bool Checked(int row) const override;
    void SetChecked(int row, bool checked);
    [[nodiscard]] int SelectedRow() const override;
    // Where the line's tick box is drawn, in viewport coordinates.
    [[nodiscard]] QRect TickBoxRect(int row) const;

signals:
    // The user toggled the tick of the selected line.
    void ClickCheck();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    [[nodiscard]] bool OnTickBox(const QListWidgetItem* item, QPoint pos) const;
    void ToggleByUser(int row);
};

} // namespace norvane
