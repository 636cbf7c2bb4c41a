// SPDX-License-Identifier: GPL-3.0-or-later
// The frame check's window: a frame drawn from the checks' own projection, four corners clicked
// on it as a user would, and the table read back; corners undone, cleared, dragged, and the
// bad cases named in the window.
#include "frame_check_window.h"

#include "check_texts.h"
#include "language.h"
#include "text_rules.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>
#include <QPainter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <cmath>
#include <optional>
#include <vector>

namespace kadrion {
namespace {

struct Plan {
    CalcRecord computed;
    CalcRecord typed;
    CheckSettings settings;
};

// 1280 x 720 on a 1/3" sensor, a 16 mm lens 5 m up, the track 2 m off the pole, the optimum 15 m away.
Plan plan()
{
    Plan p;
    p.computed = defaultRecord();
    p.computed.HStand = 5;
    p.computed.L = 15;
    p.computed.h = 2;
    p.computed.V = 60;
    p.computed.exposure = 0.001;
    p.computed.F = 0.016;
    p.computed.cameraW = 1280;
    p.computed.cameraH = 720;
    p.typed = defaultRecord();
    p.typed.cameraW = 1280;
    p.typed.cameraH = 720;
    p.typed.matrixType = 2;
    p.settings.plate = PlateStandard{"ru", "Российский", 0.520, 0.112, 0.058, 0.009, 30.0};
    p.settings.profile.setRule(RuleId::minCharPx, RuleLimit{15, std::nullopt});
    p.settings.profile.setRule(RuleId::maxVerticalDeg, RuleLimit{30, std::nullopt});
    return p;
}

// The plate's corners at the optimum point as the plan's camera sees them.
std::vector<FramePixel> plateCorners(const Plan& p)
{
    const std::optional<InstalledCamera> cam = installedCamera(p.computed, p.typed, p.settings);
    EXPECT_TRUE(cam);
    const double a = std::sqrt(15.0 * 15.0 - 4.0);
    const double w = 0.26, ht = 0.056, h = 2;
    std::vector<FramePixel> out;
    for (const auto& [y, z] : {std::pair{h + w, ht}, std::pair{h - w, ht}, std::pair{h - w, -ht}, std::pair{h + w, -ht}})
        out.push_back(*planFramePixel(p.computed, *cam, a, y, z));
    return out;
}

// A grey frame with the white plate where the camera would see it.
QImage renderFrame(const std::vector<FramePixel>& corners, int width = 1280, int rows = 720)
{
    QImage frame(width, rows, QImage::Format_RGB32);
    frame.fill(QColor(90, 90, 90));
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF plate;
    for (const FramePixel& c : corners)
        plate << QPointF(c.x * width / 1280.0, c.y * rows / 720.0);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(plate);
    return frame;
}

QString cell(const QTableWidget* t, const QString& label, int column)
{
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, 0) && t->item(r, 0)->text().startsWith(label))
            return t->item(r, column)->text();
    return QStringLiteral("(no row «%1»)").arg(label);
}

class FrameCheck : public testing::Test {
protected:
    void SetUp() override
    {
        window.resize(2000, 900);
        window.show();
        window.setFrame(renderFrame(corners));
        window.view()->fit();
    }
    void click(const FramePixel& p)
    {
        QTest::mouseClick(window.view(), Qt::LeftButton, {}, window.view()->toWidget(p).toPoint());
    }
    void clickAll(const std::vector<FramePixel>& order)
    {
        for (const FramePixel& p : order)
            click(p);
    }

    Plan p = plan();
    std::vector<FramePixel> corners = plateCorners(p);
    FrameCheckWindow window{p.computed, p.typed, p.settings};
};

