/*
 * Checks the progress display from the panel's layout up to the text and gauge of a running
 * download. The fixtures build on each other: one shows an owner window of 800 by 600, the next
 * puts a TProgress in it and feeds a TDownload from m_tick. A download test therefore moves m_tick
 * first, calls DownloadProgress next, and then reads Samples, the gauge and the label.
 */
#include "common/Cp1250Literal.h"
#include "forms/TDownload.h"
#include "qt/ProgressPanel.h"
#include "qt/QtText.h"
#include "qt/TGauge.h"
#include "qt/TProgress.h"

#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QWidget>

#include <gtest/gtest.h>

using namespace norvane;

namespace {

constexpr std::uint64_t KB = 1024;

class ProgressPanelTest : public testing::Test {
protected:
    ProgressPanelTest() {
        m_owner.resize(800, 600);
        m_owner.show();
    }
    // The panel is centred by the owner's size with its frame, so the expected places are worked
    // out from that and hold with or without a window manager.
    [[nodiscard]] QSize Outer() const { return m_owner.frameGeometry().size(); }

    QWidget m_owner;
};

TEST_F(ProgressPanelTest, SitsInTheOwnersMiddleAndKeepsItsControlsAnchored) {
    auto progress = std::make_unique<TProgress>(0, true, "", &m_owner);
    ASSERT_EQ(m_owner.findChild<ProgressPanel*>("Panel"), progress->Panel.data());
    // Half the panel's 400 by 100 is taken off the middle: an owner of 800 by 600 without a frame
    // gives left 200 and top 250.
    EXPECT_EQ(progress->Panel->geometry(), QRect(Outer().width() / 2 - 200, Outer().height() / 2 - 50, 400, 100));
    EXPECT_EQ(progress->Gauge->geometry(), QRect(15, 50, 370, 17));
    EXPECT_EQ(progress->StatusLabel->geometry(), QRect(15, 10, 370, 34));
    EXPECT_EQ(progress->StatusLabel->text().toStdString(), "prosím čakajte...");
    EXPECT_TRUE(progress->StatusLabel->wordWrap());
    EXPECT_EQ(progress->StatusLabel->alignment(), Qt::AlignBottom | Qt::AlignHCenter);
    EXPECT_TRUE(progress->Bar.isNull());

    // 120 high and 10 up, as the download places it.
    QRect bounds = progress->Panel->geometry();
    bounds.setHeight(120);
    bounds.translate(0, -10);
    progress->Panel->Place(bounds);
    // The 20 added to the panel's height go to the label, 34 to 54, and push the gauge down from
    // 50 to 70 without making it taller.
    EXPECT_EQ(progress->StatusLabel->geometry(), QRect(15, 10, 370, 54));
    EXPECT_EQ(progress->Gauge->geometry(), QRect(15, 70, 370, 17));

    const QPoint centre = progress->Panel->geometry().center();
    m_owner.resize(1600, 1200);
    // The tolerance takes up whole-pixel rounding: a panel from 200 to 599 has its centre at 399,
    // doubled 798, while one centred in 1600 has it at 799.
    EXPECT_NEAR(progress->Panel->geometry().center().x(), centre.x() * 2, 2);
    EXPECT_NEAR(progress->Panel->geometry().center().y(), centre.y() * 2, 2);
    EXPECT_EQ(progress->Panel->size(), QSize(400, 120));

    // The panel is a child of the owner, which lives on here, so it has to go with its TProgress
    // and not wait for the owner's end.
    progress.reset();
    EXPECT_EQ(m_owner.findChild<ProgressPanel*>("Panel"), nullptr);
    EXPECT_EQ(m_owner.findChild<QLabel*>(), nullptr);
}

TEST_F(ProgressPanelTest, SetPositionKeepsWithinTheRange) {
    for (const bool useGauge : {true, false}) {
        SCOPED_TRACE(useGauge ? "gauge" : "bar");
        TProgress progress(100, useGauge, "x", &m_owner);
        EXPECT_EQ(progress.Gauge.isNull(), !useGauge);
        EXPECT_EQ(progress.Bar.isNull(), useGauge);
        EXPECT_EQ(progress.SetPosition(42), 42);
        EXPECT_EQ(progress.SetPosition(150), 100);
        EXPECT_EQ(progress.SetPosition(-5), 0);
        EXPECT_EQ(progress.SetPosition(80), 80);
        // The new maximum lies below the present position of 80, and the next call has to be held
        // to 50, not to the old 100.
        progress.Handler().SetMaximum(50);
        EXPECT_EQ(progress.SetPosition(60), 50);
        EXPECT_EQ(useGauge ? progress.Gauge->Progress() : progress.Bar->value(), 50);
    }
}

TEST(TGaugeTest, PaintsANavyFillAndItsWholePercentage) {
    TGauge gauge;
    gauge.resize(202, 20);
    gauge.SetMaxValue(3);
    gauge.SetProgress(2);
    // Two of three is 66.67 percent; the fraction is cut off, not rounded.
    EXPECT_EQ(gauge.PercentDone(), 66);
    const QImage image = gauge.grab().toImage();
    // Two thirds of 202 pixels end near 134, so column 3 lies in the fill, column 198 beyond it
    // and column 0 on the border.
    EXPECT_EQ(image.pixelColor(3, 3), QColor(0, 0, 128));
    EXPECT_EQ(image.pixelColor(198, 3), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(0, 3), QColor(Qt::black));

    // A maximum of zero pulls the position down from 2 and must give 0 percent, not a division by
    // zero.
    gauge.SetMaxValue(0);
    EXPECT_EQ(gauge.Progress(), 0);
    EXPECT_EQ(gauge.PercentDone(), 0);
}

// The progress handler against a panel of its own, with the clock in the test's hand.
class DownloadProgressTest : public ProgressPanelTest {
protected:
    [[nodiscard]] TDownload NewDownload() {
        // The clock reads the fixture's m_tick at each call, so later changes to it reach a
        // download that is already made.
        return TDownload(m_progress.Handler(), [this] { return m_tick; });
    }
    [[nodiscard]] std::string LabelText() const {
        // The label breaks its lines with a line feed where DownloadStatusText uses a carriage
        // return; turning them back lets the two be compared.
        return ToCp1250(m_progress.StatusLabel->text().replace(QChar('\n'), QChar('\r')));
    }

