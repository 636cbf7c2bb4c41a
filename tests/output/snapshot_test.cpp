// SPDX-License-Identifier: GPL-3.0-or-later
// The capture around saving and printing: what the picture holds, what happens to the six
// controls and the focus, and that the save and print steps get the picture.
#include "snapshot.h"
#include "test_support.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kadrion::test {
namespace {

// Hide and show events of the six controls, as (control's place in the list, event type).
class VisibilityLog : public QObject {
public:
    void watch(QWidget* control, int place)
    {
        ids_.emplace_back(control, place);
        control->installEventFilter(this);
    }
    std::vector<int> idsOf(QEvent::Type type) const
    {
        std::vector<int> ids;
        for (const auto& [id, eventType] : events_)
            if (eventType == type)
                ids.push_back(id);
        return ids;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Show)
            for (const auto& [control, id] : ids_)
                if (control == watched)
                    events_.emplace_back(id, event->type());
        return false;
    }

private:
    std::vector<std::pair<QObject*, int>> ids_;
    std::vector<std::pair<int, QEvent::Type>> events_;
};

const std::vector<int> kListOrder{0, 1, 2, 3, 4, 5};

class SnapshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        for (std::size_t i = 0; i < controls().size(); ++i)
            log.watch(controls()[i], int(i));
    }
    std::array<QWidget*, 6> controls() const { return dialog.hiddenControls(); }
    QImage capture()
    {
        QImage picture;
        withSnapshot(dialog, controls(), [&](const QImage& image) { picture = image; });
        return picture;
    }
    void expectAllControlsVisible()
    {
        for (QWidget* control : controls())
            EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
    }

    TestDialog dialog;
    VisibilityLog log;
};

TEST_F(SnapshotTest, PictureIsTheClientAreaWithoutTheSixControls)
{
    for (const QSize size : {QSize(480, 320), QSize(560, 410)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        dialog.resize(size);
        QCoreApplication::processEvents();

        // The premise: with the controls shown, each of them is plainly in the picture.
        const QImage shown = renderClientArea(dialog);
        for (QWidget* control : controls())
            EXPECT_FALSE(areaIs(shown, control->geometry(), kDialogBackground, 30, 2));

        const QImage picture = capture();
        ASSERT_EQ(picture.size(), size);
        EXPECT_TRUE(areaIs(picture, kLogoRect, kLogoColour, 0, 0));
        const QRect left(kDiagramRect.topLeft(), QSize(kDiagramRect.width() / 2, kDiagramRect.height()));
        EXPECT_TRUE(areaIs(picture, left, kDiagramLeft, 0, 0));
        EXPECT_TRUE(areaIs(picture, left.translated(kDiagramRect.width() / 2, 0), kDiagramRight, 0, 0));
        EXPECT_TRUE(near(picture.pixelColor(size.width() - 1, size.height() - 1), kDialogBackground, 0));
        for (QWidget* control : controls()) {
            QString where;
            EXPECT_TRUE(areaIs(picture, control->geometry(), kDialogBackground, 0, 0, &where))
                << where.toStdString();
        }
        expectAllControlsVisible();
    }
}

TEST_F(SnapshotTest, ControlsAreHiddenInOrderDuringTheStepAndShownAgainInTheSameOrder)
{
    bool hiddenDuringStep = false;
    withSnapshot(dialog, controls(), [&](const QImage&) {
        hiddenDuringStep = true;
        for (QWidget* control : controls())
            hiddenDuringStep = hiddenDuringStep && control->isHidden();
    });
    EXPECT_TRUE(hiddenDuringStep);
    EXPECT_EQ(log.idsOf(QEvent::Hide), kListOrder);
    EXPECT_EQ(log.idsOf(QEvent::Show), kListOrder);
    expectAllControlsVisible();
}

TEST_F(SnapshotTest, AControlHiddenBeforeStaysHidden)
{
    controls()[3]->hide();
    capture();
    EXPECT_TRUE(controls()[3]->isHidden());
    for (int i : {0, 1, 2, 4, 5})
        EXPECT_TRUE(controls()[i]->isVisible()) << i;
}

// No control may hold the focus (no caret, no focus frame); the dialog itself may.
bool noControlFocused(const QDialog& dialog)
{
    const QWidget* focused = QApplication::focusWidget();
    const QWidget* windowFocus = dialog.focusWidget();
    return (focused == nullptr || focused == &dialog)
           && (windowFocus == nullptr || windowFocus == &dialog);
}

// A modal dialog that opens over the main dialog and closes, as the save dialog does.
void runModalDialogOver(QWidget& owner)
{
    QDialog modal(&owner);
    QTimer::singleShot(50, &modal, &QDialog::reject);
    modal.exec();
}

TEST_F(SnapshotTest, NoControlIsFocusedDuringTheStepOrAfterwards)
{
    const struct {
        const char* name;
        QWidget* focused;
    } cases[] = {
        {"no focus", nullptr},
        {"an input field", dialog.inputEdit()},
        {"the comment field, which gets hidden", dialog.commentEdit()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.focused) {
            c.focused->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), c.focused);
        }
        bool noneDuringStep = false;
        withSnapshot(dialog, controls(), [&](const QImage&) {
            noneDuringStep = noControlFocused(dialog);
            runModalDialogOver(dialog);
        });
        EXPECT_TRUE(noneDuringStep);
        EXPECT_TRUE(noControlFocused(dialog));
        expectAllControlsVisible();

        // Activated again later (the window system may do it after the step has returned), the
        // dialog must not hand the focus to its first control.
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_TRUE(noControlFocused(dialog)) << QApplication::focusWidget()->metaObject()->className();
    }
}

