// The floor for a window with the main window's controls: plain Qt, nothing of Norvane. The same
// group boxes, labels, fields, check list and buttons, in the same places, with the same fonts and
// the style's same standard icons, and the same program icon (the drawings' pixels are read as
// PNG here, from the folder given as the first argument, as a plain Qt program would).
// Usage: qt_controls_window ICON-FOLDER
#include <QApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QWidget>

namespace {

// A control put where the main window has it.
template <typename Control> Control* Placed(Control* control, QRect rect) {
    control->setGeometry(rect);
    return control;
}

void Label(QWidget* parent, const char* text, QRect rect) {
    Placed(new QLabel(QString::fromLatin1(text), parent), rect);
}

void Edit(QWidget* parent, const char* text, QRect rect) {
    Placed(new QLineEdit(QString::fromLatin1(text), parent), rect);
}

void Button(QWidget* parent, const char* text, QRect rect, QStyle::StandardPixmap icon) {
    Placed(new QPushButton(parent->style()->standardIcon(icon), QString::fromLatin1(text), parent), rect);
}

QGroupBox* Group(QWidget* parent, const char* text, QRect rect) {
    return Placed(new QGroupBox(QString::fromLatin1(text), parent), rect);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc > 1) {
        QIcon icon;
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            icon.addFile(QStringLiteral("%1/norvane-%2.png").arg(QString::fromLocal8Bit(argv[1])).arg(size),
                         QSize(size, size));
        }
        QApplication::setWindowIcon(icon);
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("controls"));
    const QString family = QFontDatabase::families().contains(QStringLiteral("Liberation Sans"))
                               ? QStringLiteral("Liberation Sans")
                               : QFont().defaultFamily();
    QFont font(family);
    font.setPointSize(8);
    window.setFont(font);

    QGroupBox* edit = Group(&window, "New/edit item:  ", {16, 16, 448, 137});
    Label(edit, "Item name:", {8, 27, 87, 13});
    Edit(edit, "", {104, 24, 121, 21});
    Label(edit, "MAC address:", {8, 51, 87, 13});
    Edit(edit, "", {104, 48, 121, 21});
    Label(edit, "Broadcast IP:", {8, 75, 87, 13});
    Edit(edit, "255.255.255.255", {104, 72, 121, 21});
    auto* bevel = new QFrame(edit);
    bevel->setFrameShape(QFrame::VLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(248, 12, 2, 115);
    Label(edit, "IP adress:", {256, 27, 71, 13});
    Edit(edit, "", {336, 24, 105, 21});
    Label(edit, "Subnet mask:", {256, 51, 71, 13});
    Edit(edit, "255.255.255.0", {336, 48, 105, 21});
    Button(edit, "Add item", {104, 99, 97, 30}, QStyle::SP_DialogApplyButton);
    Button(edit, "Calculate broadcast IP", {280, 80, 161, 30}, QStyle::SP_DriveNetIcon);

    QGroupBox* items = Group(&window, "Items list: ", {16, 168, 449, 185});
    auto* list = new QListWidget(items);
    list->setGeometry(16, 16, 417, 113);
    for (const char* name : {"office-pc", "nas", "media-server", "workstation"}) {
        auto* item = new QListWidgetItem(QString::fromLatin1(name), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    Button(items, "Wakeup selected", {140, 136, 169, 39}, QStyle::SP_MediaPlay);
    Button(items, "Delete item", {16, 136, 97, 30}, QStyle::SP_TrashIcon);

    Button(&window, "About", {10, 363, 130, 35}, QStyle::SP_MessageBoxInformation);
    Button(&window, "Check for updates", {10, 411, 130, 35}, QStyle::SP_BrowserReload);
    Button(&window, "Settings", {338, 363, 130, 35}, QStyle::SP_FileDialogDetailedView);
    Button(&window, "Exit", {338, 411, 130, 35}, QStyle::SP_DialogCloseButton);

    window.resize(486, 496);
    window.show();
    return app.exec();
}
