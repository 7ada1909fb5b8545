#include "qt/TForm1.h"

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

#include <utility>
#include <vector>

namespace norvane {
namespace {

WindowRect RectOf(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, QRect rect) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setGeometry(rect);
    GrowToFit(*label);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, std::string_view text, QRect rect) {
    auto* edit = new QLineEdit(ToQString(text), parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(rect);
    return edit;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, QRect rect, QStyle::StandardPixmap icon,
                        bool handCursor = false) {
    auto* button = new QPushButton(parent->style()->standardIcon(icon), QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(rect);
    button->setAutoDefault(false);
    if (handCursor) {
        button->setCursor(Qt::PointingHandCursor);
    }
    return button;
}

QGroupBox* MakeGroup(QWidget* parent, const char* name, const char* text, QRect rect) {
    auto* group = new GroupBox(QString::fromLatin1(text), parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setGeometry(rect);
    return group;
}

} // namespace

TForm1::TForm1(std::filesystem::path exePath, UpdateServices updates, QWidget* parent)
    : QWidget(parent, Qt::Window), m_form(*this, std::move(exePath), std::move(updates)),
      m_updateUi(std::make_unique<UpdatePresenter>(this)) {
    CreateControls();
    WireCommands();
    RunCommand([this] { m_form.FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::SetDialogs(TAbout* about, TSettings* settings) {
    m_form.SetDialogs(about != nullptr ? &about->Form() : nullptr, settings != nullptr ? &settings->Form() : nullptr);
}

void TForm1::CreateControls() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Norvane"));
    setWindowIcon(ProgramIcon());
    setFont(DesignFont());
    m_geometry = new OuterGeometry(*this, {kDesignWidth, kDesignHeight}, KeepSize::Outer);
    m_anchors = new Anchors(this);

    GroupBox1 = MakeGroup(this, "GroupBox1", "New/edit item:  ", {16, 16, 448, 137});
    Label1 = MakeLabel(GroupBox1, "Label1", "Item name:", {8, 27, 87, 13});
    Eitem = MakeEdit(GroupBox1, "Eitem", "", {104, 24, 121, 21});
    Label2 = MakeLabel(GroupBox1, "Label2", "MAC address:", {8, 51, 87, 13});
    Emac = MakeEdit(GroupBox1, "Emac", "", {104, 48, 121, 21});
    Label3 = MakeLabel(GroupBox1, "Label3", "Broadcast IP:", {8, 75, 87, 13});
    Ebroadcast = MakeEdit(GroupBox1, "Ebroadcast", MainForm::kDefaultBroadcast, {104, 72, 121, 21});
    Bevel1 = new QFrame(GroupBox1);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::VLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(248, 12, 2, 115);
    Label4 = MakeLabel(GroupBox1, "Label4", "IP adress:", {256, 27, 71, 13});
    Eip = MakeEdit(GroupBox1, "Eip", "", {336, 24, 105, 21});
    Label5 = MakeLabel(GroupBox1, "Label5", "Subnet mask:", {256, 51, 71, 13});
    Esubnet = MakeEdit(GroupBox1, "Esubnet", MainForm::kDefaultSubnet, {336, 48, 105, 21});
    BitBtn2 = MakeButton(GroupBox1, "BitBtn2", "Add item", {104, 99, 97, 30}, QStyle::SP_DialogApplyButton);
    BitBtn4 = MakeButton(GroupBox1, "BitBtn4", "Calculate broadcast IP", {280, 80, 161, 30}, QStyle::SP_DriveNetIcon);

    GroupBox2 = MakeGroup(this, "GroupBox2", "Items list: ", {16, 168, 449, 185});
    CheckListBox1 = new CheckListBox(GroupBox2);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setGeometry(16, 16, 417, 113);
    BitBtn1 = MakeButton(GroupBox2, "BitBtn1", "Wakeup selected", {140, 136, 169, 39}, QStyle::SP_MediaPlay);
    BitBtn3 = MakeButton(GroupBox2, "BitBtn3", "Delete item", {16, 136, 97, 30}, QStyle::SP_TrashIcon);

    BitBtn7 = MakeButton(this, "BitBtn7", "About", {10, 363, 130, 35}, QStyle::SP_MessageBoxInformation, true);
    BitBtn8 = MakeButton(this, "BitBtn8", "Check for updates", {10, 411, 130, 35}, QStyle::SP_BrowserReload, true);
    BitBtn13 = MakeButton(this, "BitBtn13", "Settings", {338, 363, 130, 35}, QStyle::SP_FileDialogDetailedView, true);
    BitBtn9 = MakeButton(this, "BitBtn9", "Exit", {338, 411, 130, 35}, QStyle::SP_DialogCloseButton, true);

    m_fields = {LineEditField(Eitem), LineEditField(Emac), LineEditField(Ebroadcast), LineEditField(Eip),
                LineEditField(Esubnet)};
    // The item fields hold what the target store can hold; the calculator's are never stored.
    for (QLineEdit* field : {Eitem, Emac, Ebroadcast}) {
        field->setValidator(new ItemFieldValidator(field));
    }

    const Anchor leftTop = Anchor::Left | Anchor::Top;
    for (QWidget* control : std::initializer_list<QWidget*>{Label1, Eitem, Label2, Emac, Label3, Ebroadcast, Bevel1,
                                                            Label4, Eip, Label5, Esubnet, BitBtn2, BitBtn4}) {
        m_anchors->Add(control, leftTop);
    }
    m_anchors->Add(GroupBox1, Anchor::Left | Anchor::Top | Anchor::Right);
    m_anchors->Add(GroupBox2, kAnchorAll);
    m_anchors->Add(CheckListBox1, kAnchorAll);
    m_anchors->Add(BitBtn1, Anchor::Bottom);
    m_anchors->Add(BitBtn3, Anchor::Left | Anchor::Bottom);
    m_anchors->Add(BitBtn7, Anchor::Left | Anchor::Bottom);
    m_anchors->Add(BitBtn8, Anchor::Left | Anchor::Bottom);
    m_anchors->Add(BitBtn13, Anchor::Right | Anchor::Bottom);
    m_anchors->Add(BitBtn9, Anchor::Right | Anchor::Bottom);

    // Tab order: the window's own buttons, then each group's controls.
    const std::vector<QWidget*> tabOrder = {BitBtn7, BitBtn8, BitBtn13, BitBtn9, Eitem,         Emac,    Ebroadcast,
                                            Eip,     Esubnet, BitBtn2,  BitBtn4, CheckListBox1, BitBtn1, BitBtn3};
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
    connect(BitBtn8, &QPushButton::clicked, this, [this] { RunCommand([this] { m_form.BitBtn8Click(true); }); });
    wire(BitBtn9, &MainForm::BitBtn9Click);
    wire(BitBtn13, &MainForm::BitBtn13Click);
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
    return m_fields.at(static_cast<std::size_t>(field));
}

CheckListView& TForm1::List() {
    return *CheckListBox1;
}

UpdateUi& TForm1::Updates() {
    return *m_updateUi;
}

int TForm1::ShowMessageBox(std::string_view message, std::string_view caption, unsigned flags) {
    return ::norvane::ShowMessageBox(message, caption, flags);
}

void TForm1::SetCaption(std::string_view caption) {
    setWindowTitle(ToQString(caption));
}

std::string TForm1::Caption() const {
    return ToCp1250(windowTitle());
}

WindowSize TForm1::ScreenSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen != nullptr ? screen->size() : QSize(0, 0);
    return {size.width(), size.height()};
}

WindowRect TForm1::NormalRect() const {
    return RectOf(m_geometry->Normal());
}

WindowRect TForm1::RestoredRect() const {
    return RectOf(m_geometry->Restored());
}

WindowRect TForm1::OuterRect() const {
    return RectOf(::norvane::OuterRect(*this));
}

void TForm1::MoveTo(WindowPoint topLeft) {
    m_geometry->MoveTo({topLeft.left, topLeft.top});
}

void TForm1::Resize(WindowSize outer) {
    m_geometry->Resize({outer.width, outer.height});
}

WindowState TForm1::State() const {
    const Qt::WindowStates states = windowState();
    return states.testFlag(Qt::WindowMinimized)   ? WindowState::Minimized
           : states.testFlag(Qt::WindowMaximized) ? WindowState::Maximized
                                                  : WindowState::Normal;
}

void TForm1::SetState(WindowState state) {
    setWindowState(state == WindowState::Minimized   ? Qt::WindowMinimized
                   : state == WindowState::Maximized ? Qt::WindowMaximized
                                                     : Qt::WindowNoState);
}

void TForm1::Close() {
    close();
}

} // namespace norvane