TEST_F(SnapshotTest, SaveWritesTheWindowPictureAsJpegAndReportsIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("plan.jpg"));
    FakeFileChooser chooser(path);
    FakePrinterChooser printer(dir.filePath(QStringLiteral("unused.pdf")), true);
    NoticeLog notices;
    dialog.commentEdit()->setText(QStringLiteral("Перекресток 1"));
    const QDateTime time(QDate(2021, 7, 9), QTime(14, 5, 9));

    takeSnapshot(dialog, controls(), SnapshotMode::Save, dialog.commentEdit()->text(),
                 {chooser, printer, [&] { return time; }, notices.sink()});

    EXPECT_EQ(printer.calls, 0);
    ASSERT_EQ(chooser.proposedNames, QStringList{QStringLiteral("Lumvero-Кадрион[Перекресток 1].jpg")});
    EXPECT_EQ(chooser.owners.front(), &dialog);
    EXPECT_EQ(notices.texts, QStringList{QStringLiteral("Снимок сохранен: ") + path});
    ASSERT_TRUE(fileBytes(path).startsWith(QByteArray("\xFF\xD8\xFF", 3)));

    const QImage saved(path);
    ASSERT_EQ(saved.size(), dialog.size());
    constexpr int jpegTolerance = 24;
    const QRect left(kDiagramRect.topLeft(), QSize(kDiagramRect.width() / 2, kDiagramRect.height()));
    EXPECT_TRUE(areaIs(saved, left, kDiagramLeft, jpegTolerance, 6));
    EXPECT_TRUE(areaIs(saved, left.translated(kDiagramRect.width() / 2, 0), kDiagramRight, jpegTolerance, 6));
    EXPECT_TRUE(areaIs(saved, kLogoRect, kLogoColour, jpegTolerance, 6));
    for (QWidget* control : controls()) {
        QString where;
        EXPECT_TRUE(areaIs(saved, control->geometry(), kDialogBackground, jpegTolerance, 2, &where))
            << where.toStdString();
    }
    expectAllControlsVisible();
    EXPECT_TRUE(noControlFocused(dialog));
}

TEST_F(SnapshotTest, PrintSendsTheWindowPictureToThePrinterOwnedByTheDialog)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FakeFileChooser chooser(dir.filePath(QStringLiteral("unused.jpg")));
    FakePrinterChooser printer(dir.filePath(QStringLiteral("plan.pdf")), true);
    NoticeLog notices;

    takeSnapshot(dialog, controls(), SnapshotMode::Print, QString(), {chooser, printer, {}, notices.sink()});

    EXPECT_TRUE(chooser.proposedNames.isEmpty());
    EXPECT_EQ(printer.calls, 1);
    EXPECT_EQ(printer.owner, &dialog);
    EXPECT_TRUE(fileBytes(dir.filePath(QStringLiteral("plan.pdf"))).startsWith("%PDF"));
    EXPECT_TRUE(notices.texts.isEmpty());
    expectAllControlsVisible();
}

TEST(SnapshotOfAnEmptyWindow, OpensNoDialogAndShowsTheControlsAgain)
{
    for (const QSize size : {QSize(0, 300), QSize(400, 0)}) {
        for (const SnapshotMode mode : {SnapshotMode::Save, SnapshotMode::Print}) {
            SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height() << ", mode "
                                            << static_cast<int>(mode));
            QWidget window;
            QWidget* control = new QLineEdit(&window);
            window.resize(size);
            ASSERT_EQ(window.size(), size);
            FakeFileChooser chooser(QStringLiteral("/nonexistent/never.jpg"));
            FakePrinterChooser printer(QStringLiteral("/nonexistent/never.pdf"), true);
            NoticeLog notices;
            QWidget* const hide[] = {control};

            takeSnapshot(window, hide, mode, QString(), {chooser, printer, {}, notices.sink()});

            EXPECT_TRUE(chooser.proposedNames.isEmpty());
            EXPECT_EQ(printer.calls, 0);
            EXPECT_TRUE(notices.texts.isEmpty());
            EXPECT_FALSE(control->isHidden());
        }
    }
}

}  // namespace
}  // namespace kadrion::test
