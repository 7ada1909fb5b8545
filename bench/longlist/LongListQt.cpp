// The Qt main window with a long list: the first window, "Add item", a tick and "Delete item",
// each from the command to an idle window. Usage: long_list_qt WORKDIR COUNT...
#include "LongListData.h"

#include "qt/Application.h"
#include "qt/CheckListBox.h"
#include "qt/TForm1.h"
#include "update/UpdateServices.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <optional>

namespace {

using norvane::bench::Figures;
using norvane::bench::Stopwatch;

// Every event waiting, the paints included, has run.
void UntilIdle(QWidget& window) {
    // Handling one event can post another, so the queue is drained three times; the fixed count
    // also ends the wait when something keeps posting.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // Paints before returning, so the cost of drawing falls inside the caller's timing.
    window.repaint();
}

// Gives the first row with exactly this text, or -1 when there is none.
int RowOf(const norvane::CheckListBox& list, const std::string& text) {
    for (int row = 0; row < list.LineCount(); ++row) {
        if (list.LineText(row) == text) {
            return row;
        }
    }
    return -1;
}

Figures Run(const std::filesystem::path& folder) {
    Figures figures;
    // A Stopwatch starts when it is constructed and has no reset, so each emplace() replaces it to
    // begin a new measurement.
    std::optional<Stopwatch> watch;
    watch.emplace();
    norvane::TForm1 form(folder / "Norvane", norvane::SystemUpdateServices());
    form.show();
    UntilIdle(form);
    figures.firstWindow = watch->Milliseconds();

    norvane::CheckListBox& list = *form.CheckListBox1;
    form.Eitem->setText(QStringLiteral("zz added by the bench"));
    form.Emac->setText(QStringLiteral("02:00:00:00:00:FF"));
    watch.emplace();
    form.BitBtn2->click();
    UntilIdle(form);
    figures.add = watch->Milliseconds();

    // Selects the row before the watch restarts, so the tick figure leaves out the cost of
    // changing the selection.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(0)).center());
    UntilIdle(form);
    watch.emplace();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.TickBoxRect(0).center());
    UntilIdle(form);
    figures.tick = watch->Milliseconds();

    const int added = RowOf(list, "zz added by the bench");
    // The click below goes to a point in the viewport, so the added row must first be scrolled
    // into it.
    list.scrollToItem(list.item(added));
    UntilIdle(form);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(added)).center());
    UntilIdle(form);
    watch.emplace();
    form.BitBtn3->click();
    UntilIdle(form);
    figures.remove = watch->Milliseconds();
    // Searched after the time is taken, so the search isn't counted; a failed deletion ends the
    // program before its figures are printed.
    if (RowOf(list, "zz added by the bench") >= 0) {
        std::fprintf(stderr, "long_list_qt: the added item was not deleted\n");
        std::exit(1);
    }
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    norvane::Application app(argc, argv);
    return norvane::bench::RunCounts(argc, argv, "Qt", Run);
}