    std::uint32_t m_tick = 10'000;
    // m_owner belongs to the base class, so it exists before this member and outlives it.
    TProgress m_progress{0, true, "začína sťahovanie..."_cp, &m_owner};
};

TEST_F(DownloadProgressTest, UpdatesTheTextOnlyAfterTheIntervalAndKeeps19Samples) {
    TDownload download = NewDownload();
    // Starting 400 ms in the past brings the first text forward: it is due after a little more
    // than 100 ms, not a whole interval.
    EXPECT_EQ(download.LastTick, 10'000u - 400);
    const std::string initial = LabelText();

    m_tick += 100; // exactly Interval after LastTick: no update yet
    download.DownloadProgress(100 * KB, 1024 * KB, "http://h/f");
    // The gauge follows every call, even one that is too early for a new text.
    EXPECT_EQ(m_progress.Gauge->MaxValue(), 1024 * 1024);
    EXPECT_EQ(m_progress.Gauge->Progress(), 100 * 1024);
    EXPECT_TRUE(download.Samples.empty());
    EXPECT_EQ(LabelText(), initial);

    for (std::uint64_t received : {100 * KB, 200 * KB, 300 * KB}) {
        m_tick += 501;
        download.DownloadProgress(received, 1024 * KB, "http://h/f");
    }
    // A sample is the growth since the last text update. The early call above left that count at
    // zero, so the first sample is the full 100 KB and not 0.
    EXPECT_EQ(download.Samples, (DownloadSamples{100 * KB, 100 * KB, 100 * KB}));
    const QLocale locale = QLocale::system();
    // 100 KB in each half second comes to the 200 KB a second passed here.
    EXPECT_EQ(LabelText(), DownloadStatusText("http://h/f", 300 * KB, 1024 * KB, 200, ToCp1250(locale.groupSeparator()),
                                              ToCp1250(locale.decimalPoint())));

    // With the three samples above these make 20, one more than is kept; the bytes received end at
    // 300 + 17 = 317 KB.
    for (int i = 0; i < 17; ++i) {
        m_tick += 501;
        download.DownloadProgress(300 * KB + (i + 1) * KB, 1024 * KB, "http://h/f");
    }
    ASSERT_EQ(download.Samples.size(), 19u);
    EXPECT_EQ(download.Samples.front(), 100 * KB); // the first of the 20 has gone
    EXPECT_EQ(download.Samples.back(), KB);
    EXPECT_EQ(download.LastBytes, 317 * KB);
}

TEST_F(DownloadProgressTest, ShowsTheAddressFromTheServerAsPlainText) {
    TDownload download = NewDownload();
    m_tick += 501;
    download.DownloadProgress(0, 0, "http://h/<b>x</b><img src=\"y\">");
    EXPECT_EQ(m_progress.StatusLabel->textFormat(), Qt::PlainText);
    EXPECT_EQ(LabelText().find("http://h/<b>x</b><img src=\"y\">\r"), 0U);
}

TEST_F(DownloadProgressTest, KeepsUpdatingAcrossTheTickWrapAndAfterACountRestart) {
    m_tick = 0xFFFFFA00;
    TDownload download = NewDownload();
    m_tick = 0xFFFFFD00;
    download.DownloadProgress(5000, 0, "a");
    m_tick = 0x00000010; // 784 ms later, past the wrap
    download.DownloadProgress(7000, 0, "a");
    m_tick += 501;
    download.DownloadProgress(300, 0, "a"); // a new response counts from zero again
    // 7000 - 5000 gives 2000. The last count, 300, is below 7000, so it is taken whole as the
    // sample; an unsigned difference would be huge.
    EXPECT_EQ(download.Samples, (DownloadSamples{5000, 2000, 300}));
    // With a total of 0 the gauge stays empty whatever has been received, and the text leaves out
    // its "Stav" part.
    EXPECT_EQ(m_progress.Gauge->MaxValue(), 0);
    EXPECT_EQ(m_progress.Gauge->Progress(), 0);
    EXPECT_EQ(LabelText().find("Stav"), std::string::npos);
}

} // namespace