TEST_F(FrameCheck, FourClickedCornersFillTheTable)
{
    // Two wheel steps in over the plate: the frame pixel under the cursor stays there, and a
    // click then lands within half a frame pixel.
    const FramePixel centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    const QPointF at = window.view()->toWidget(centre);
    for (int i = 0; i < 2; ++i) {
        QWheelEvent wheel(at, window.view()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(window.view(), &wheel);
    }
    ASSERT_GE(window.view()->zoom(), 1.0);
    EXPECT_NEAR(window.view()->toFrame(at).x, centre.x, 1e-9);
    EXPECT_NEAR(window.view()->toFrame(at).y, centre.y, 1e-9);
    clickAll(corners);
    ASSERT_EQ(window.corners().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(window.corners()[i].x, corners[i].x, 0.5);
        EXPECT_NEAR(window.corners()[i].y, corners[i].y, 0.5);
    }
    const FrameVerification& v = window.verification();
    ASSERT_TRUE(v.ok()) << v.pose.error;
    const QTableWidget* t = window.table();
    // Slant distance sqrt(15^2 + 5^2) = 15.81 m, measured within the clicks' half pixel.
    EXPECT_NEAR(cell(t, "Расстояние до номера", 1).section(' ', 0, 0).toDouble(), 15.81, 0.3);
    // The plan is taken at the ground distance the clicks give, near the optimum's 15 m.
    EXPECT_NEAR(cell(t, "Расстояние до номера", 2).toDouble(), 15.81, 0.5);
    EXPECT_EQ(cell(t, "Высота камеры над номером", 2), "5.00");
    EXPECT_NEAR(cell(t, "Угол по вертикали", 2).toDouble(), 18.4, 0.6);    // atan(5 / 15)
    EXPECT_EQ(cell(t, "Наклон камеры", 2), "18.4");     // the plan aims at the optimum point
    // The rules come last, their status in words and in colour.
    const int last = t->rowCount() - 1;
    EXPECT_TRUE(t->item(last, 0)->text().startsWith("Правило «Угол по вертикали» ≤ 30"));
    EXPECT_FALSE(t->item(last, 4)->text().isEmpty());
    EXPECT_EQ(t->item(last, 4)->background().color(), statusColours(v.rules.back().status).tint);
    EXPECT_TRUE(window.message()->text().contains("Итог по кадру"));
    // A picture to look at by eye: KADRION_FRAME_CHECK_PNG=<file>.
    if (const QString out = qEnvironmentVariable("KADRION_FRAME_CHECK_PNG"); !out.isEmpty())
        window.grab().save(out);
}

// Every text of the table, row by row, and the message: what a language change must make again.
QStringList shownTexts(const FrameCheckWindow& w)
{
    QStringList texts{w.windowTitle(), w.message()->text()};
    const QTableWidget* t = w.table();
    for (int c = 0; c < t->columnCount(); ++c)
        texts << t->horizontalHeaderItem(c)->text();
    for (int r = 0; r < t->rowCount(); ++r)
        for (int c = 0; c < t->columnCount(); ++c)
            texts << (t->item(r, c) ? t->item(r, c)->text() : QString());
    return texts;
}

class FrameCheckEnglish : public FrameCheck {
protected:
    void TearDown() override
    {
        i18n::setLanguage(i18n::Language::russian);
        QApplication::processEvents();
    }
    static void speak(i18n::Language language)
    {
        ASSERT_EQ(i18n::setLanguage(language), QString());
        QApplication::processEvents();  // the windows hear of it through a posted event
    }
};

// The window made in English, then its words: the title, the columns, the buttons, the prompt.
TEST_F(FrameCheckEnglish, MadeInEnglish)
{
    speak(i18n::Language::english);
    FrameCheckWindow w{p.computed, p.typed, p.settings};
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Frame check"));
    const QTableWidget* t = w.table();
    EXPECT_EQ(t->horizontalHeaderItem(0)->text(), QStringLiteral("Value"));
    EXPECT_EQ(t->horizontalHeaderItem(1)->text(), QStringLiteral("Frame"));
    EXPECT_EQ(t->horizontalHeaderItem(2)->text(), QStringLiteral("Plan"));
    EXPECT_EQ(t->horizontalHeaderItem(4)->text(), QStringLiteral("Rating"));
    EXPECT_EQ(w.saveButton()->text(), QStringLiteral("Save to site"));
    EXPECT_EQ(w.message()->text(), QStringLiteral("Open a frame from the installed camera and click the four corners "
                                                  "of one plate: top left, top right, bottom right, bottom left."));
    EXPECT_EQ(w.view()->accessibleName(), QStringLiteral("Frame"));
    w.setFrame(renderFrame(corners));
    w.setCorners({corners[0], corners[1]});
    EXPECT_TRUE(w.message()->text().startsWith(QStringLiteral("Corners set: 2 of 4. Next: ")))
        << w.message()->text().toStdString();
}

// A window with a result changes language while open: every fixed text and the result follow,
// the corners stay, and back in Russian every text is as it was.
TEST_F(FrameCheckEnglish, FollowsALanguageChangeAndComesBackTheSame)
{
    clickAll(corners);
    ASSERT_TRUE(window.verification().ok());
    const QStringList russian = shownTexts(window);
    const std::vector<FramePixel> clicked = window.corners();

    speak(i18n::Language::english);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Frame check"));
    EXPECT_EQ(window.table()->horizontalHeaderItem(3)->text(), QStringLiteral("Difference"));
    EXPECT_TRUE(window.message()->text().contains(QStringLiteral("Frame result: ")))
        << window.message()->text().toStdString();
    EXPECT_FALSE(window.message()->text().contains(QStringLiteral("Итог по кадру")));
    EXPECT_EQ(window.table()->rowCount(), int(russian.size() - 2 - 5) / 5);
    ASSERT_EQ(window.corners().size(), clicked.size());
    for (std::size_t i = 0; i < clicked.size(); ++i)
        EXPECT_EQ(window.corners()[i].x, clicked[i].x);

    speak(i18n::Language::russian);
    EXPECT_EQ(shownTexts(window), russian);
}

// At its first size (1100 x 600) every column of the result shows within the table, the
// names wrapping, the difference and the rating included.
TEST_F(FrameCheck, EveryColumnFitsAtTheFirstSize)
{
    window.resize(1100, 600);
    window.setCorners(corners);
    QApplication::processEvents();
    const QTableWidget* t = window.table();
    ASSERT_GT(t->rowCount(), 0);
    const int width = t->viewport()->width();
    for (int c = 0; c < t->columnCount(); ++c) {
        const int right = t->horizontalHeader()->sectionViewportPosition(c) + t->horizontalHeader()->sectionSize(c);
        EXPECT_LE(right, width) << "column " << c;
        EXPECT_GT(t->horizontalHeader()->sectionSize(c), 20) << "column " << c;
    }
}

// A frame set before the window is shown (a site's, reopened) is fitted to the view's real size,
// not drawn small in a corner at the size the view had before it was shown.
TEST(FrameCheckWindow, AFrameSetBeforeShowingIsFittedToTheView)
{
    const Plan p = plan();
    FrameCheckWindow window{p.computed, p.typed, p.settings};
    const QImage frame = renderFrame(plateCorners(p));
    window.setFrame(frame);
    window.resize(1100, 600);
    window.show();
    QApplication::processEvents();
    const FrameView* view = window.view();
    const QPointF topLeft = view->toWidget({0, 0});
    const QPointF bottomRight = view->toWidget({double(frame.width()), double(frame.height())});
    const double w = bottomRight.x() - topLeft.x();
    const double h = bottomRight.y() - topLeft.y();
    EXPECT_LE(w, view->width() + 0.5);
    EXPECT_LE(h, view->height() + 0.5);
    EXPECT_TRUE(std::abs(w - view->width()) < 1 || std::abs(h - view->height()) < 1) << w << " x " << h;
    EXPECT_NEAR(topLeft.x() + w / 2, view->width() / 2.0, 1);
    EXPECT_NEAR(topLeft.y() + h / 2, view->height() / 2.0, 1);
}

TEST_F(FrameCheck, BackspaceUndoesEscapeClearsDragMoves)
{
    clickAll(corners);
    QTest::keyClick(window.view(), Qt::Key_Backspace);
    EXPECT_EQ(window.corners().size(), 3u);
    EXPECT_FALSE(window.verification().ok());
    EXPECT_EQ(window.message()->text(), "Отмечено углов: 3 из 4. Следующий: левый нижний.");
    EXPECT_EQ(window.table()->rowCount(), 0);
    click(corners[3]);
    ASSERT_TRUE(window.verification().ok());

    // Dragging the top-right corner ten screen pixels to the right moves it there.
    QWidget* view = window.view();
    const QPoint from = window.view()->toWidget(corners[1]).toPoint();
    const QPoint to = from + QPoint(10, 0);
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), view->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    ASSERT_EQ(window.corners().size(), 4u);
    EXPECT_NEAR(window.corners()[1].x, corners[1].x + 10 / window.view()->zoom(), 0.6);

    QTest::keyClick(window.view(), Qt::Key_Escape);
    EXPECT_TRUE(window.corners().empty());
    EXPECT_EQ(window.message()->text(), "Отмечено углов: 0 из 4. Следующий: левый верхний.");
}

