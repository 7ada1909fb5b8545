/*
 * Builds the main window at fixed design positions, restores its place and contents at start-up,
 * and carries out the buttons and list events against the item store, the network and the dialogs.
 * The constructor creates the controls, connects them and then runs FormCreate; commands, start-up
 * and closing alike run inside RunCommand. Handlers open the item store and the settings file
 * afresh by path, so the widgets hold the only view kept between commands. Both paths depend on
 * m_identity.Data, which FormCreate must fill before the first read.
 */
#include "app/TForm1.h"

#include "app/CheckListBox.h"
#include "app/GroupBox.h"
#include "app/ItemFieldValidator.h"
#include "common/Cp1250Literal.h"
#include "common/VersionText.h"
#include "common/ui/Anchors.h"
#include "common/ui/DesignFont.h"
#include "common/ui/EnterKey.h"
#include "common/ui/LabelFit.h"
#include "common/ui/MessageBox.h"
#include "common/ui/OuterGeometry.h"
#include "common/ui/ProgramIcon.h"
#include "common/ui/QtText.h"
#include "common/ui/RunCommand.h"
#include "common/ui/ScreenSize.h"
#include "dialogs/DialogPlacement.h"
#include "dialogs/TAbout.h"
#include "dialogs/TSettings.h"
#include "store/SettingsFile.h"
#include "store/TargetStore.h"
#include "update/CheckForUpdates.h"
#include "update/CompletePendingUpdate.h"
#include "update/ui/UpdatePresenter.h"
#include "wol/Ipv4.h"
#include "wol/SendMagicPacket.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCollator>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace norvane {
namespace {

constexpr auto kDefaultBroadcast = "255.255.255.255";
constexpr auto kDefaultSubnet = "255.255.255.0";

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, QRect rect) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setGeometry(rect);
    GrowToFit(*label);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const char* text, QRect rect) {
    auto* edit = new QLineEdit(QString::fromLatin1(text), parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(rect);
    return edit;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, QRect rect, QStyle::StandardPixmap icon,
                        bool handCursor = false) {
    auto* button = new QPushButton(parent->style()->standardIcon(icon), QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(rect);
    // Enter is left to EnterPressesFocusedButton, installed on the window at the end of
    // CreateControls; no button is to take it as an automatic default.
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

// The order is fixed: WireCommands connects controls that CreateControls has made, and FormCreate
// fills them. FormCreate already uses m_exePath and m_updates, so both are moved into place in the
// initializer list.
TForm1::TForm1(std::filesystem::path exePath, UpdateServices updates, QWidget* parent)
    : QWidget(parent, Qt::Window), m_exePath(std::move(exePath)), m_updates(std::move(updates)) {
    CreateControls();
    WireCommands();
    RunCommand([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

// Only borrows the dialogs. They are built with this window as their parent and so cannot exist
// yet in its constructor; until this call both pointers are null and the About and Settings
// commands do nothing.
void TForm1::SetDialogs(TAbout* about, TSettings* settings) {
    m_about = about;
    m_settings = settings;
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
    Ebroadcast = MakeEdit(GroupBox1, "Ebroadcast", kDefaultBroadcast, {104, 72, 121, 21});
    Bevel1 = new QFrame(GroupBox1);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::VLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(248, 12, 2, 115);
    Label4 = MakeLabel(GroupBox1, "Label4", "IP adress:", {256, 27, 71, 13});
    Eip = MakeEdit(GroupBox1, "Eip", "", {336, 24, 105, 21});
    Label5 = MakeLabel(GroupBox1, "Label5", "Subnet mask:", {256, 51, 71, 13});
    Esubnet = MakeEdit(GroupBox1, "Esubnet", kDefaultSubnet, {336, 48, 105, 21});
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

    // These three fields exchange bytes with the item store through ShowStoredText and FieldBytes,
    // and so need the validator. Eip and Esubnet only feed the calculator and take plain text.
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
    const auto wire = [this](QPushButton* button, void (TForm1::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
    };
    wire(BitBtn1, &TForm1::BitBtn1Click);
    wire(BitBtn2, &TForm1::BitBtn2Click);
    wire(BitBtn3, &TForm1::BitBtn3Click);
    wire(BitBtn4, &TForm1::BitBtn4Click);
    wire(BitBtn7, &TForm1::BitBtn7Click);
    // Connected apart from the others since BitBtn8Click takes a sender: passing the button makes
    // the check interactive, whereas FormCreate passes a null pointer.
    connect(BitBtn8, &QPushButton::clicked, this, [this] { RunCommand([this] { BitBtn8Click(BitBtn8); }); });
    wire(BitBtn9, &TForm1::BitBtn9Click);
    wire(BitBtn13, &TForm1::BitBtn13Click);
    connect(CheckListBox1, &QListWidget::itemSelectionChanged, this,
            [this] { RunCommand([this] { CheckListBox1Click(); }); });
    connect(CheckListBox1, &CheckListBox::ClickCheck, this,
            [this] { RunCommand([this] { CheckListBox1ClickCheck(); }); });
}

// The data folder is chosen before the list, the placement and the update setting are read from
// it, and the screen size is read before the two placement steps compute with it. Centring comes
// before restoring, so a window with no stored placement still ends up centred.
void TForm1::FormCreate() {
    // The version and the name first: a pending update's report needs both, and runs before the rest.
    m_identity.ProgramVersionText = "v " + FileVersionText(m_exePath, true);
    m_identity.ProgramName = "Norvane";
    UpdatePresenter updateUi(this);
    CompletePendingUpdate(m_exePath, m_identity.ProgramName, m_updates, updateUi);
    // The rest of the program's identity, and the caption "Norvane [v 1.00 (build 31)]".
    m_identity.ProgramExeName = "Norvane.exe";
    m_identity.ProgramUpdateKey = "norvane";
    setWindowTitle(ToQString(m_identity.ProgramName + " [" + m_identity.ProgramVersionText + "]"));
    m_identity.ProgramFolder = m_exePath.parent_path() / "";
    // "Data" beside the executable, or the user's own when the program folder cannot be written; a
    // folder that cannot be created shows at the first write of a data file.
    m_identity.Data = ChooseDataHome(m_identity.ProgramFolder);
    CreateDataFolder(m_identity.Data);
    // The items, then the window centred on the screen or where the settings file keeps it.
    ReloadItemList();
    ReadScreenSize();
    CentreOnScreen();
    RestoreWindowPlacement();
    // The quiet update check, when the settings ask for it; it ends before the window is shown.
    if (SettingsFile(SettingsFileOfProgram()).ReadCheckUpdOnRun()) {
        BitBtn8Click(nullptr);
    }
}

std::filesystem::path TForm1::ItemStoreFile() const {
    return TargetStorePath(m_identity.Data.folder);
}

std::filesystem::path TForm1::SettingsFileOfProgram() const {
    return SettingsFilePath(m_identity.Data.folder);
}

// Halves the space left on each axis. For an outer size of 486 by 496 on a 1920 by 1080 screen,
// left is (1920 - 486) / 2 = 717 and top is (1080 - 496) / 2 = 292.
void TForm1::CentreOnScreen() {
    const QSize outer = m_geometry->Normal().size();
    m_geometry->MoveTo({(ScreenWidth() - outer.width()) / 2, (ScreenHeight() - outer.height()) / 2});
}

// Each early return leaves the rectangle that CentreOnScreen set: when remembering is off, when
// the stored state is none of the three known ones, and when it is maximized. In that last case
// the stored rectangle is not read, so leaving the maximized state goes back to the centred one.
void TForm1::RestoreWindowPlacement() {
    const SettingsFile settings(SettingsFileOfProgram());
    if (!settings.ReadRememberPosSize()) {
        return;
    }
    const int state = settings.ReadWindowState();
    if (state == kStateMaximized) {
        setWindowState(Qt::WindowMaximized);
        return;
    }
    if (state != kStateMinimized && state != kStateNormal) {
        return;
    }
    setWindowState(Qt::WindowNoState);
    const QRect outer = m_geometry->Normal();
    // The fields run top, left, height, width, state, vertical before horizontal, and FormClose
    // writes them in the same order. Swapped numbers would still compile. The centred rectangle
    // serves as the default for the read.
    const WindowPlacement defaults{(ScreenHeight() - outer.height()) / 2, (ScreenWidth() - outer.width()) / 2,
                                   outer.height(), outer.width(), state};
    const WindowPlacement placement = settings.ReadWindowGeometry(defaults);
    // outer is a copy from before the first move, so the steps in between still use the old left
    // and width. From 717, 292 to a stored left 100 and top 50, the window goes to 717, 50 and
    // then to 100, 50.
    m_geometry->MoveTo({outer.x(), placement.top});
    m_geometry->MoveTo({placement.left, placement.top});
    m_geometry->Resize({outer.width(), placement.height});
    m_geometry->Resize({placement.width, placement.height});
    // Minimized after its normal rectangle is set: some platforms drop the minimized state of a
    // window whose geometry changes before it is first shown.
    if (state == kStateMinimized) {
        setWindowState(Qt::WindowMinimized);
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A settings file that cannot be written is reported, and the window closes all the same.
    RunCommand([this] { FormClose(); });
    event->accept();
}

// Saves without looking at the remember setting; RestoreWindowPlacement tests it at the next start
// and decides whether the values are used.
void TForm1::FormClose() {
    const QRect outer = m_geometry->Restored();
    const Qt::WindowStates states = windowState();
    // Qt keeps window states as flags, and a maximized window that is then minimized has both set.
    // Minimized is tested first, so such a window is stored as minimized.
    const int state = states.testFlag(Qt::WindowMinimized)   ? kStateMinimized
                      : states.testFlag(Qt::WindowMaximized) ? kStateMaximized
                                                             : kStateNormal;
    SettingsFile(SettingsFileOfProgram())
        .WriteWindowPlacement({outer.y(), outer.x(), outer.height(), outer.width(), state});
}

// The list is cleared before the store is read, so when LoadAll throws it is left empty instead of
// showing lines that may no longer match the file.
void TForm1::ReloadItemList() {
    CheckListBox1->clear();
    std::vector<ItemTick> items = TargetStore(ItemStoreFile()).LoadAll();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The pointers lead into items, which must stay unchanged until the lines are appended.
    // Keeping the converted text beside them spares a conversion in each comparison.
    std::vector<std::pair<QString, const ItemTick*>> sorted;
    sorted.reserve(items.size());
    for (const ItemTick& item : items) {
        sorted.emplace_back(ToQString(item.name), &item);
    }
    // Stable, so names the collator holds equal, such as two that differ only in case, stay in the
    // order LoadAll gave.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&collator](const auto& a, const auto& b) { return collator.compare(a.first, b.first) < 0; });
    for (const auto& [text, item] : sorted) {
        // The line gets the name's stored bytes, not the converted text, because LineText later
        // serves as the key for reading, ticking and deleting.
        CheckListBox1->AppendLine(item->name, item->checked);
    }
    CheckListBox1->clearSelection();
}

// Checks broadcast, name and MAC in that order and stops at the first that fails, with the focus
// in that field and the store unchanged. The MAC only has to be non-empty at this point.
void TForm1::BitBtn2Click() {
    // Bytes, not the shown texts: a field left as the store filled it gives back what was stored.
    const std::string broadcast = FieldBytes(*Ebroadcast);
    if (!IsIPv4Text(broadcast)) {
        ShowErrorBox("Zadaná Broadcast IP nie je korektná."_cp, m_identity.ProgramName);
        Ebroadcast->setFocus();
        return;
    }
    const std::string name = FieldBytes(*Eitem);
    if (name.empty()) {
        ShowErrorBox("Zadajte prosím názov položky."_cp, m_identity.ProgramName);
        Eitem->setFocus();
        return;
    }
    const std::string mac = FieldBytes(*Emac);
    if (mac.empty()) {
        ShowErrorBox("Zadajte prosím MAC adresu."_cp, m_identity.ProgramName);
        Emac->setFocus();
        return;
    }
    TargetStore(ItemStoreFile()).AddOrOverwrite(name, mac, broadcast);
    // Reached only when the write went through; if AddOrOverwrite throws, the fields keep what was
    // typed for another try.
    ShowStoredText(*Eitem, "");
    ShowStoredText(*Emac, "");
    ShowStoredText(*Ebroadcast, kDefaultBroadcast);
    ReloadItemList();
    Eitem->setFocus();
}

void TForm1::CheckListBox1Click() {
    const int row = CheckListBox1->SelectedRow();
    // The signal also comes when the selected line is deselected. The fields then keep their
    // contents.
    if (row < 0) {
        return;
    }
    const std::string name = CheckListBox1->LineText(row);
    // Loaded through ShowStoredText rather than setText, so that Add item on untouched fields
    // writes back the very bytes that were stored.
    ShowStoredText(*Eitem, name);
    const ItemAddresses addresses = TargetStore(ItemStoreFile()).ReadOne(name);
    ShowStoredText(*Emac, addresses.mac);
    ShowStoredText(*Ebroadcast, addresses.broadcast);
}

void TForm1::CheckListBox1ClickCheck() {
    const int row = CheckListBox1->SelectedRow();
    if (row < 0) {
        return;
    }
    TargetStore(ItemStoreFile()).SetTick(CheckListBox1->LineText(row), CheckListBox1->Checked(row));
}

void TForm1::BitBtn3Click() {
    const int row = CheckListBox1->SelectedRow();
    if (row < 0) {
        return;
    }
    if (ShowMessageBox("Nazoaj chcete označenú položku zmazať?"_cp, m_identity.ProgramName,
                       mb::IconQuestion | mb::YesNo) != mb::IdYes) {
        return;
    }
    TargetStore(ItemStoreFile()).Delete(CheckListBox1->LineText(row));
    // The fields are not cleared: a deleted item that is still shown there can be stored again
    // with Add item.
    ReloadItemList();
}

// Goes by ticks, not by the selection. The names are gathered first and their addresses then read
// through one snapshot, which serves the whole batch.
void TForm1::BitBtn1Click() {
    std::vector<std::string> names;
    for (int row = 0; row < CheckListBox1->count(); ++row) {
        if (CheckListBox1->Checked(row)) {
            names.push_back(CheckListBox1->LineText(row));
        }
    }
    const TargetStoreSnapshot store(ItemStoreFile());
    for (const std::string& name : names) {
        const ItemAddresses addresses = store.ReadOne(name);
        SendMagicPacket(addresses.mac, addresses.broadcast);
    }
    if (!names.empty()) {
        ShowMessageBox("Magický paket bol zaslaný."_cp, m_identity.ProgramName, mb::Ok);
    }
}

void TForm1::BitBtn4Click() {
    const std::string ip = ToCp1250(Eip->text());
    if (!IsIPv4Text(ip)) {
        ShowErrorBox("Zadaná IP adresa nie je korektná."_cp, m_identity.ProgramName);
        Eip->setFocus();
        return;
    }
    const std::string mask = ToCp1250(Esubnet->text());
    if (!IsIPv4Text(mask)) {
        ShowErrorBox("Zadaná maska podsiete nie je korektná."_cp, m_identity.ProgramName);
        Esubnet->setFocus();
        return;
    }
    const std::string broadcast = CalculateBroadcastIP(ip, mask);
    // The inputs are reset only after both checks have passed, so a refused address or mask stays
    // for correction. The result is not stored until Add item is pressed.
    Eip->clear();
    Esubnet->setText(QString::fromLatin1(kDefaultSubnet));
    Ebroadcast->setText(ToQString(broadcast));
}

void TForm1::BitBtn7Click() {
    if (m_about == nullptr) {
        return;
    }
    m_about->Refill(m_identity.ProgramName, ToCp1250(windowTitle()));
    PlaceOver(*m_about, *this);
    m_about->exec();
}

void TForm1::BitBtn8Click(const QObject* sender) {
    // The last member is the data folder only when the data is per user; otherwise an empty path
    // is passed.
    const RunningProgram program{m_exePath, m_identity.ProgramExeName, m_identity.ProgramUpdateKey,
                                 m_identity.ProgramName,
                                 m_identity.Data.perUser ? m_identity.Data.DataFolder() : std::filesystem::path()};
    UpdatePresenter updateUi(this);
    CheckForUpdates(sender != nullptr, program, m_updates, updateUi);
}

void TForm1::BitBtn9Click() {
    close();
}

void TForm1::BitBtn13Click() {
    if (m_settings == nullptr) {
        return;
    }
    m_settings->setWindowTitle(ToQString(m_identity.ProgramName + " - Settings"));
    // The boxes are set from the file at each opening, so they show what is stored. Nothing is
    // read back after exec, as later commands open the file anew.
    const SettingsFile file(SettingsFileOfProgram());
    m_settings->ChBCheckUpdOnRup->setChecked(file.ReadCheckUpdOnRun());
    m_settings->ChBRememberPosSize->setChecked(file.ReadRememberPosSize());
    m_settings->SetSettingsFile(file.File());
    PlaceOver(*m_settings, *this);
    m_settings->exec();
}

} // namespace norvane
