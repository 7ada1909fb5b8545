#pragma once

#include "forms/AboutView.h"
#include "forms/CheckListView.h"
#include "forms/FieldView.h"
#include "forms/MainWindowView.h"
#include "forms/SettingsView.h"
#include "forms/TopLevelWindowView.h"
#include "support/MessageBoxScript.h"
#include "support/ScriptedUpdateUi.h"

#include <array>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The windows as the forms see them, scripted: what the program shows is kept, and the test acts
// as the user by setting what a user would change (a field's text, a tick, the selection) and then
// calling the command that the toolkit's event would start.
namespace norvane::test {

// A field that gives back exactly what it was given or typed; the focus is its window's.
class ScriptedField final : public FieldView {
public:
    ScriptedField(std::optional<MainField>& focus, MainField id) : m_focus(focus), m_id(id) {}

    [[nodiscard]] std::string Bytes() const override { return m_bytes; }
    void Show(std::string_view bytes) override { m_bytes = bytes; }
    void Focus() override { m_focus = m_id; }

    // What the user typed, the field's whole text.
    void Type(std::string_view bytes) { m_bytes = bytes; }

private:
    std::optional<MainField>& m_focus;
    MainField m_id;
    std::string m_bytes;
};

struct ScriptedLine {
    std::string text;
    bool checked = true;
    bool operator==(const ScriptedLine&) const = default;
};
void PrintTo(const ScriptedLine& line, std::ostream* out);

class ScriptedList final : public CheckListView {
public:
    void Clear() override;
    void AppendLine(std::string_view text, bool checked) override { m_lines.push_back({std::string(text), checked}); }
    [[nodiscard]] int LineCount() const override { return static_cast<int>(m_lines.size()); }
    [[nodiscard]] std::string LineText(int row) const override {
        return m_lines.at(static_cast<std::size_t>(row)).text;
    }
    [[nodiscard]] bool Checked(int row) const override { return m_lines.at(static_cast<std::size_t>(row)).checked; }
    [[nodiscard]] int SelectedRow() const override { return m_selected; }

    [[nodiscard]] const std::vector<ScriptedLine>& Lines() const { return m_lines; }
    void Select(int row) { m_selected = row; }
    void SetChecked(int row, bool checked) { m_lines.at(static_cast<std::size_t>(row)).checked = checked; }

private:
    std::vector<ScriptedLine> m_lines;
    int m_selected = -1;
};

// A message box as the user saw it.
using ShownBox = MessageBoxRequest;

// Keeps every box; answers with the scripted answers in order, then mb::IdOk, or mb::IdNo to a question.
class ScriptedBoxes {
public:
    void Answer(int id) { m_answers.Answer(id); }
    [[nodiscard]] const std::vector<ShownBox>& Boxes() const { return m_answers.Shown(); }
    void ClearBoxes() { m_answers.Clear(); }

protected:
    int Keep(std::string_view message, std::string_view caption, unsigned flags) {
        return m_answers.Take(message, caption, flags);
    }

private:
    BoxAnswers m_answers;
};

// The main window on a screen of 1024 x 768, created at its design size of 486 x 496 at the top left.
class ScriptedMainWindow final : public MainWindowView, public TopLevelWindowView, public ScriptedBoxes {
public:
    ScriptedMainWindow();

    FieldView& Field(MainField field) override { return TheField(field); }
    CheckListView& List() override { return list; }
    UpdateUi& Updates() override { return updates; }
    TopLevelWindowView& Window() override { return *this; }
    int ShowMessageBox(std::string_view message, std::string_view caption, unsigned flags) override {
        return Keep(message, caption, flags);
    }
    void SetCaption(std::string_view text) override { title = text; }
    [[nodiscard]] std::string Caption() const override { return title; }
    [[nodiscard]] WindowSize ScreenSize() const override { return screen; }
    [[nodiscard]] WindowRect NormalRect() const override { return normal; }
    [[nodiscard]] WindowRect RestoredRect() const override;
    [[nodiscard]] WindowRect OuterRect() const override;
    void MoveTo(WindowPoint topLeft) override;
    void Resize(WindowSize outer) override;
    [[nodiscard]] WindowState State() const override { return state; }
    void SetState(WindowState to) override;
    void Close() override { ++closeRequests; }

    ScriptedField& TheField(MainField field) { return m_fields.at(static_cast<std::size_t>(field)); }
    [[nodiscard]] std::string Text(MainField field) { return TheField(field).Bytes(); }

    ScriptedList list;
    ScriptedUpdateUi updates;
    std::optional<MainField> focus;
    std::string title = "Norvane"; // the caption
    WindowSize screen{1024, 768};
    WindowRect normal{0, 0, 486, 496};
    WindowRect maximized{0, 0, 1024, 740}; // the work area
    WindowState state = WindowState::Normal;
    bool restoresMaximized = false; // minimized from the maximized state
    int closeRequests = 0;

private:
    std::array<ScriptedField, 5> m_fields;
};

// What a dialog went through at its openings.
struct ScriptedDialog {
    explicit ScriptedDialog(WindowSize size) : outer(size) {}

    std::string caption;
    WindowSize outer;                 // its outer size on screen
    std::optional<WindowPoint> place; // where it was placed, by its outer size
    int openings = 0;
    int closes = 0;
    bool open = false;
    std::function<void()> whileOpen; // the user, while the dialog is open

    void PlaceBy(const std::function<WindowPoint(WindowSize)>& by) { place = by(outer); }
    void ShowModal();
    void Close();
};

class ScriptedSettings final : public SettingsView {
public:
    void SetCaption(std::string_view caption) override { dialog.caption = caption; }
    void PlaceBy(std::function<WindowPoint(WindowSize outer)> place) override { dialog.PlaceBy(place); }
    void ShowModal() override { dialog.ShowModal(); }
    void Close() override { dialog.Close(); }
    void SetTicks(bool checkUpdOnRunTick, bool rememberPosSizeTick) override;
    [[nodiscard]] bool CheckUpdOnRunTicked() const override { return checkUpdOnRun; }
    [[nodiscard]] bool RememberPosSizeTicked() const override { return rememberPosSize; }

    ScriptedDialog dialog{{435, 203}};
    bool checkUpdOnRun = false;
    bool rememberPosSize = false;
};

class ScriptedAbout final : public AboutView {
public:
    void SetCaption(std::string_view caption) override { dialog.caption = caption; }
    void PlaceBy(std::function<WindowPoint(WindowSize outer)> place) override { dialog.PlaceBy(place); }
    void ShowModal() override { dialog.ShowModal(); }
    void Close() override { dialog.Close(); }
    void Fill(const AboutContents& filled) override;
    void OpenAddress(std::string_view address) override { opened.emplace_back(address); }

    ScriptedDialog dialog{{436, 502}};
    AboutContents contents;
    std::vector<std::string> opened;
};

} // namespace norvane::test
