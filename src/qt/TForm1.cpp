/*
 * Builds the main window from the kMainWindowControls table and passes its events on to m_form,
 * which holds the commands. CreateControls() makes one widget per table entry and takes the
 * anchors, the tab order and the named members from the widgets made. WireCommands() then connects
 * the buttons and the list to m_form, each call going through RunCommand(). In the other
 * direction, Field(), List(), Updates() and Window() give out the interfaces through which the
 * window is read and changed; the one from Window() is an OnScreen, which takes its rectangles
 * from OuterGeometry.
 */
#include "qt/TForm1.h"

#include "forms/MainWindowDesign.h"
#include "forms/TopLevelWindowView.h"
#include "qt/Anchors.h"
#include "qt/CheckListBox.h"
#include "qt/DesignFont.h"
#include "qt/EnterKey.h"
#include "qt/GroupBox.h"
#include "qt/ItemFieldValidator.h"
#include "qt/LabelFit.h"
#include "qt/MessageBox.h"
#include "qt/OuterGeometry.h"
#include "qt/ProgramIcon.h"
#include "qt/QtText.h"
#include "qt/RunCommand.h"
#include "qt/TAbout.h"
#include "qt/TSettings.h"
#include "qt/UpdatePresenter.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <map>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace norvane {
namespace {

WindowRect RectOf(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

Qt::Alignment AlignmentOf(TextAlign align) {
    return align == TextAlign::Right ? Qt::AlignRight : align == TextAlign::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
}

QLabel* MakeLabel(QWidget* parent, const ControlDesign& design) {
    auto* label = new QLabel(ToQString(design.caption), parent);
    label->setAlignment(AlignmentOf(design.align) | Qt::AlignTop);
    return label;
}

QFrame* MakeBevel(QWidget* parent) {
    auto* bevel = new QFrame(parent);
    bevel->setFrameShape(QFrame::VLine);
    bevel->setFrameShadow(QFrame::Sunken);
    return bevel;
}

// The picture that says what each of the window's buttons does.
QStyle::StandardPixmap PictureOf(std::string_view button) {
    static const std::map<std::string_view, QStyle::StandardPixmap> kPictures = {
        {"BitBtn1", QStyle::SP_MediaPlay},
        {"BitBtn2", QStyle::SP_DialogApplyButton},
        {"BitBtn3", QStyle::SP_TrashIcon},
        {"BitBtn4", QStyle::SP_DriveNetIcon},
        {"BitBtn7", QStyle::SP_MessageBoxInformation},
        {"BitBtn8", QStyle::SP_BrowserReload},
        {"BitBtn9", QStyle::SP_DialogCloseButton},
        {"BitBtn13", QStyle::SP_FileDialogDetailedView},
    };
    // Throws std::out_of_range for a name not in the map, so a button added to the design needs a
    // picture here too, or the window cannot be built.
    return kPictures.at(button);
}

QPushButton* MakeButton(QWidget* parent, const ControlDesign& design) {
    auto* button =
        new QPushButton(parent->style()->standardIcon(PictureOf(design.name)), ToQString(design.caption), parent);
    button->setAutoDefault(false);
    if (design.handCursor) {
        button->setCursor(Qt::PointingHandCursor);
    }
    return button;
}

QWidget* MakeControl(QWidget* parent, const ControlDesign& design) {
    QWidget* control = nullptr;
    // There is no default label, so a compiler can warn when a new control kind is not handled
    // here.
    switch (design.kind) {
    case ControlKind::Group: control = new GroupBox(ToQString(design.caption), parent); break;
    case ControlKind::Label: control = MakeLabel(parent, design); break;
    case ControlKind::Edit: control = new QLineEdit(ToQString(design.caption), parent); break;
    case ControlKind::Bevel: control = MakeBevel(parent); break;
    case ControlKind::Button: control = MakeButton(parent, design); break;
    case ControlKind::CheckList: control = new CheckListBox(parent); break;
    case ControlKind::CheckBox:
    case ControlKind::Image:
    case ControlKind::Link:
    case ControlKind::ReadOnlyLine:
    // Throwing keeps a null control from reaching the calls below the switch.
    case ControlKind::Memo: throw std::logic_error("the main window has no such control");
    }
    control->setObjectName(ToQString(design.name));
    // The rectangle is relative to the parent: for a control inside a group box it counts from the
    // box's corner, not the window's.
    control->setGeometry(ToQRect(design.rect));
    if (design.kind == ControlKind::Label) {
        GrowToFit(*static_cast<QLabel*>(control));
    }
    return control;
}

// The main window on the screen; its outer rectangles are its OuterGeometry's, which knows the
// frame once the window manager has told it.
class OnScreen final : public TopLevelWindowView {
public:
    OnScreen(QWidget& window, OuterGeometry& geometry) : m_window(window), m_geometry(geometry) {}

    int ShowMessageBox(std::string_view message, std::string_view caption, unsigned flags) override {
        // The qualified name is needed: a plain ShowMessageBox() would find this member first and
        // call itself without end.
        return ::norvane::ShowMessageBox(message, caption, flags);
    }
    void SetCaption(std::string_view caption) override { m_window.setWindowTitle(ToQString(caption)); }
    std::string Caption() const override { return ToCp1250(m_window.windowTitle()); }
    WindowSize ScreenSize() const override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // The full size of the primary screen, including what panels or a taskbar cover; 0 x 0
        // when there is no screen.
        const QSize size = screen != nullptr ? screen->size() : QSize(0, 0);
        return {size.width(), size.height()};
    }
    WindowRect NormalRect() const override { return RectOf(m_geometry.Normal()); }
    WindowRect RestoredRect() const override { return RectOf(m_geometry.Restored()); }
    WindowRect OuterRect() const override { return RectOf(::norvane::OuterRect(m_window)); }
    void MoveTo(WindowPoint topLeft) override { m_geometry.MoveTo({topLeft.left, topLeft.top}); }
    void Resize(WindowSize outer) override { m_geometry.Resize({outer.width, outer.height}); }
    WindowState State() const override {
        // Qt can report minimized and maximized together, for a window minimized from its
        // maximized state. Minimized is tested first, so such a window counts as Minimized, while
        // RestoredRect() still gives the maximized rectangle.
        const Qt::WindowStates states = m_window.windowState();
        return states.testFlag(Qt::WindowMinimized)   ? WindowState::Minimized
               : states.testFlag(Qt::WindowMaximized) ? WindowState::Maximized
                                                      : WindowState::Normal;
    }
    void SetState(WindowState state) override {
        // Replaces all the state flags at once, so Normal clears both minimized and maximized.
        m_window.setWindowState(state == WindowState::Minimized   ? Qt::WindowMinimized
                                : state == WindowState::Maximized ? Qt::WindowMaximized
                                                                  : Qt::WindowNoState);
    }
    void Close() override { m_window.close(); }

private:
    QWidget& m_window;
    OuterGeometry& m_geometry;
};

} // namespace

