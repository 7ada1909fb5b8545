#include "support/ScriptedViews.h"

#include <utility>

namespace norvane::test {

void PrintTo(const ScriptedLine& line, std::ostream* out) {
    *out << '"' << line.text << '"' << (line.checked ? " [x]" : " [ ]");
}

void ScriptedList::Clear() {
    m_lines.clear();
    m_selected = -1;
}

// TheField indexes m_fields by the enumerator's value, so the order here must follow MainField.
ScriptedMainWindow::ScriptedMainWindow()
    : m_fields{ScriptedField(focus, MainField::Eitem), ScriptedField(focus, MainField::Emac),
               ScriptedField(focus, MainField::Ebroadcast), ScriptedField(focus, MainField::Eip),
               ScriptedField(focus, MainField::Esubnet)} {
    TheField(MainField::Ebroadcast).Show("255.255.255.255");
    TheField(MainField::Esubnet).Show("255.255.255.0");
}

WindowRect ScriptedMainWindow::RestoredRect() const {
    const bool maximizedOnRestore =
        state == WindowState::Maximized || (state == WindowState::Minimized && restoresMaximized);
    return maximizedOnRestore ? maximized : normal;
}

WindowRect ScriptedMainWindow::OuterRect() const {
    return state == WindowState::Maximized ? maximized : normal;
}

void ScriptedMainWindow::MoveTo(WindowPoint topLeft) {
    normal.left = topLeft.left;
    normal.top = topLeft.top;
}

void ScriptedMainWindow::Resize(WindowSize outer) {
    normal.width = outer.width;
    normal.height = outer.height;
}

void ScriptedMainWindow::SetState(WindowState to) {
    // Worked out before state is overwritten: Maximized to Minimized gives true, Normal to
    // Minimized gives false, and RestoredRect then picks maximized or normal.
    restoresMaximized = to == WindowState::Minimized && state == WindowState::Maximized;
    state = to;
}

void ScriptedDialog::ShowModal() {
    ++openings;
    open = true;
    if (whileOpen) {
        whileOpen();
    }
    open = false; // closed by the user's close box, if not before
}

void ScriptedDialog::Close() {
    ++closes;
    open = false;
}

void ScriptedSettings::SetTicks(bool checkUpdOnRunTick, bool rememberPosSizeTick) {
    checkUpdOnRun = checkUpdOnRunTick;
    rememberPosSize = rememberPosSizeTick;
}

void ScriptedAbout::Fill(const AboutContents& filled) {
    contents = filled;
}

} // namespace norvane::test
