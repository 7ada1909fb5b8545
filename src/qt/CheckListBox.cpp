#include "qt/CheckListBox.h"

#include "qt/QtText.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace norvane {
namespace {

constexpr int kTextRole = Qt::UserRole;

} // namespace

CheckListBox::CheckListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setUniformItemSizes(true);
}

void CheckListBox::Clear() {
    clear();
}

void CheckListBox::AppendLine(std::string_view text, bool checked) {
    auto* item = new QListWidgetItem(ToQString(text));
    item->setData(kTextRole, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    // Not user-checkable: the ticks change only by the rules of this class.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    item->setSizeHint(QSize(0, kLineHeight));
    addItem(item);
}

void CheckListBox::Refill(const std::vector<CheckLine>& lines) {
    setUpdatesEnabled(false);
    Clear();
    for (const CheckLine& line : lines) {
        AppendLine(line.text, line.checked);
    }
    setUpdatesEnabled(true);
}

std::string CheckListBox::LineText(int row) const {
    const QListWidgetItem* line = item(row);
    if (line == nullptr) {
        return {};
    }
    const QByteArray bytes = line->data(kTextRole).toByteArray();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

bool CheckListBox::Checked(int row) const {
    const QListWidgetItem* line = item(row);
    return line != nullptr && line->checkState() == Qt::Checked;
}

void CheckListBox::SetChecked(int row, bool checked) {
    if (QListWidgetItem* line = item(row)) {
        line->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

int CheckListBox::SelectedRow() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void CheckListBox::mousePressEvent(QMouseEvent* event) {
    QListWidgetItem* line = itemAt(event->position().toPoint());
    if (line == nullptr) {
        // Empty space below the lines: the selection, and the fields filled from it, stay.
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    const bool onBox = event->button() == Qt::LeftButton && OnTickBox(line, event->position().toPoint());
    QListWidget::mousePressEvent(event);
    if (onBox && line->isSelected()) {
        ToggleByUser(row(line));
    }
}

void CheckListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // A quick second click on a tick box toggles it again, as a single click does.
    QListWidgetItem* line = itemAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && line != nullptr && line->isSelected() &&
        OnTickBox(line, event->position().toPoint())) {
        ToggleByUser(row(line));
        return;
    }
    QListWidget::mouseDoubleClickEvent(event);
}

void CheckListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        const int selected = SelectedRow();
        if (selected >= 0) {
            ToggleByUser(selected);
        }
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

QRect CheckListBox::TickBoxRect(int row) const {
    const QListWidgetItem* line = item(row);
    if (line == nullptr) {
        return {};
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualItemRect(line);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.checkState = line->checkState();
    return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
}

bool CheckListBox::OnTickBox(const QListWidgetItem* line, QPoint pos) const {
    return TickBoxRect(row(line)).contains(pos);
}

void CheckListBox::ToggleByUser(int row) {
    SetChecked(row, !Checked(row));
    emit ClickCheck();
}

} // namespace norvane
