#pragma once

#include "forms/MainForm.h"
#include "forms/MainWindowView.h"
#include "update/UpdateServices.h"
#include "win32/CheckListBox.h"
#include "win32/EditField.h"
#include "win32/FormWindow.h"

#include <array>
#include <filesystem>
#include <memory>

namespace norvane {

struct ControlDesign;
class TAbout;
class TSettings;
class UpdatePresenter;

// The main window: the target list, its item fields, the calculator and the buttons of every
// command, which MainForm carries out.
class TForm1 final : public FormWindow, public MainWindowView {
public:
    // Builds the window hidden and runs FormCreate for the executable at exePath; the update
    // completion and every update check reach the outside through `updates`.
    TForm1(std::filesystem::path exePath, UpdateServices updates);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // The two dialogs live beside the main window from the program's start to its end.
    void SetDialogs(TAbout* about, TSettings* settings);
    // The first showing, in the state and at the place FormCreate left.
    void Show(int showCommand = SW_SHOWNORMAL);

    [[nodiscard]] MainForm& Form() { return m_form; }
    [[nodiscard]] const ProgramIdentity& Identity() const { return m_form.Identity(); }

    // The window's geometry (ScreenSize to State) is in 96-DPI units, as a program that the system
    // scales sees it: a settings file means the same window at every display scale.
    FieldView& Field(MainField field) override;
    CheckListView& List() override;
    UpdateUi& Updates() override;
    int ShowMessageBox(std::string_view message, std::string_view caption, unsigned flags) override;
    void SetCaption(std::string_view caption) override;
    [[nodiscard]] std::string Caption() const override;
    [[nodiscard]] WindowSize ScreenSize() const override;
    [[nodiscard]] WindowRect NormalRect() const override;
    [[nodiscard]] WindowRect RestoredRect() const override;
    [[nodiscard]] WindowRect OuterRect() const override;
    void MoveTo(WindowPoint topLeft) override;
    void Resize(WindowSize outer) override;
    [[nodiscard]] WindowState State() const override;
    void SetState(WindowState state) override;
    void Close() override;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CreateControls();
    HWND AddDesigned(HWND parent, const ControlDesign& design);
    void Command(int control, int code);
    // The normal rectangle given in screen coordinates, whatever the state.
    void SetNormalRect(const RECT& screen);
    [[nodiscard]] WindowRect NormalPixels() const;
    [[nodiscard]] WindowRect OuterPixels() const;
    [[nodiscard]] int ToDesign(int pixels) const;
    [[nodiscard]] WindowRect ToDesign(const WindowRect& pixels) const;

    MainForm m_form;
    std::unique_ptr<UpdatePresenter> m_updateUi;
    std::array<EditField, 5> m_fields; // in the order of MainField
    CheckListBox m_list;
    bool m_shown = false;
    WindowState m_pendingState = WindowState::Normal;
};

} // namespace norvane
