#include "forms/MainForm.h"

#include "common/CodePage.h"
#include "common/Cp1250Literal.h"
#include "common/VersionText.h"
#include "forms/AboutForm.h"
#include "forms/CheckListView.h"
#include "forms/FieldView.h"
#include "forms/SettingsForm.h"
#include "forms/TopLevelWindowView.h"
#include "platform/TextCollation.h"
#include "store/SettingsFile.h"
#include "store/TargetStore.h"
#include "update/CheckForUpdates.h"
#include "update/CompletePendingUpdate.h"
#include "wol/Ipv4.h"
#include "wol/NewItem.h"
#include "wol/SendMagicPacket.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace norvane {
namespace {

[[nodiscard]] int StoredState(WindowState state) {
    switch (state) {
    case WindowState::Minimized: return kStateMinimized;
    case WindowState::Maximized: return kStateMaximized;
    case WindowState::Normal: break;
    }
    return kStateNormal;
}

// By name as the user's locale orders names, letter case ignored; equal names keep the file's order.
void SortByName(std::vector<ItemTick>& items) {
    std::vector<std::pair<std::u16string, ItemTick>> keyed;
    keyed.reserve(items.size());
    for (ItemTick& item : items) {
        keyed.emplace_back(cp1250::ToUtf16(item.name), std::move(item));
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return CompareTextNoCase(a.first, b.first) < 0; });
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i] = std::move(keyed[i].second);
    }
}

} // namespace

MainForm::MainForm(MainWindowView& view, std::filesystem::path exePath, UpdateServices updates)
    : m_view(view), m_exePath(std::move(exePath)), m_updates(std::move(updates)) {}

void MainForm::SetDialogs(AboutForm* about, SettingsForm* settings) {
    m_about = about;
    m_settings = settings;
}

void MainForm::FormCreate() {
    // The version and the name first: a pending update's report needs both, and runs before the rest.
    m_identity.ProgramVersionText = "v " + FileVersionText(m_exePath, true);
    m_identity.ProgramName = "Norvane";
    CompletePendingUpdate(m_exePath, m_identity.ProgramName, m_updates, m_view.Updates());
    // The rest of the program's identity, and the caption "Norvane [v 1.00 (build 31)]".
    m_identity.ProgramExeName = "Norvane.exe";
    m_identity.ProgramUpdateKey = "norvane";
    m_view.Window().SetCaption(m_identity.ProgramName + " [" + m_identity.ProgramVersionText + "]");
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
        BitBtn8Click(false);
    }
}

std::filesystem::path MainForm::ItemStoreFile() const {
    return TargetStorePath(m_identity.Data.folder);
}

std::filesystem::path MainForm::SettingsFileOfProgram() const {
    return SettingsFilePath(m_identity.Data.folder);
}

void MainForm::ReadScreenSize() {
    m_screen = m_view.Window().ScreenSize();
}

void MainForm::CentreOnScreen() {
    TopLevelWindowView& window = m_view.Window();
    const WindowRect outer = window.NormalRect();
    window.MoveTo({(m_screen.width - outer.width) / 2, (m_screen.height - outer.height) / 2});
}

void MainForm::RestoreWindowPlacement() {
    const SettingsFile settings(SettingsFileOfProgram());
    TopLevelWindowView& window = m_view.Window();
    if (!settings.ReadRememberPosSize()) {
        return;
    }
    const int state = settings.ReadWindowState();
    if (state == kStateMaximized) {
        // The normal rectangle stays the centred design one.
        window.SetState(WindowState::Maximized);
        return;
    }
    if (state != kStateMinimized && state != kStateNormal) {
        return;
    }
    window.SetState(WindowState::Normal);
    const WindowRect outer = window.NormalRect();
    const WindowPlacement defaults{(m_screen.height - outer.height) / 2, (m_screen.width - outer.width) / 2,
                                   outer.height, outer.width, state};
    const WindowPlacement placement = settings.ReadWindowGeometry(defaults);
    // Each value at once, as read: top, left, height, width; none is checked against the screen.
    window.MoveTo({outer.left, placement.top});
    window.MoveTo({placement.left, placement.top});
    window.Resize({outer.width, placement.height});
    window.Resize({placement.width, placement.height});
    // Minimized once its normal rectangle is set: a window may drop a minimized state when its
    // geometry changes before it is first shown.
    if (state == kStateMinimized) {
        window.SetState(WindowState::Minimized);
    }
}

void MainForm::FormClose() {
    const WindowRect outer = m_view.Window().RestoredRect();
    SettingsFile(SettingsFileOfProgram())
        .WriteWindowPlacement({outer.top, outer.left, outer.height, outer.width, StoredState(m_view.Window().State())});
}

void MainForm::ReloadItemList() {
    CheckListView& list = m_view.List();
    // Emptied first: a store that cannot be read leaves the list empty.
    list.Clear();
    std::vector<ItemTick> items = TargetStore(ItemStoreFile()).LoadAll();
    SortByName(items);
    std::vector<CheckLine> lines;
    lines.reserve(items.size());
    for (const ItemTick& item : items) {
        lines.push_back({item.name, item.checked});
    }
    list.Refill(lines);
}