TEST_F(FrameCheck, BadCornersAreNamedInTheWindow)
{
    // Clicked anticlockwise: the plate's back, only a plate behind the lens shows it that way.
    clickAll({corners[0], corners[3], corners[2], corners[1]});
    EXPECT_FALSE(window.verification().ok());
    EXPECT_TRUE(window.message()->text().startsWith("При таком порядке углов номер оказывается за камерой"));
    EXPECT_EQ(window.table()->rowCount(), 0);
    // Crossed: the bottom corners swapped.
    QTest::keyClick(window.view(), Qt::Key_Escape);
    clickAll({corners[0], corners[1], corners[3], corners[2]});
    EXPECT_TRUE(window.message()->text().startsWith("Стороны номера пересекаются"));
    // Dragged past the frame's right edge (1280 px and one of margin): not rated.
    QTest::keyClick(window.view(), Qt::Key_Escape);
    window.setCorners({corners[0], {1281.5, corners[1].y}, corners[2], corners[3]});
    EXPECT_FALSE(window.verification().ok());
    EXPECT_EQ(window.message()->text().toStdString(),
              "Угол «правый верхний» (1281.5, " + formatTrimmed(corners[1].y, 2)
                  + ") лежит вне кадра 1280×720: углы отмечаются на самом кадре");
    EXPECT_EQ(window.table()->rowCount(), 0);
    EXPECT_FALSE(window.saveButton()->isEnabled());
}

