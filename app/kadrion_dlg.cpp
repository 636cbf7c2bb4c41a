#include "kadrion_dlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>

#include <limits>

#include "about_dialog.h"
#include "dialog_templates.h"
#include "help_window.h"
#include "left_ctrl_tracker.h"
#include "notice_popup.h"
#include "print.h"
#include "settings_store.h"
#include "shell_resources.h"
#include "snapshot.h"
#include "spin_bar.h"
#include "text_rules.h"
#include "view_front.h"
#include "view_stats.h"
#include "view_top.h"

namespace kadrion {

namespace {

constexpr int startupPassDelayMs = 100;
constexpr int layoutMarginPx = 3;

constexpr int cameraTypeIds[] = {ctl::CameraAnalog, ctl::CameraIp};
constexpr int matrixIds[] = {ctl::Matrix14, ctl::Matrix13, ctl::Matrix127,
                             ctl::Matrix125, ctl::Matrix123, ctl::Matrix12};
constexpr int pictureIds[] = {ctl::PictureSketch, ctl::PictureCamera};

// The edits whose every change runs a pass (the hidden 1003 included, as it always was).
constexpr int recalcEditIds[] = {ctl::HStand, ctl::L, ctl::h, ctl::DOpt, ctl::V, ctl::N,
                                 ctl::RoadWidth, ctl::CameraW, ctl::CameraH, ctl::Fo};

struct SpinBinding {
    int bar;
    int edit;
    float step;
};
constexpr SpinBinding spinBindings[] = {
    {ctl::SpinHStand, ctl::HStand, 0.1f}, {ctl::SpinL, ctl::L, 0.1f},
    {ctl::Spinh, ctl::h, 0.1f},           {ctl::SpinRoadWidth, ctl::RoadWidth, 0.1f},
    {ctl::SpinV, ctl::V, 1.0f},           {ctl::SpinN, ctl::N, 1.0f},
};

// An edit's whole text is read the way a 32-character buffer would take it.
constexpr int spinTextMaxChars = 31;

QString toQ(const std::string& s) { return QString::fromStdString(s); }
std::string toStd(const QString& s) { return s.toStdString(); }

}  // namespace

CKadrionDlg::CKadrionDlg(std::unique_ptr<SettingsStore> settings, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      settings_(settings ? std::move(settings) : std::make_unique<SettingsStore>()),
      record_(defaultRecord()),
      fileChooser_(std::make_unique<DialogSaveFileChooser>()),
      printerChooser_(std::make_unique<DialogPrinterChooser>())
{
    // Members start as the empty dialog does; the settings fill them below.
    inputs_.matrixIndex = 0;
    viewFlags_ = ViewFlags{};

    const DialogTemplate& tpl = mainDialogTemplate();
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kDialogBackground);
    setPalette(pal);
    setAutoFillBackground(true);

    filling_ = true;
    controls_ = buildDialog(tpl, this);
    setSizeGripEnabled(false);
    // Dragging never makes the window smaller than its template.
    setMinimumSize(dialogPixelSize(tpl));
    resize(dialogPixelSize(tpl));

    setWindowIcon(programIcon());
    logo_ = logoPixmap();

    createViews();

    leftCtrl_ = new LeftCtrlTracker(this);
    qApp->installEventFilter(leftCtrl_);

    settings_->load(viewFlags_, record_);
    applySettings();

    noticePopup_ = new CDlgPopup(this);
    registerNoticePopup(noticePopup_);
    noticePopup_->placeBeside(this);

    showPicture();
    filling_ = false;

    help_ = new HelpController(this);
    connectHandlers();

    if (auto* first = edit(ctl::HStand))
        first->setFocus();

    // The first pass comes once, shortly after the window is up.
    QTimer::singleShot(startupPassDelayMs, this, [this] { recalculate(); });
}

CKadrionDlg::~CKadrionDlg()
{
    saveOnClose();
    if (registeredNoticePopup() == noticePopup_)
        registerNoticePopup(nullptr);
    if (leftCtrl_)
        qApp->removeEventFilter(leftCtrl_);
}

void CKadrionDlg::createViews()
{
    auto place = [this](CViewBase* view, int placeholderId) {
        QWidget* holder = control(placeholderId);
        view->setParent(holder);
        view->setGeometry(holder ? holder->rect() : QRect());
        view->show();
    };
    statsView_ = new CViewStats(this);
    place(statsView_, ctl::StatsFrame);
    schemeView_ = new CViewTop(this);
    place(schemeView_, ctl::SchemeFrame);
    cameraView_ = new CViewFront(this);
    place(cameraView_, ctl::CameraFrame);
    cameraView_->setInvalidParams(false);
}

QLineEdit* CKadrionDlg::edit(int id) const { return controls_.controlAs<QLineEdit>(id); }
QAbstractButton* CKadrionDlg::button(int id) const { return controls_.controlAs<QAbstractButton>(id); }

void CKadrionDlg::connectHandlers()
{
    for (int id : recalcEditIds) {
        if (QLineEdit* e = edit(id))
            connect(e, &QLineEdit::textChanged, this, [this, e] { onEditChanged(e); });
    }
    // Controls whose click only runs a pass (the pass reads the controls itself).
    for (int id : {ctl::Matrix14, ctl::Matrix13, ctl::Matrix127, ctl::Matrix125, ctl::Matrix123, ctl::Matrix12,
                   ctl::EnlargedZone, ctl::Range12, ctl::Range23, ctl::Range13, ctl::Range123, ctl::Talvira}) {
        if (QAbstractButton* b = button(id))
            connect(b, &QAbstractButton::clicked, this, [this] { recalculate(); });
    }
    if (QAbstractButton* b = button(ctl::Test1))
        connect(b, &QAbstractButton::clicked, this, [this] {
            readControls();
            recalculate();
        });
    if (QAbstractButton* b = button(ctl::OptimiseFo))
        connect(b, &QAbstractButton::clicked, this, [this] { onOptimiseFoClicked(); });
    for (int id : {ctl::ShowCar, ctl::ShowPath, ctl::ShowInfo, ctl::CameraLeft}) {
        if (QAbstractButton* b = button(id))
            connect(b, &QAbstractButton::clicked, this, [this, id] { onDisplayOptionClicked(id); });
    }
    for (int id : pictureIds) {
        if (QAbstractButton* b = button(id))
            connect(b, &QAbstractButton::clicked, this, [this] { onPictureClicked(); });
    }
    for (const SpinBinding& s : spinBindings) {
        auto* bar = controls_.controlAs<SpinBar>(s.bar);
        QLineEdit* e = edit(s.edit);
        if (!bar || !e)
            continue;
        const float step = s.step;
        connect(bar, &SpinBar::lineUp, this, [this, e, step] { stepSpinValue(e, step); });
        connect(bar, &SpinBar::lineDown, this, [this, e, step] { stepSpinValue(e, -step); });
    }
    if (QAbstractButton* b = button(ctl::Help))
        connect(b, &QAbstractButton::clicked, this, [this] { toggleHelp(); });
    if (QAbstractButton* b = button(ctl::Save))
        connect(b, &QAbstractButton::clicked, this, [this] { takeSnapshot(0); });
    if (QAbstractButton* b = button(ctl::Print))
        connect(b, &QAbstractButton::clicked, this, [this] { takeSnapshot(1); });
    if (QAbstractButton* b = button(ctl::Ok))
        connect(b, &QAbstractButton::clicked, this, [this] { accept(); });
}

// ---- exchange between controls and members ----

int CKadrionDlg::readCheck(const QAbstractButton* box)
{
    return box && box->isChecked() ? 1 : 0;
}

void CKadrionDlg::writeCheck(QAbstractButton* box, std::int32_t& member)
{
    if (member < 0 || member > 2)
        member = 0;
    if (box)
        box->setChecked(member != 0);
}

int CKadrionDlg::readRadioIndex(const int* ids, int count) const
{
    for (int i = 0; i < count; ++i) {
        if (QAbstractButton* b = button(ids[i]); b && b->isChecked())
            return i;
    }
    return -1;
}

void CKadrionDlg::writeRadioIndex(const int* ids, int count, int index)
{
    QButtonGroup* group = count > 0 ? controls_.radioGroupOf(ids[0]) : nullptr;
    // An exclusive group refuses to clear its last button; an index outside it selects none.
    const bool exclusive = group && group->exclusive();
    if (group)
        group->setExclusive(false);
    for (int i = 0; i < count; ++i) {
        if (QAbstractButton* b = button(ids[i]))
            b->setChecked(i == index);
    }
    if (group)
        group->setExclusive(exclusive);
}

void CKadrionDlg::readControls()
{
    auto text = [this](int id) { return edit(id) ? toStd(edit(id)->text()) : std::string(); };
    inputs_.showCarCheck = readCheck(button(ctl::ShowCar));
    inputs_.showPathCheck = readCheck(button(ctl::ShowPath));
    inputs_.showInfoCheck = readCheck(button(ctl::ShowInfo));
    inputs_.hStandText = text(ctl::HStand);
    inputs_.lText = text(ctl::L);
    inputs_.hText = text(ctl::h);
    inputs_.roadWidthText = text(ctl::RoadWidth);
    inputs_.vText = text(ctl::V);
    inputs_.nText = text(ctl::N);
    inputs_.cameraWText = text(ctl::CameraW);
    inputs_.cameraHText = text(ctl::CameraH);
    inputs_.cameraTypeIndex = readRadioIndex(cameraTypeIds, 2);
    inputs_.matrixIndex = readRadioIndex(matrixIds, 6);
    inputs_.pictureIndex = readRadioIndex(pictureIds, 2);
    inputs_.cameraLeftCheck = readCheck(button(ctl::CameraLeft));
    inputs_.optimiseFoCheck = readCheck(button(ctl::OptimiseFo));
    inputs_.f0Text = text(ctl::Fo);
    inputs_.enlargedZoneCheck = readCheck(button(ctl::EnlargedZone));
}

void CKadrionDlg::writeControls()
{
    const bool wasFilling = filling_;
    filling_ = true;
    auto setText = [this](int id, const std::string& value) {
        QLineEdit* e = edit(id);
        const QString q = toQ(value);
        if (e && e->text() != q)
            e->setText(q);
    };
    writeCheck(button(ctl::ShowCar), inputs_.showCarCheck);
    writeCheck(button(ctl::ShowPath), inputs_.showPathCheck);
    writeCheck(button(ctl::ShowInfo), inputs_.showInfoCheck);
    setText(ctl::HStand, inputs_.hStandText);
    setText(ctl::L, inputs_.lText);
    setText(ctl::h, inputs_.hText);
    setText(ctl::RoadWidth, inputs_.roadWidthText);
    setText(ctl::V, inputs_.vText);
    setText(ctl::N, inputs_.nText);
    setText(ctl::CameraW, inputs_.cameraWText);
    setText(ctl::CameraH, inputs_.cameraHText);
    writeRadioIndex(cameraTypeIds, 2, inputs_.cameraTypeIndex);
    writeRadioIndex(matrixIds, 6, inputs_.matrixIndex);
    writeRadioIndex(pictureIds, 2, inputs_.pictureIndex);
    writeCheck(button(ctl::CameraLeft), inputs_.cameraLeftCheck);
    writeCheck(button(ctl::OptimiseFo), inputs_.optimiseFoCheck);
    setText(ctl::Fo, inputs_.f0Text);
    writeCheck(button(ctl::EnlargedZone), inputs_.enlargedZoneCheck);
    filling_ = wasFilling;
}

void CKadrionDlg::applySettings()
{
    schemeView_->setShowCar(viewFlags_.showCar != 0);
    schemeView_->setShowPath(viewFlags_.showPath != 0);
    schemeView_->setShowInfo(viewFlags_.showInfo != 0);
    schemeView_->setCameraLeftFromCar(viewFlags_.cameraLeftFromCar != 0 ? 1 : 0);

    inputs_ = inputsFromSettings(viewFlags_, record_);
    writeControls();
}

// ---- the pass ----

bool CKadrionDlg::recalculate()
{
    cameraView_->setInvalidParams(false);
    readControls();

    RecalcInput input;
    input.inputs = inputs_;
    input.scheme.width = schemeView_->width();
    input.scheme.height = schemeView_->height();
    input.scheme.cameraLeftFromCar = schemeView_->cameraLeftFromCar();
    input.showScaleDetails = showScaleDetails_;
    const RecalcResult result = kadrion::recalculate(input);

    if (result.validated) {
        record_ = result.dialogRecord;
        viewFlags_ = result.viewFlags;
    }
    schemeView_->setWarnings(result.warnings);
    if (result.ok) {
        // The scheme first: its paint measures dL from the same layout the pass used.
        schemeView_->setRecord(result.record);
        cameraView_->setRecord(result.record);
        statsView_->setRecord(result.record);
        for (std::size_t i = 0; i < rangeLabelIds.size(); ++i) {
            if (QAbstractButton* b = button(rangeLabelIds[i]))
                b->setText(toQ(result.rangeLabels[i]));
        }
    } else {
        schemeView_->repaint();
        cameraView_->setInvalidParams(true);
        cameraView_->repaint();
    }
    emit recalculated(result.ok);
    return result.ok;
}

// ---- handlers ----

void CKadrionDlg::onEditChanged(QLineEdit* e)
{
    if (filling_)
        return;
    e->repaint();
    recalculate();
}

void CKadrionDlg::onOptimiseFoClicked()
{
    // Ctrl+click latches the scale details on for the rest of the run; only the left Ctrl key.
    if (leftCtrl_ && leftCtrl_->isDown())
        showScaleDetails_ = true;
    readControls();
    recalculate();
}

void CKadrionDlg::onDisplayOptionClicked(int id)
{
    readControls();
    switch (id) {
    case ctl::ShowCar: schemeView_->setShowCar(inputs_.showCarCheck != 0); break;
    case ctl::ShowPath: schemeView_->setShowPath(inputs_.showPathCheck != 0); break;
    case ctl::ShowInfo: schemeView_->setShowInfo(inputs_.showInfoCheck != 0); break;
    case ctl::CameraLeft: schemeView_->setCameraLeftFromCar(inputs_.cameraLeftCheck != 0 ? 1 : 0); break;
    default: return;
    }
    schemeView_->repaint();
}

void CKadrionDlg::onPictureClicked()
{
    readControls();
    const bool camera = inputs_.pictureIndex == 1;
    if (QWidget* sketch = control(ctl::Sketch))
        sketch->setVisible(!camera);
    if (QWidget* holder = control(ctl::CameraFrame))
        holder->setVisible(camera);
}

void CKadrionDlg::showPicture()
{
    const bool camera = viewFlags_.frontView != 0;
    if (QWidget* sketch = control(ctl::Sketch))
        sketch->setVisible(!camera);
    if (QWidget* holder = control(ctl::CameraFrame))
        holder->setVisible(camera);
}

void CKadrionDlg::stepSpinValue(QLineEdit* e, float delta)
{
    e->setFocus(Qt::TabFocusReason);
    e->selectAll();
    const QString text = e->text().left(spinTextMaxChars);
    const std::optional<std::string> stepped = kadrion::stepSpinValue(toStd(text), delta);
    if (!stepped)
        return;
    const QString next = toQ(*stepped);
    if (next == e->text())
        onEditChanged(e);  // an unchanged text is still a change notification
    else
        e->setText(next);
}

// ---- painting, layout, keys ----

void CKadrionDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (!logo_.isNull()) {
        QPainter painter(this);
        painter.drawPixmap(0, 0, logo_);
    }
}

void CKadrionDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The window opens in its template layout; the first real change of size switches the
    // stretching layout on.
    if (!layoutActive_) {
        if (event->oldSize().isValid() && event->size() != dialogPixelSize(mainDialogTemplate())
            && isVisible())
            layoutActive_ = true;
        else
            return;
    }
    layoutWindow();
}

void CKadrionDlg::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Coming back from the taskbar counts as a resize even when the size did not change.
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized)) {
            layoutActive_ = true;
            layoutWindow();
        }
    }
}

void CKadrionDlg::layoutWindow()
{
    if (!schemeView_)
        return;
    QWidget* unit = control(ctl::LayoutUnit);
    QWidget* holder = control(ctl::SchemeFrame);
    if (!unit || !holder)
        return;
    const int W = width();
    const QRect win = frameGeometry();
    const int uW = unit->width();
    const int uH = unit->height();
    const QPoint phTopLeft = holder->mapToGlobal(QPoint(0, 0));

    const int newWidth = win.left() + W - phTopLeft.x() - layoutMarginPx;
    const int newHeight = win.top() + win.height() - phTopLeft.y() - uH - layoutMarginPx;
    holder->resize(std::max(0, newWidth), std::max(0, newHeight));
    schemeView_->setGeometry(holder->rect());
    schemeView_->repaint();

    struct Place {
        int id;
        int column;  // 1: rightmost column, 2: the one left of it
        int row;     // 0, 1, 2 from the top
    };
    for (const Place& p : {Place{ctl::Save, 1, 0}, Place{ctl::Print, 1, 1}, Place{ctl::Ok, 1, 2},
                           Place{ctl::Help, 2, 0}}) {
        QWidget* b = control(p.id);
        if (!b)
            continue;
        const int bw = b->width();
        const int bh = b->height();
        const int x = W - p.column * bw - p.column * uW;
        const int y = (p.row + 1) * uH + p.row * bh;
        b->move(x, y);
        b->repaint();
    }
}

