#include "win32/TForm1.h"

#include "ProgramResources.h"
#include "forms/MainWindowDesign.h"
#include "win32/ControlIds.h"
#include "win32/Dpi.h"
#include "win32/RunCommand.h"
#include "win32/TAbout.h"
#include "win32/TSettings.h"
#include "win32/UpdatePresenter.h"
#include "win32/WideText.h"

#include <commctrl.h>

#include <map>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace norvane {
namespace {

constexpr DWORD kEditStyle = WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kListStyle =
    WS_TABSTOP | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;

// The fields in the order of MainField; the first ones are the item's, the rest the calculator's.
constexpr std::string_view kFieldNames[] = {"Eitem", "Emac", "Ebroadcast", "Eip", "Esubnet"};
constexpr std::size_t kItemFields = 3;

// The picture that says what a button does: a system icon, the program's own, or a shell stock one.
struct ButtonPicture {
    std::string_view button;
    const wchar_t* icon; // null: the stock picture
    SHSTOCKICONID stock;
};

const ButtonPicture& PictureOf(std::string_view button) {
    static const ButtonPicture kPictures[] = {
        {"BitBtn7", IDI_INFORMATION, {}},
        {"BitBtn8", nullptr, SIID_WORLD},
        {"BitBtn13", IDI_WINLOGO, {}},
        {"BitBtn9", IDI_HAND, {}},
        {"BitBtn2", IDI_APPLICATION, {}},
        {"BitBtn4", IDI_QUESTION, {}},
        {"BitBtn1", MAKEINTRESOURCEW(NORVANE_IDI_PROGRAM), {}},
        {"BitBtn3", nullptr, SIID_RECYCLER},
    };
    for (const ButtonPicture& picture : kPictures) {
        if (picture.button == button) {
            return picture;
        }
    }
    throw std::out_of_range("no picture for this button");
}

} // namespace

// m_form is built first and gets *this before m_fields and m_list exist, so calls through the view
// have to wait for FormCreate, which runs once CreateControls has attached them. The presenter
// takes a lambda for the handle, as the window is created only later.
TForm1::TForm1(std::filesystem::path exePath, UpdateServices updates)
    : m_form(*this, std::move(exePath), std::move(updates)),
      m_updateUi(std::make_unique<UpdatePresenter>([this] { return Handle(); })) {
    CreateControls();
    RunCommand([this] { m_form.FormCreate(); });
}

TForm1::~TForm1() {
    // Runs in the body, while m_form, m_fields and m_list still exist and virtual calls still
    // reach this class's HandleMessage; after the body neither holds.
    DestroyNative();
}

void TForm1::CreateControls() {
    const HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(NORVANE_IDI_PROGRAM));
    CreateForm(L"NorvaneTForm1", icon, L"Norvane", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
               {kMainWindowOuter.width, kMainWindowOuter.height}, DesignSize::Outer, nullptr);
    const HWND form = Handle();
    std::map<std::string_view, HWND> made;
    for (const ControlDesign& design : kMainWindowControls) {
        const HWND parent = design.parent.empty() ? form : made.at(design.parent);
        made.emplace(design.name, AddDesigned(parent, design));
    }

    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        m_fields[i].Attach(made.at(kFieldNames[i]), i < kItemFields);
    }
    m_list.Attach(made.at("CheckListBox1"), Dpi());
    m_list.OnEvents([this] { RunCommand([this] { m_form.CheckListBox1Click(); }); },
                    [this] { RunCommand([this] { m_form.CheckListBox1ClickCheck(); }); });
    Relayout();
}

