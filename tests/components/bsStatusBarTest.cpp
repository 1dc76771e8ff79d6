/*
 * Tests the status bar in two layers: first the plain layout functions for panel widths, part
 * edges, part rectangles and the places of image and text, then a TbsStatusBar at the bottom of a
 * 400-pixel window. The widget tests cover texts and colours, fitted and shared widths, the cap on
 * parts, skipped repaints, where clicks go, and controls held by panels. The layout tables give
 * the numbers the widget tests then expect on screen.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <stdexcept>

#include "bsStatusBar.h"

TEST(bsStatusBarLayout, PanelWidths) {
    // fixed(w) has both flags off and width w; shared sets only the first flag, which the cases
    // show takes a share of the room left over.
    const auto fixed = [](int width) { return TPanelWidth{false, false, width}; };
    const TPanelWidth shared{true};
    TPanelWidth fitted{false, true};
    fitted.TextWidth = 40;
    fitted.Indent = 3;
    // with(change) copies fitted and applies one change, so every fitted case starts from the same
    // 40-pixel text and indent 3.
    const auto with = [&](auto change) {
        TPanelWidth p = fitted;
        change(p);
        return p;
    };
    const struct {
        const char* name;
        QList<TPanelWidth> panels;
        int clientWidth;
        bool sizeGrip;
        QList<int> widths;
    } cases[] = {
        {"room shared", {fixed(100), shared, fixed(50), shared}, 400, true, {100, 117, 50, 117}},
        {"no grip", {fixed(100), shared, fixed(50), shared}, 400, false, {100, 125, 50, 125}},
        {"no room left", {fixed(300), fixed(200), shared}, 400, true, {300, 200, 0}},
        {"fitted to the text", {fitted}, 400, true, {48}},
        {"at least MinWidth", {with([](TPanelWidth& p) { p.MinWidth = 50; })}, 400, true, {50}},
        {"at most MaxWidth", {with([](TPanelWidth& p) { p.MaxWidth = 30; })}, 400, true, {30}},
        {"with an image", {with([](TPanelWidth& p) { p.ImageWidth = 16; })}, 400, true, {66}},
        {"fixed ones keep theirs", {fixed(220), fixed(150), fixed(50)}, 200, true, {220, 150, 50}},
    };
    // Traced: 400 wide less fixed 100 and 50 leaves 250, less 16 for the grip 234, split over two
    // shared panels = 117 each, or 125 each without the grip. A fitted panel is 40 + 8 = 48, 66
    // with a 16-pixel image and 2 more, clamped by MinWidth 50 or MaxWidth 30. Fixed panels keep
    // their widths even past the bar, and shared ones get 0 when no room is left.
    for (const auto& c : cases) EXPECT_EQ(ComputePanelWidths(c.panels, c.clientWidth, c.sizeGrip), c.widths) << c.name;
    // 130 panels give back only kMaxParts widths; the widget test below shows this cap at 128.
    EXPECT_EQ(ComputePanelWidths(QList<TPanelWidth>(130, fixed(3)), 1000, true).size(), kMaxParts);
}

TEST(bsStatusBarLayout, PartsRunToTheEnd) {
    // PartEdges turns widths into running right edges, and the last edge is -1, meaning to the end
    // of the bar; with no widths that -1 is the only edge.
    EXPECT_EQ(PartEdges({}), QList<int>{-1});
    EXPECT_EQ(PartEdges({100, 50, 117, 117}), QList<int>({100, 150, 267, -1}));
    const QSize bar(400, 19);
    EXPECT_EQ(PartRects(PartEdges({}), bar), QList<QRect>{QRect(0, 0, 400, 19)});  // one part, all of it
    // Each part stops 2 pixels before its edge: edge 100 gives width 98 and the next part starts
    // at 100, while the -1 part fills to 400 whatever width was asked.
    EXPECT_EQ(PartRects(PartEdges({100, 50, 500}), bar),
              QList<QRect>({QRect(0, 0, 98, 19), QRect(100, 0, 48, 19), QRect(150, 0, 250, 19)}));
    // Edges past the bar are clipped: the part up to 600 is cut at 400 less the 2-pixel gap, so 98
    // wide, and the last part starts at 400 with width 0.
    EXPECT_EQ(PartRects({300, 600, -1}, bar),
              QList<QRect>({QRect(0, 0, 298, 19), QRect(300, 0, 98, 19), QRect(400, 0, 0, 19)}));  // parts past the end
}

TEST(bsStatusBarLayout, ImageAndTextPlaces) {
    const QRect item(10, 2, 100, 15);
    const struct {
        TAlignment alignment;
        int imageWidth;
        TPanelContent expected;
    } cases[] = {
        {taLeftJustify, 0, {14, 14}},    // indent 3 + 1
        {taLeftJustify, 16, {14, 32}},   // the text 2 pixels after the image
        {taRightJustify, 0, {106, 66}},  // 110 - 3 - 1, less the text's 40
        {taRightJustify, 16, {90, 48}},  // the image at the right, the text 2 pixels before it
        {taCenter, 0, {40, 40}},         // 10 + (100 - 40) / 2
        {taCenter, 16, {32, 50}},
    };
    for (const auto& c : cases) {
        // Item at x 10, 100 wide, indent 3, text 40: with a 16-pixel image the text follows it at
        // 14 + 16 + 2 = 32 on the left, or on the right the image sits at 106 - 16 = 90 and the
        // text ends 2 before it at 48.
        const TPanelContent at = PanelContentLayout(c.alignment, item, 3, c.imageWidth, 40);
        EXPECT_EQ(at.ImageX, c.expected.ImageX) << c.alignment << " " << c.imageWidth;
        EXPECT_EQ(at.TextX, c.expected.TextX) << c.alignment << " " << c.imageWidth;
    }
}

class StatusBar : public ::testing::Test {
protected:
    void SetUp() override {
        // Zero margins and the stretch put the bar across the full 400 pixels at the window's
        // bottom, which the width expectations rely on.
        auto* layout = new QVBoxLayout(&FWindow);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch();
        layout->addWidget(FBar);
        FWindow.resize(400, 100);
        FWindow.show();
        // Processing events lays the window out, so the bar has its final size before any geometry
        // is read.
        QApplication::processEvents();
    }
    // How often the bar paints.
    class PaintCounter : public QObject {
    public:
        int paints = 0;
        // Counts paint events and lets every event through by returning false.
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    };
    QColor PixelAt(int x) { return FBar->grab().toImage().pixelColor(x, 2); }  // above any text

    QWidget FWindow;
    // The bar has FWindow as parent, which deletes it.
    TbsStatusBar* FBar = new TbsStatusBar(&FWindow);
};

// What the editors do: three panels whose texts they write.
TEST_F(StatusBar, PanelsOfTheEditors) {
    // Widths 220, 150 and 50 add to 420, more than the 400-pixel bar, so the last part is cut at
    // the bar's end.
    for (int width : {220, 150, 50}) FBar->Panels().Add()->SetWidth(width);
    FBar->Panels()[2].SetColor(clInfoBk);
    FBar->Panels()[0].SetText(QString::fromUtf8(" Banco Corrente: /dados/base.fdb"));
    FBar->Panels()[2].SetText(QString::fromUtf8(" Instrução executada!"));
    EXPECT_EQ(FBar->height(), 19);
    // Panel 1 starts at 220 and is 150 less the 2-pixel gap, so 148 wide.
    EXPECT_EQ(FBar->PanelRect(1), QRect(220, 0, 148, 19));
    EXPECT_EQ(FBar->PanelRect(2).right(), 399);  // the last part runs to the end
    // 16 pixels left of x 395 lies inside panel 2 and shows its colour.
    EXPECT_EQ(PixelAt(395 - 16), ColorToQColor(clInfoBk));
    EXPECT_EQ(PixelAt(395), ColorToQColor(clBtnFace));  // the size grip's room, also without a grip
    FBar->SetSizeGrip(false);
    // With the grip off, the last panel's colour reaches the room at the right end.
    EXPECT_EQ(PixelAt(395), ColorToQColor(clInfoBk));
    // Items checks its index: 3 is past the three panels and -1 is below them, and both throw
    // out_of_range.
    EXPECT_THROW(FBar->Panels().Items(3), std::out_of_range);
    EXPECT_THROW(FBar->Panels().Items(-1), std::out_of_range);
}

TEST_F(StatusBar, AutomaticWidths) {
    TStatusPanelPro* fitted = FBar->Panels().Add();
    fitted->SetIndent(3);
    fitted->SetText("Registros: 40");
    fitted->SetAutoWidth(true);
    const int text = QFontMetrics(FBar->font()).horizontalAdvance("Registros: 40");
    // With indent 3 a fitted panel is its text's width plus 8, and it is measured again on each
    // change of text.
    EXPECT_EQ(fitted->Width(), text + 8);
    fitted->SetWidth(5);  // nothing while fitted
    EXPECT_EQ(fitted->Width(), text + 8);
    fitted->SetText("Registros: 40000");
    EXPECT_EQ(fitted->Width(), QFontMetrics(FBar->font()).horizontalAdvance("Registros: 40000") + 8);
    QPixmap image(16, 16);
    image.fill(Qt::red);
    FBar->SetImages({image});
    fitted->SetImageIndex(0);
    // A valid image index adds 18 (16 for the image, 2 for the gap); an index past the image list
    // adds nothing.
    EXPECT_EQ(fitted->Width(), QFontMetrics(FBar->font()).horizontalAdvance("Registros: 40000") + 8 + 18);
    fitted->SetImageIndex(1);  // no such image
    EXPECT_EQ(fitted->Width(), QFontMetrics(FBar->font()).horizontalAdvance("Registros: 40000") + 8);

    fitted->SetAutoWidth(false);
    // Fitting off makes the panel fixed at 100; beside a fixed 50 and two shared panels the 400
    // bar leaves 400 - 150 - 16 = 234, 117 each, and at 600 wide 434 / 2 = 217 each.
    fitted->SetWidth(100);
    FBar->Panels().Add()->SetWidth(50);
    TStatusPanelPro* shared = FBar->Panels().Add();
    shared->SetAutoSize(true);
    FBar->Panels().Add()->SetAutoSize(true);
    EXPECT_EQ(shared->Width(), 117);
    FWindow.resize(600, 100);
    QApplication::processEvents();
    EXPECT_EQ(shared->Width(), 217);
    shared->SetMaxWidth(90);  // limits apply once it stops sharing
    shared->SetAutoSize(false);
    // Once it stops sharing, its width is held to MaxWidth 90.
    EXPECT_EQ(shared->Width(), 90);
}

TEST_F(StatusBar, OnlyTheFirst128PanelsHaveParts) {
    for (int i = 0; i < 130; ++i) FBar->Panels().Add()->SetWidth(2);
    EXPECT_EQ(FBar->Panels().Count(), 130);
    // Only the first 128 panels get parts, so panel 127 runs to the bar's right end and panels 128
    // and 129 have empty rectangles.
    EXPECT_EQ(FBar->PanelRect(127).right(), FBar->width() - 1);
    EXPECT_TRUE(FBar->PanelRect(128).isEmpty());
    FBar->Panels()[129].SetText("fora");  // no part, nothing drawn, nothing raised
}

TEST_F(StatusBar, TheSameTextPaintsNothing) {
    TStatusPanelPro* panel = FBar->Panels().Add();
    panel->SetText(QString::fromUtf8(" Instrução executada!"));
    // The first paint is handled before the counter is installed, so only later paints are
    // counted.
    QApplication::processEvents();
    PaintCounter counter;
    FBar->installEventFilter(&counter);
    panel->SetText(QString::fromUtf8(" Instrução executada!"));
    QApplication::processEvents();
    // Setting the text the panel already shows causes no paint; a changed text causes exactly one.
    EXPECT_EQ(counter.paints, 0);
    panel->SetText(QString::fromUtf8(" Instrução rejeitada!"));
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    FBar->removeEventFilter(&counter);
}

TEST_F(StatusBar, ClicksGoToThePanelOrTheBar) {
    TStatusPanelPro* first = FBar->Panels().Add();
    first->SetWidth(100);
    FBar->Panels().Add()->SetWidth(100);
    QList<TStatusPanelPro*> panelClicks;
    first->OnClick = [&](TStatusPanelPro* sender) { panelClicks << sender; };
    QSignalSpy barClicks(FBar, &TbsStatusBar::clicked);
    // x 50 and x 150 fall inside the two 100-wide panels, and x 300 falls in the bar's part past
    // them.
    QTest::mouseClick(FBar, Qt::LeftButton, {}, QPoint(50, 9));
    QTest::mouseClick(FBar, Qt::LeftButton, {}, QPoint(150, 9));
    QTest::mouseClick(FBar, Qt::LeftButton, {}, QPoint(300, 9));  // past the panels: the bar's part
    EXPECT_EQ(panelClicks, QList<TStatusPanelPro*>{first});
    // Only the first panel has OnClick, so only its click goes there; the click on the second
    // panel, which has no handler, and the one past the panels both raise clicked.
    EXPECT_EQ(barClicks.count(), 2);
}

TEST_F(StatusBar, AControlBelongsToOnePanel) {
    for (int width : {120, 120}) FBar->Panels().Add()->SetWidth(width);
    auto* label = new QLabel("ok");
    // SetControl makes the bar the label's parent and sets it to the panel's rectangle less 1 on
    // each side.
    FBar->Panels()[0].SetControl(label);
    EXPECT_EQ(label->parentWidget(), FBar);
    EXPECT_EQ(label->geometry(), FBar->PanelRect(0).adjusted(1, 1, -1, -1));
    // Handing the label to another panel takes it from the first, so a control belongs to one
    // panel at a time.
    FBar->Panels()[1].SetControl(label);
    EXPECT_EQ(FBar->Panels()[0].Control(), nullptr);
    EXPECT_EQ(label->geometry(), FBar->PanelRect(1).adjusted(1, 1, -1, -1));
    FBar->SetSimplePanel(true);
    // In simple-panel mode the panel's control gets an empty geometry.
    EXPECT_TRUE(label->geometry().isEmpty());
    delete label;  // a control freed elsewhere leaves the panel
    EXPECT_EQ(FBar->Panels()[1].Control(), nullptr);
}
