#pragma once

#include "forms/MainForm.h"
#include "forms/MainWindowView.h"
#include "update/UpdateServices.h"
#include "win32/CheckListBox.h"
#include "win32/EditField.h"
#include "win32/FormWindow.h"
#include "win32/TopLevelWindow.h"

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
    void Show(int showCommand = SW_SHOWNORMAL) { m_window.Show(showCommand); }

    [[nodiscard]] MainForm& Form() { return m_form; }

    FieldView& Field(MainField field) override;
    CheckListView& List() override;
    UpdateUi& Updates() override;
    TopLevelWindowView& Window() override;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CreateControls();
    HWND AddDesigned(HWND parent, const ControlDesign& design);
    void Command(int control, int code);

    MainForm m_form;
    std::unique_ptr<UpdatePresenter> m_updateUi;
    std::array<EditField, 5> m_fields; // in the order of MainField
    CheckListBox m_list;
    TopLevelWindow m_window{*this};
};

} // namespace norvane