HWND TForm1::AddDesigned(HWND parent, const ControlDesign& design) {
    const int control = id::MainWindow(design.name);
    const std::wstring caption = WideFromCp1250(design.caption);
    const DesignRect rect = ToDesignRect(design.rect);
    switch (design.kind) {
    case ControlKind::Group: return AddGroup(caption.c_str(), control, rect, design.anchors);
    case ControlKind::Label:
        return AddControl(parent, L"STATIC", caption.c_str(), LabelStyle(design.align), 0, control, rect,
                          design.anchors, {}, true);
    case ControlKind::Edit:
        return AddControl(parent, L"EDIT", caption.c_str(), kEditStyle, WS_EX_CLIENTEDGE, control, rect,
                          design.anchors);
    case ControlKind::Bevel: return AddControl(parent, L"STATIC", L"", SS_ETCHEDVERT, 0, control, rect, design.anchors);
    case ControlKind::CheckList:
        return AddControl(parent, L"LISTBOX", L"", kListStyle, WS_EX_CLIENTEDGE, control, rect, design.anchors);
    case ControlKind::Button: break;
    case ControlKind::CheckBox:
    case ControlKind::Image:
    case ControlKind::Link:
    case ControlKind::ReadOnlyLine:
    case ControlKind::Memo: throw std::logic_error("the main window has no such control");
    }
    const ButtonPicture& picture = PictureOf(design.name);
    return picture.icon != nullptr
               ? AddButton(parent, caption.c_str(), control, rect, design.anchors, picture.icon, design.handCursor)
               : AddButton(parent, caption.c_str(), control, rect, design.anchors, picture.stock, design.handCursor);
}

void TForm1::SetDialogs(TAbout* about, TSettings* settings) {
    // Either dialog may be null, and null is then passed on. The AboutForm is a member of its
    // TAbout, so its pointer is good only while that dialog lives.
    m_form.SetDialogs(about != nullptr ? &about->Form() : nullptr, settings != nullptr ? &settings->Form() : nullptr);
}

void TForm1::Command(int control, int code) {
    if (code == EN_CHANGE) {
        for (std::size_t i = 0; i < m_fields.size(); ++i) {
            if (id::MainWindow(kFieldNames[i]) == control) {
                m_fields[i].Changed();
            }
        }
        return;
    }
    if (control == id::CheckListBox1) {
        if (code == LBN_SELCHANGE) {
            m_list.SelectionChanged();
        }
        return;
    }
    if (code != BN_CLICKED) {
        return;
    }
    switch (control) {
    case id::BitBtn1: RunCommand([this] { m_form.BitBtn1Click(); }); break;
    case id::BitBtn2: RunCommand([this] { m_form.BitBtn2Click(); }); break;
    case id::BitBtn3: RunCommand([this] { m_form.BitBtn3Click(); }); break;
    case id::BitBtn4: RunCommand([this] { m_form.BitBtn4Click(); }); break;
    case id::BitBtn7: RunCommand([this] { m_form.BitBtn7Click(); }); break;
    case id::BitBtn8: RunCommand([this] { m_form.BitBtn8Click(true); }); break;
    case id::BitBtn9: RunCommand([this] { m_form.BitBtn9Click(); }); break;
    case id::BitBtn13: RunCommand([this] { m_form.BitBtn13Click(); }); break;
    default: break;
    }
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: Command(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.CtlID == static_cast<UINT>(id::CheckListBox1)) {
            m_list.Draw(item);
            return TRUE;
        }
        break;
    }
    case WM_DPICHANGED: {
        const LRESULT result = FormWindow::HandleMessage(message, wParam, lParam);
        m_list.SetDpi(Dpi());
        return result;
    }
    case WM_CLOSE:
        // A settings file that cannot be written is reported, and the window closes all the same.
        RunCommand([this] { m_form.FormClose(); });
        // Hiding and PostQuitMessage take the place of the default handling, which would destroy
        // the window. FormClose has already run, with the window still in its last place and
        // state.
        ShowWindow(Handle(), SW_HIDE);
        PostQuitMessage(0);
        return 0;
    default: break;
    }
    return FormWindow::HandleMessage(message, wParam, lParam);
}

FieldView& TForm1::Field(MainField field) {
    return m_fields.at(static_cast<std::size_t>(field));
}

CheckListView& TForm1::List() {
    return m_list;
}

UpdateUi& TForm1::Updates() {
    return *m_updateUi;
}

TopLevelWindowView& TForm1::Window() {
    return m_window;
}

} // namespace norvane