void CKadrionDlg::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    if (noticePopup_)
        noticePopup_->placeBeside(this);
}

void CKadrionDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        toggleHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CKadrionDlg::event(QEvent* event)
{
    // F1 must reach the help wherever the focus is; an edit would swallow it otherwise.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    return QDialog::event(event);
}

void CKadrionDlg::contextMenuEvent(QContextMenuEvent* event)
{
    // There is no system menu to extend on Linux desktops: the About item lives in the
    // context menu of the window's background (the logo included).
    QMenu menu(this);
    QAction* about = menu.addAction(QStringLiteral("О программе Lumvero Кадрион..."));
    if (menu.exec(event->globalPos()) == about)
        showAbout();
}

void CKadrionDlg::showAbout()
{
    CAboutDlg about(this);
    about.exec();
}

void CKadrionDlg::toggleHelp()
{
    if (help_)
        help_->toggleHelp();
}

void CKadrionDlg::setOutputChoosers(std::unique_ptr<SaveFileChooser> files,
                                    std::unique_ptr<PrinterChooser> printers)
{
    if (files)
        fileChooser_ = std::move(files);
    if (printers)
        printerChooser_ = std::move(printers);
}

void CKadrionDlg::takeSnapshot(int mode)
{
    std::array<QWidget*, kSnapshotHiddenControlIds.size()> hidden{};
    for (std::size_t i = 0; i < hidden.size(); ++i)
        hidden[i] = control(kSnapshotHiddenControlIds[i]);
    const QLineEdit* comment = edit(ctl::Comment);
    const SnapshotOutput output{*fileChooser_, *printerChooser_, clock_,
                                [](const QString& text) { showNotice(text); }};
    kadrion::takeSnapshot(*this, hidden, mode == 0 ? SnapshotMode::Save : SnapshotMode::Print,
                          comment ? comment->text() : QString(), output);
}

// ---- closing ----

void CKadrionDlg::done(int result)
{
    // "Выход" takes the controls over first; Esc and the close box keep the members as they are.
    if (result == QDialog::Accepted)
        readControls();
    saveOnClose();
    if (help_ && help_->helpWindow())
        help_->helpWindow()->close();
    QDialog::done(result);
}

void CKadrionDlg::saveOnClose()
{
    if (settingsSaved_)
        return;
    settingsSaved_ = true;
    fillRecord(inputs_, record_, viewFlags_);
    settings_->save(viewFlags_, record_);
}

}  // namespace kadrion