void MainForm::Refuse(std::string_view message, MainField field) {
    m_view.Window().ShowMessageBox(message, m_identity.ProgramName, mb::IconError);
    m_view.Field(field).Focus();
}

void MainForm::BitBtn2Click() {
    // Each text exactly as typed, untrimmed; a name of blanks is not empty.
    const std::string broadcast = m_view.Field(MainField::Ebroadcast).Bytes();
    const std::string name = m_view.Field(MainField::Eitem).Bytes();
    const std::string mac = m_view.Field(MainField::Emac).Bytes();
    switch (CheckNewItem(name, mac, broadcast)) {
    case NewItemFault::Broadcast: Refuse("Zadaná Broadcast IP nie je korektná."_cp, MainField::Ebroadcast); return;
    case NewItemFault::Name: Refuse("Zadajte prosím názov položky."_cp, MainField::Eitem); return;
    case NewItemFault::Mac: Refuse("Zadajte prosím MAC adresu."_cp, MainField::Emac); return;
    case NewItemFault::None: break;
    }
    TargetStore(ItemStoreFile()).AddOrOverwrite(name, mac, broadcast);
    m_view.Field(MainField::Eitem).Show("");
    m_view.Field(MainField::Emac).Show("");
    m_view.Field(MainField::Ebroadcast).Show(kDefaultBroadcast);
    ReloadItemList();
    m_view.Field(MainField::Eitem).Focus();
}

void MainForm::CheckListBox1Click() {
    const CheckListView& list = m_view.List();
    const int row = list.SelectedRow();
    if (row < 0) {
        return;
    }
    const std::string name = list.LineText(row);
    m_view.Field(MainField::Eitem).Show(name);
    const ItemAddresses addresses = TargetStore(ItemStoreFile()).ReadOne(name);
    m_view.Field(MainField::Emac).Show(addresses.mac);
    m_view.Field(MainField::Ebroadcast).Show(addresses.broadcast);
}

void MainForm::CheckListBox1ClickCheck() {
    const CheckListView& list = m_view.List();
    const int row = list.SelectedRow();
    if (row < 0) {
        return;
    }
    TargetStore(ItemStoreFile()).SetTick(list.LineText(row), list.Checked(row));
}

void MainForm::BitBtn3Click() {
    const CheckListView& list = m_view.List();
    const int row = list.SelectedRow();
    if (row < 0) {
        return;
    }
    if (m_view.Window().ShowMessageBox("Nazoaj chcete označenú položku zmazať?"_cp, m_identity.ProgramName,
                                       mb::IconQuestion | mb::YesNo) != mb::IdYes) {
        return;
    }
    TargetStore(ItemStoreFile()).Delete(list.LineText(row));
    ReloadItemList();
}

void MainForm::BitBtn1Click() {
    // The ticks on screen decide, top to bottom, whatever the store says.
    const CheckListView& list = m_view.List();
    std::vector<std::string> names;
    for (int row = 0; row < list.LineCount(); ++row) {
        if (list.Checked(row)) {
            names.push_back(list.LineText(row));
        }
    }
    const TargetStoreSnapshot store(ItemStoreFile());
    for (const std::string& name : names) {
        const ItemAddresses addresses = store.ReadOne(name);
        SendMagicPacket(addresses.mac, addresses.broadcast);
    }
    if (!names.empty()) {
        m_view.Window().ShowMessageBox("Magický paket bol zaslaný."_cp, m_identity.ProgramName, mb::Ok);
    }
}

void MainForm::BitBtn4Click() {
    const std::string ip = m_view.Field(MainField::Eip).Bytes();
    if (!IsIPv4Text(ip)) {
        Refuse("Zadaná IP adresa nie je korektná."_cp, MainField::Eip);
        return;
    }
    const std::string mask = m_view.Field(MainField::Esubnet).Bytes();
    if (!IsIPv4Text(mask)) {
        Refuse("Zadaná maska podsiete nie je korektná."_cp, MainField::Esubnet);
        return;
    }
    const std::string broadcast = CalculateBroadcastIP(ip, mask);
    m_view.Field(MainField::Eip).Show("");
    m_view.Field(MainField::Esubnet).Show(kDefaultSubnet);
    m_view.Field(MainField::Ebroadcast).Show(broadcast);
}

void MainForm::BitBtn7Click() {
    if (m_about == nullptr) {
        return;
    }
    m_about->Open(m_identity.ProgramName, m_view.Window().Caption(), m_identity.Data.DataFolder(),
                  m_view.Window().OuterRect());
}

void MainForm::BitBtn8Click(bool fromButton) {
    const RunningProgram program{m_exePath, m_identity.ProgramExeName, m_identity.ProgramUpdateKey,
                                 m_identity.ProgramName,
                                 m_identity.Data.perUser ? m_identity.Data.DataFolder() : std::filesystem::path()};
    CheckForUpdates(fromButton, program, m_updates, m_view.Updates());
}

void MainForm::BitBtn9Click() {
    m_view.Window().Close();
}

void MainForm::BitBtn13Click() {
    if (m_settings == nullptr) {
        return;
    }
    m_settings->Open(m_identity.ProgramName, SettingsFileOfProgram(), m_view.Window().OuterRect());
}

} // namespace norvane