// m_form gets a reference to this window before any control exists, so its start-up work waits for
// FormCreate(), which runs after the controls are made and connected. Calling it earlier would let
// it meet null members.
TForm1::TForm1(std::filesystem::path exePath, UpdateServices updates, QWidget* parent)
    : QWidget(parent, Qt::Window), m_form(*this, std::move(exePath), std::move(updates)),
      m_updateUi(std::make_unique<UpdatePresenter>(this)) {
    CreateControls();
    WireCommands();
    RunCommand([this] { m_form.FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::SetDialogs(TAbout* about, TSettings* settings) {
    // Either dialog may be null, and the form is then given null for it. The pointers lead to
    // objects inside the dialogs, so a dialog must live as long as m_form may use it.
    m_form.SetDialogs(about != nullptr ? &about->Form() : nullptr, settings != nullptr ? &settings->Form() : nullptr);
}

void TForm1::CreateControls() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Norvane"));
    setWindowIcon(ProgramIcon());
    // Set before the controls are made: they inherit this font, and MakeControl() fits each label
    // as soon as it exists.
    setFont(DesignFont());
    auto* geometry = new OuterGeometry(*this, {kMainWindowOuter.width, kMainWindowOuter.height}, KeepSize::Outer);
    // Holds references to the window and to the geometry object, which the window owns.
    m_window = std::make_unique<OnScreen>(*this, *geometry);
    m_anchors = new Anchors(this);

    std::map<std::string_view, QWidget*> made;
    std::vector<QWidget*> tabOrder;
    for (const ControlDesign& design : kMainWindowControls) {
        // An empty parent name means the window itself. Any other parent must stand earlier in the
        // table than its children, as at() throws for a control not made yet.
        QWidget* control = MakeControl(design.parent.empty() ? this : made.at(design.parent), design);
        made.emplace(design.name, control);
        // Added after MakeControl() has set the design rectangle, because a control's distances to
        // the edges are taken as they are at this moment.
        m_anchors->Add(control, design.anchors);
        if (TakesTab(design.kind)) {
            tabOrder.push_back(control);
        }
    }
    // The widget type is deduced from the member, and the cast is not checked: the member's class
    // must fit what MakeControl() makes for that entry's kind, as QLineEdit does for an Edit. A
    // name missing from the table throws here, at start-up.
    const auto take = [&made]<typename Widget>(Widget*& member, std::string_view name) {
        member = static_cast<Widget*>(made.at(name));
    };
    take(GroupBox1, "GroupBox1");
    take(Label1, "Label1");
    take(Eitem, "Eitem");
    take(Label2, "Label2");
    take(Emac, "Emac");
    take(Label3, "Label3");
    take(Ebroadcast, "Ebroadcast");
    take(Bevel1, "Bevel1");
    take(Label4, "Label4");
    take(Eip, "Eip");
    take(Label5, "Label5");
    take(Esubnet, "Esubnet");
    take(BitBtn2, "BitBtn2");
    take(BitBtn4, "BitBtn4");
    take(GroupBox2, "GroupBox2");
    take(CheckListBox1, "CheckListBox1");
    take(BitBtn1, "BitBtn1");
    take(BitBtn3, "BitBtn3");
    take(BitBtn7, "BitBtn7");
    take(BitBtn8, "BitBtn8");
    take(BitBtn13, "BitBtn13");
    take(BitBtn9, "BitBtn9");

    // The order must follow the values of MainField, since Field() uses the value as an index:
    // value 0 gives Eitem, value 1 Emac. Swapping two entries would make the form read the wrong
    // field.
    m_fields = {LineEditField(Eitem), LineEditField(Emac), LineEditField(Ebroadcast), LineEditField(Eip),
                LineEditField(Esubnet)};
    // The item fields hold what the target store can hold; the calculator's are never stored.
    for (QLineEdit* field : {Eitem, Emac, Ebroadcast}) {
        // The field is the validator's parent and deletes it.
        field->setValidator(new ItemFieldValidator(field));
    }

    // Each call links one pair, so a, b, c are chained as a-b, then b-c, in the table's order.
    // Starting at 1 means that an empty or single-entry list links nothing.
    for (std::size_t i = 1; i < tabOrder.size(); ++i) {
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }
    EnterPressesFocusedButton(*this);
}

void TForm1::WireCommands() {
    const auto wire = [this](QPushButton* button, void (MainForm::*command)()) {
        connect(button, &QPushButton::clicked, this,
                [this, command] { RunCommand([this, command] { (m_form.*command)(); }); });
    };
    wire(BitBtn1, &MainForm::BitBtn1Click);
    wire(BitBtn2, &MainForm::BitBtn2Click);
    wire(BitBtn3, &MainForm::BitBtn3Click);
    wire(BitBtn4, &MainForm::BitBtn4Click);
    wire(BitBtn7, &MainForm::BitBtn7Click);
    // Connected by hand because this command takes an argument, which the helper's pointer type
    // does not allow.
    connect(BitBtn8, &QPushButton::clicked, this, [this] { RunCommand([this] { m_form.BitBtn8Click(true); }); });
    wire(BitBtn9, &MainForm::BitBtn9Click);
    wire(BitBtn13, &MainForm::BitBtn13Click);
    // This signal also comes when code changes the selection, not only on a click, so a change
    // m_form makes to the selection can lead back into m_form.
    connect(CheckListBox1, &QListWidget::itemSelectionChanged, this,
            [this] { RunCommand([this] { m_form.CheckListBox1Click(); }); });
    connect(CheckListBox1, &CheckListBox::ClickCheck, this,
            [this] { RunCommand([this] { m_form.CheckListBox1ClickCheck(); }); });
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A settings file that cannot be written is reported, and the window closes all the same.
    RunCommand([this] { m_form.FormClose(); });
    event->accept();
}

FieldView& TForm1::Field(MainField field) {
    // A value beyond the stored fields throws and does not read past the end.
    return m_fields.at(static_cast<std::size_t>(field));
}

CheckListView& TForm1::List() {
    // CheckListBox1 is set by CreateControls(), so this must not be called before that.
    return *CheckListBox1;
}

UpdateUi& TForm1::Updates() {
    return *m_updateUi;
}

TopLevelWindowView& TForm1::Window() {
    // Like the list, this exists only from CreateControls() on.
    return *m_window;
}

} // namespace norvane