// A JPEG cut short still decodes, its lower part grey, with only the decoder's warning: the window
// opens it and says so above whatever the corners give; a whole one, or a frame given as an
// image, says nothing of the kind.
TEST(FrameCheckWindow, AFrameReadWithErrorsIsSaidSoAboveTheResult)
{
    const Plan p = plan();
    const std::vector<FramePixel> corners = plateCorners(p);
    FrameCheckWindow window(p.computed, p.typed, p.settings);
    QTemporaryDir dir;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(renderFrame(corners).save(&buffer, "JPG", 90));
    const QString whole = dir.filePath("whole.jpg");
    const QString cut = dir.filePath("cut.jpg");
    for (const auto& [path, bytes] : {std::pair{whole, jpeg}, std::pair{cut, jpeg.left(jpeg.size() / 2)}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    const QString damaged = QStringLiteral("прочитан с ошибками");

    ASSERT_TRUE(window.openFrame(whole));
    window.setCorners(corners);
    ASSERT_TRUE(window.verification().ok()) << window.verification().pose.error;
    EXPECT_FALSE(window.message()->text().contains(damaged)) << window.message()->text().toStdString();

    ASSERT_TRUE(window.openFrame(cut));
    EXPECT_EQ(window.view()->frame().size(), QSize(1280, 720));
    const QString said = QStringLiteral("Кадр «%1» прочитан с ошибками (Corrupt JPEG data").arg(cut);
    EXPECT_TRUE(window.message()->text().startsWith(said)) << window.message()->text().toStdString();
    EXPECT_TRUE(window.message()->text().contains("Отмечено углов: 0 из 4"));
    window.setCorners(corners);
    ASSERT_TRUE(window.verification().ok());
    EXPECT_TRUE(window.message()->text().startsWith(said));
    EXPECT_TRUE(window.message()->text().contains("Итог по кадру: "));
    EXPECT_GT(window.table()->rowCount(), 0);

    window.setFrame(renderFrame(corners));
    EXPECT_FALSE(window.message()->text().contains(damaged));
}

TEST(FrameCheckWindow, FrameOfAnotherSizeIsScaledAndAMissingFileNamed)
{
    const Plan p = plan();
    std::vector<FramePixel> corners = plateCorners(p);
    FrameCheckWindow window(p.computed, p.typed, p.settings);
    QTemporaryDir dir;
    const QString path = dir.filePath("frame.png");
    ASSERT_TRUE(renderFrame(corners, 640, 360).save(path));
    ASSERT_TRUE(window.openFrame(path));
    EXPECT_EQ(window.framePath(), path);
    for (FramePixel& c : corners)
        c = {c.x / 2, c.y / 2};
    window.setCorners(corners);
    ASSERT_TRUE(window.verification().ok()) << window.verification().pose.error;
    EXPECT_TRUE(window.message()->text().startsWith("Кадр 640×360 пересчитан к разрешению камеры 1280×720 (×2)"));
    EXPECT_EQ(cell(window.table(), "Расстояние до номера", 1).section(' ', 0, 0), "15.81");

    EXPECT_FALSE(window.openFrame(dir.filePath("none.png")));
    EXPECT_TRUE(window.message()->text().startsWith("Кадр «"));

    // A FIFO with no writer is refused at once and named, rather than waited on for ever.
    const QString fifo = dir.filePath("frame.png");
    QFile::remove(fifo);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(window.openFrame(fifo));
    EXPECT_TRUE(window.message()->text().startsWith(QStringLiteral("Кадр «%1» не открыть: ").arg(fifo)))
        << window.message()->text().toStdString();
}

}  // namespace
}  // namespace kadrion
