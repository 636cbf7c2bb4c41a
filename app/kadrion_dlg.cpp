// SPDX-License-Identifier: GPL-3.0-or-later
#include "kadrion_dlg.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>

#include <initializer_list>
#include <limits>

#include "about_dialog.h"
#include "check_data.h"
#include "camera_ranking_panel.h"
#include "site_sun.h"
#include "sun_panel.h"
#include "checks_companion.h"
#include "checks_window.h"
#include "lanes_panel.h"
#include "feasibility_view.h"
#include "dialog_templates.h"
#include "frame_check_opener.h"
#include "check_data.h"
#include "checks.h"
#include "help_window.h"
#include "language.h"
#include "left_ctrl_tracker.h"
#include "notice_popup.h"
#include "pass_hand_over.h"
#include "print.h"
#include "report_action.h"
#include "report_pdf.h"
#include "settings_store.h"
#include "shell_resources.h"
#include "site_document.h"
#include "snapshot.h"
#include "spin_bar.h"
#include "text_rules.h"
#include "undo_keys.h"
#include "view_front.h"
#include "view_stats.h"
#include "view_top.h"

namespace kadrion {

namespace {

constexpr int startupPassDelayMs = 100;
constexpr int layoutMarginPx = 3;
// The key that opens and closes the checks window (F1 is the help's).
constexpr Qt::Key checksKey = Qt::Key_F2;
constexpr int siteButtonGapPx = 6;  // between the site button and the cell on its right

// The controls exchanged with the document, each named once: read and write both walk these.
using Text = SiteDocument::Text;
using Choice = SiteDocument::Choice;
struct TextField {
    QLineEdit* MainDialogControls::*edit;
    std::string DialogInputs::*text;
    Text field;
};
constexpr TextField textFields[] = {
    {&MainDialogControls::hStand, &DialogInputs::hStandText, Text::hStand},
    {&MainDialogControls::l, &DialogInputs::lText, Text::l},
    {&MainDialogControls::h, &DialogInputs::hText, Text::h},
    {&MainDialogControls::roadWidth, &DialogInputs::roadWidthText, Text::roadWidth},
    {&MainDialogControls::v, &DialogInputs::vText, Text::v},
    {&MainDialogControls::n, &DialogInputs::nText, Text::n},
    {&MainDialogControls::cameraW, &DialogInputs::cameraWText, Text::cameraW},
    {&MainDialogControls::cameraH, &DialogInputs::cameraHText, Text::cameraH},
    {&MainDialogControls::fo, &DialogInputs::f0Text, Text::fo},
};

struct ChoiceField {
    QButtonGroup* MainDialogControls::*group;
    std::int32_t DialogInputs::*index;  // the checked button's index, -1 for none
    Choice choice;
};
constexpr ChoiceField choiceFields[] = {
    {&MainDialogControls::cameraType, &DialogInputs::cameraTypeIndex, Choice::cameraType},
    {&MainDialogControls::matrix, &DialogInputs::matrixIndex, Choice::matrix},
    {&MainDialogControls::picture, &DialogInputs::pictureIndex, Choice::picture},
};

struct CheckBoxField {
    QCheckBox* MainDialogControls::*box;
    std::int32_t DialogInputs::*check;  // 1 checked, 0 not
    Choice choice;
};
constexpr CheckBoxField checkBoxFields[] = {
    {&MainDialogControls::showCar, &DialogInputs::showCarCheck, Choice::showCar},
    {&MainDialogControls::showPath, &DialogInputs::showPathCheck, Choice::showPath},
    {&MainDialogControls::showInfo, &DialogInputs::showInfoCheck, Choice::showInfo},
    {&MainDialogControls::cameraLeft, &DialogInputs::cameraLeftCheck, Choice::cameraLeft},
    {&MainDialogControls::optimiseFo, &DialogInputs::optimiseFoCheck, Choice::optimiseFo},
    {&MainDialogControls::enlargedZone, &DialogInputs::enlargedZoneCheck, Choice::enlargedZone},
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
      fileChooser_(std::make_unique<DialogSaveFileChooser>()),
      printerChooser_(std::make_unique<DialogPrinterChooser>())
{
    const DialogTemplate& tpl = mainDialogTemplate();
    setPalette(dialogPalette());
    setAutoFillBackground(true);

    filling_ = true;
    controls_ = buildMainDialog(this);
    setSizeGripEnabled(false);
    // Dragging never makes the window smaller than its template.
    setMinimumSize(dialogPixelSize(tpl));
    resize(dialogPixelSize(tpl));

    setWindowIcon(programIcon());
    logo_ = logoPixmap();

    // The diagram fonts' sizes are searched for once per font, not at every start.
    const QString fontIdentity = cellHeightFontIdentity();
    seedCellHeightFontSizes(settings_->loadFontSizes(fontIdentity));
    createViews();
    settings_->saveFontSizes(fontIdentity, cellHeightFontSizes());

    leftCtrl_ = new LeftCtrlTracker(this);
    qApp->installEventFilter(leftCtrl_);

    // The document holds what the controls show: the stored values first, the check choices with them.
    document_ = new SiteDocument(*settings_, data::loadCheckData(data::userProfilesFolder()), this);
    {
        ViewFlags viewFlags;
        CalcRecord record = defaultRecord();
        settings_->load(viewFlags, record);
        document_->setStoredValues(viewFlags, record);
    }
    applySettings();
    schemeView_->installEventFilter(this);
    syncSchemeLayout();
    connect(document_, &SiteDocument::recalculated, this, &CKadrionDlg::showPass);
    connect(document_, &SiteDocument::inputsRestored, this, &CKadrionDlg::showRestoredInputs);

    noticePopup_ = new CDlgPopup(this);
    registerNoticePopup(noticePopup_);
    noticePopup_->placeBeside(this);
    // Said once the window is up, so that the notice sits beside it.
    if (const QString refusal = settings_->refusal(); !refusal.isEmpty())
        QTimer::singleShot(0, this, [refusal] { showNotice(refusal); });

    showPicture();
    filling_ = false;

    help_ = new HelpController(this);
    // In the free place left of "Выход", under "Помощь"; last in the tab order.
    checksButton_ = addFlatButton(this, "Проверка", 548, 54, 54, 18);
    sites_ = new SiteController(*this, *document_, *settings_,
                                {[this] { return currentSite(); }, [this](const data::Site& site) { applySite(site); }});
    report_ = new ReportAction(*this, *document_);
    // "Сохранить в площадку" in the frame check saves as Ctrl+S does.
    FrameCheckOpener::of(*document_).setSiteSaver([this] { return sites_->save(); });
    // The lanes go in when their part of the checks window is open, or when the site set them.
    report_->setContentHook([this](ReportContent& content) {
        const ChecksWindow* window = checks_->window();
        if (const LanesPanel* lanes = window ? window->findChild<LanesPanel*>() : nullptr; lanes && content.checks)
            content.lanes = lanes->result();
        // The cameras ranked, when that part of the checks window is open and has its table.
        if (const CameraRankingPanel* ranking = checks_->rankingPanel();
            ranking && ranking->foldButton()->isChecked() && !ranking->ranking().empty() && content.checks)
            content.ranking = ReportContent::Ranking{ranking->ranking(), document_->cameraData().cameras};
        // The sun's page, when the sun part has scanned the site's year.
        if (const SunPanel* sun = checks_->sunPanel(); sun && sun->result() && content.checks) {
            const data::SitePlace& place = document_->site().place;
            content.sun = reportSunFor(*sun->result(), place, QString::fromUtf8(data::siteTimeZone(place).id()));
        }
        const bool siteLanes = !content.lanes && content.checks && document_->checkChoices().lanes.isSet();
        if (!content.lanes && !siteLanes)
            return;
        // The vehicle files are read only for a report with lanes.
        const std::vector<VehicleClass> classes = data::loadVehicleData(data::userVehiclesFolder()).classes;
        if (siteLanes)
            content.lanes = document_->lanesResult(classes);
        // The classes by the names of the language spoken (the core names them in Russian).
        if (content.lanes)
            for (FollowingGap& g : content.lanes->following)
                for (const VehicleClass& k : classes)
                    if (k.id == g.classId)
                        g.className = data::shownName(k).toStdString();
    });
    sites_->addMenuAction(report_->action());
    // In the narrow free place between the sketch and the cell left of "Выход" (which the checks
    // window's button takes); the stretching layout keeps it beside that cell.
    const int edge = controls_.exit->height();
    sites_->button()->setGeometry(controls_.help->x() - siteButtonGapPx - edge, controls_.exit->y(), edge, edge);
    sites_->button()->show();
    checks_ = new ChecksCompanion(*this, *document_,
                                  {sites_->openAction(), sites_->saveAction(), sites_->saveAsAction()});
    connect(checks_, &ChecksCompanion::cellChosen, this,
            [this](const QString& hText, const QString& lText) { typeHeightAndDistance(hText, lText); });
    // Undo and redo: the keys wherever the focus is in the window (an edit's own undo included),
    // and the background menu's items.
    new UndoKeys(*this, *document_);
    undoAction_ = new QAction(this);
    redoAction_ = new QAction(this);
    connect(undoAction_, &QAction::triggered, document_, &SiteDocument::undo);
    connect(redoAction_, &QAction::triggered, document_, &SiteDocument::redo);
    connectHandlers();
    retranslateOwnTexts();

    controls_.hStand->setFocus();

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
    auto place = [](CViewBase* view, QWidget* holder) {
        view->setParent(holder);
        view->setGeometry(holder->rect());
        view->show();
    };
    statsView_ = new CViewStats(this);
    place(statsView_, controls_.statsFrame);
    schemeView_ = new CViewTop(this);
    place(schemeView_, controls_.schemeFrame);
    cameraView_ = new CViewFront(this);
    place(cameraView_, controls_.cameraFrame);
    cameraView_->setInvalidParams(false);
}

void CKadrionDlg::connectHandlers()
{
    const MainDialogControls& c = controls_;
    // Every typed change is an edit of the document, which runs the pass.
    for (QLineEdit* e : {c.hStand, c.l, c.h, c.v, c.n, c.roadWidth, c.cameraW, c.cameraH, c.fo})
        connect(e, &QLineEdit::textChanged, this, [this, e] { onEditChanged(e); });
    // The hidden optimal width holds no input, but its change runs a pass, as it always did.
    connect(c.dOpt, &QLineEdit::textChanged, this, [this, e = c.dOpt] {
        if (filling_)
            return;
        e->repaint();
        recalculate();
    });
    connect(c.comment, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!filling_)
            document_->setName(text);
    });
    // A choice reaches the document as it is made (before the click's own handling below).
    for (const ChoiceField& f : choiceFields) {
        QButtonGroup* group = c.*f.group;
        for (QAbstractButton* b : group->buttons())
            connect(b, &QAbstractButton::toggled, this, [this, group, choice = f.choice] {
                if (!filling_)
                    document_->setChoice(choice, group->checkedId(), false);
            });
    }
    for (const CheckBoxField& f : checkBoxFields)
        connect(c.*f.box, &QAbstractButton::toggled, this, [this, choice = f.choice](bool checked) {
            if (!filling_)
                document_->setChoice(choice, checked ? 1 : 0, false);
        });
    // Controls whose click only runs a pass.
    for (QAbstractButton* b : c.matrix->buttons())
        connect(b, &QAbstractButton::clicked, this, [this] { recalculate(); });
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{c.enlargedZone, c.range12, c.range23,
                                                                       c.range13, c.range123, c.talvira})
        connect(b, &QAbstractButton::clicked, this, [this] { recalculate(); });
    connect(c.test1, &QAbstractButton::clicked, this, [this] { recalculate(); });
    connect(c.optimiseFo, &QAbstractButton::clicked, this, [this] { onOptimiseFoClicked(); });

    // A display option changes only the road scheme: it is drawn again without a pass.
    auto displayOption = [this](QCheckBox* box, auto apply) {
        connect(box, &QAbstractButton::clicked, this, [this, apply] {
            apply(document_->inputs());
            syncSchemeLayout();
            schemeView_->repaint();
        });
    };
    displayOption(c.showCar, [this](const DialogInputs& in) { schemeView_->setShowCar(in.showCarCheck != 0); });
    displayOption(c.showPath, [this](const DialogInputs& in) { schemeView_->setShowPath(in.showPathCheck != 0); });
    displayOption(c.showInfo, [this](const DialogInputs& in) { schemeView_->setShowInfo(in.showInfoCheck != 0); });
    displayOption(c.cameraLeft, [this](const DialogInputs& in) {
        schemeView_->setCameraLeftFromCar(in.cameraLeftCheck != 0 ? 1 : 0);
    });

    for (QAbstractButton* b : c.picture->buttons())
        connect(b, &QAbstractButton::clicked, this, [this] { onPictureClicked(); });

    struct SpinBinding {
        SpinBar* bar;
        QLineEdit* edit;
        float step;
    };
    for (const SpinBinding& s : {SpinBinding{c.hStandSpin, c.hStand, 0.1f}, SpinBinding{c.lSpin, c.l, 0.1f},
                                 SpinBinding{c.hSpin, c.h, 0.1f}, SpinBinding{c.roadWidthSpin, c.roadWidth, 0.1f},
                                 SpinBinding{c.vSpin, c.v, 1.0f}, SpinBinding{c.nSpin, c.n, 1.0f}}) {
        QLineEdit* e = s.edit;
        const float step = s.step;
        connect(s.bar, &SpinBar::lineUp, this, [this, e, step] { stepSpinValue(e, step); });
        connect(s.bar, &SpinBar::lineDown, this, [this, e, step] { stepSpinValue(e, -step); });
    }
    connect(c.help, &QAbstractButton::clicked, this, [this] { toggleHelp(); });
    connect(c.save, &QAbstractButton::clicked, this, [this] { takeSnapshot(SnapshotMode::Save); });
    connect(c.print, &QAbstractButton::clicked, this, [this] { takeSnapshot(SnapshotMode::Print); });
    connect(c.exit, &QAbstractButton::clicked, this, [this] { accept(); });
    connect(checksButton_, &QAbstractButton::clicked, this, [this] { checks_->toggle(); });
    // The desktop's keys beside the buttons, spelt out (not every platform theme binds Quit): Ctrl+Q
    // leaves as «Выход» does, Ctrl+P prints.
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    connect(quit, &QShortcut::activated, this, [this] { accept(); });
    auto* print = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    connect(print, &QShortcut::activated, this, [this] { takeSnapshot(SnapshotMode::Print); });
}

// ---- exchange between controls and the document ----

DialogInputs CKadrionDlg::controlInputs() const
{
    DialogInputs in = document_->inputs();
    for (const TextField& f : textFields)
        in.*f.text = toStd((controls_.*f.edit)->text());
    for (const ChoiceField& f : choiceFields)
        in.*f.index = (controls_.*f.group)->checkedId();
    for (const CheckBoxField& f : checkBoxFields)
        in.*f.check = (controls_.*f.box)->isChecked() ? 1 : 0;
    return in;
}

void CKadrionDlg::writeControls()
{
    const DialogInputs& inputs = document_->inputs();
    const bool wasFilling = filling_;
    filling_ = true;
    for (const TextField& f : textFields) {
        QLineEdit* e = controls_.*f.edit;
        const QString text = toQ(inputs.*f.text);
        if (e->text() != text)
            e->setText(text);
    }
    for (const ChoiceField& f : choiceFields) {
        QButtonGroup* group = controls_.*f.group;
        // An exclusive group refuses to clear its last button; an index outside it selects none.
        group->setExclusive(false);
        for (QAbstractButton* b : group->buttons())
            b->setChecked(group->id(b) == inputs.*f.index);
        group->setExclusive(true);
    }
    for (const CheckBoxField& f : checkBoxFields) {
        // A stored value outside 0..2 reads as unchecked.
        const std::int32_t check = inputs.*f.check;
        (controls_.*f.box)->setChecked(check > 0 && check <= 2);
    }
    filling_ = wasFilling;
}

void CKadrionDlg::applySettings()
{
    const ViewFlags& flags = document_->viewFlags();
    schemeView_->setShowCar(flags.showCar != 0);
    schemeView_->setShowPath(flags.showPath != 0);
    schemeView_->setShowInfo(flags.showInfo != 0);
    schemeView_->setCameraLeftFromCar(flags.cameraLeftFromCar != 0 ? 1 : 0);

    writeControls();
    // What the controls could take of the stored values (a choice outside its group selects none).
    document_->setNameAndInputs(document_->site().name, controlInputs());
}

void CKadrionDlg::showRestoredInputs()
{
    const bool wasFilling = filling_;
    filling_ = true;
    writeControls();
    if (controls_.comment->text() != document_->site().name)
        controls_.comment->setText(document_->site().name);
    filling_ = wasFilling;
    applyDisplayOptions();
    onPictureClicked();
}

void CKadrionDlg::applyDisplayOptions()
{
    const DialogInputs& in = document_->inputs();
    schemeView_->setShowCar(in.showCarCheck != 0);
    schemeView_->setShowPath(in.showPathCheck != 0);
    schemeView_->setShowInfo(in.showInfoCheck != 0);
    schemeView_->setCameraLeftFromCar(in.cameraLeftCheck != 0 ? 1 : 0);
    syncSchemeLayout();
}

// ---- the pass ----

void CKadrionDlg::syncSchemeLayout()
{
    // The pass lays the scheme out at the scheme's own size (dL comes from that layout).
    SchemeGeometry scheme;
    scheme.width = schemeView_->width();
    scheme.height = schemeView_->height();
    scheme.cameraLeftFromCar = schemeView_->cameraLeftFromCar();
    document_->setSchemeLayout(scheme);
}

bool CKadrionDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == schemeView_ && event->type() == QEvent::Resize && document_)
        syncSchemeLayout();
    return QDialog::eventFilter(watched, event);
}

bool CKadrionDlg::recalculate()
{
    syncSchemeLayout();
    return document_->recalculate().ok;
}

void CKadrionDlg::showPass(const RecalcResult& result)
{
    showPassResult({*schemeView_, *cameraView_, *statsView_}, result);
    if (result.ok) {
        controls_.range12->setText(toQ(result.rangeLabels.range12));
        controls_.range23->setText(toQ(result.rangeLabels.range23));
        controls_.range123->setText(toQ(result.rangeLabels.range123));
        controls_.range13->setText(toQ(result.rangeLabels.range13));
    }
    emit recalculated(result.ok);
}

// ---- handlers ----

void CKadrionDlg::onEditChanged(QLineEdit* e)
{
    if (filling_)
        return;
    e->repaint();
    syncSchemeLayout();
    for (const TextField& f : textFields)
        if (controls_.*f.edit == e)
            document_->setText(f.field, e->text());
}

void CKadrionDlg::typeHeightAndDistance(const QString& H, const QString& L)
{
    const bool wasFilling = filling_;
    filling_ = true;
    controls_.hStand->setText(H);
    controls_.l->setText(L);
    filling_ = wasFilling;
    controls_.hStand->repaint();
    controls_.l->repaint();
    syncSchemeLayout();
    // Both texts are one step: one undo puts both back.
    document_->setTexts({{Text::hStand, controls_.hStand->text()}, {Text::l, controls_.l->text()}});
}

void CKadrionDlg::onOptimiseFoClicked()
{
    // Ctrl+click latches the scale details on for the rest of the run; only the left Ctrl key.
    if (leftCtrl_ && leftCtrl_->isDown()) {
        showScaleDetails_ = true;
        document_->setShowScaleDetails(true);
    }
    recalculate();
}

void CKadrionDlg::onPictureClicked()
{
    const bool camera = document_->inputs().pictureIndex == 1;
    controls_.sketch->setVisible(!camera);
    controls_.cameraFrame->setVisible(camera);
}

void CKadrionDlg::showPicture()
{
    const bool camera = document_->viewFlags().frontView != 0;
    controls_.sketch->setVisible(!camera);
    controls_.cameraFrame->setVisible(camera);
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
    // Another language: the template's texts and the window's own again, and a pass, whose
    // figures and warnings are worded in the language at pass time (the diagrams repaint with it).
    if (event->type() == QEvent::LanguageChange && sites_) {
        retranslateDialog(mainDialogTemplate(), this);
        retranslateOwnTexts();
        recalculate();
        return;
    }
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
    const QWidget* unit = controls_.layoutUnit;
    QWidget* holder = controls_.schemeFrame;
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
        QWidget* button;
        int column;  // 1: rightmost column, 2: the one left of it
        int row;     // 0, 1, 2 from the top
    };
    for (const Place& p : {Place{controls_.save, 1, 0}, Place{controls_.print, 1, 1}, Place{controls_.exit, 1, 2},
                           Place{controls_.help, 2, 0}, Place{checksButton_, 2, 2}}) {
        QWidget* b = p.button;
        const int bw = b->width();
        const int bh = b->height();
        const int x = W - p.column * bw - p.column * uW;
        const int y = (p.row + 1) * uH + p.row * bh;
        b->move(x, y);
        b->repaint();
    }
    // Left of the cell that is left of "Выход", on its row.
    const int cellX = W - 2 * controls_.help->width() - 2 * uW;
    QToolButton* siteButton = sites_->button();
    siteButton->move(cellX - siteButtonGapPx - siteButton->width(), controls_.exit->y());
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
    if (event->key() == checksKey && event->modifiers() == Qt::NoModifier) {
        checks_->toggle();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CKadrionDlg::event(QEvent* event)
{
    // F1 and F2 must reach the help and the checks wherever the focus is; an edit would swallow them otherwise.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_F1 || key->key() == checksKey) && key->modifiers() == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    return QDialog::event(event);
}

void CKadrionDlg::contextMenuEvent(QContextMenuEvent* event)
{
    // There is no system menu to extend on Linux desktops: the About item lives in the
    // context menu of the window's background (the logo included), with the program's own text.
    QMenu menu(this);
    undoAction_->setEnabled(document_->undoStack().canUndo());
    redoAction_->setEnabled(document_->undoStack().canRedo());
    menu.addAction(undoAction_);
    menu.addAction(redoAction_);
    menu.addSeparator();
    sites_->fillMenu(menu);
    menu.addSeparator();
    QAction* frameCheck = menu.addAction(tr("Проверка по кадру…"));
    menu.addSeparator();
    // In both languages at once, so that a user who cannot read the one shown still finds it.
    QMenu* languages = menu.addMenu(QStringLiteral("Язык / Language"));
    auto* group = new QActionGroup(languages);
    group->setExclusive(true);
    const i18n::LanguageChoice stored = languageChoice();
    // A run started with --lang shows that language's item until the user chooses.
    const i18n::LanguageChoice shown =
        i18n::resolveChoice(stored) == i18n::currentLanguage() ? stored
        : i18n::currentLanguage() == i18n::Language::english ? i18n::LanguageChoice::english
                                                              : i18n::LanguageChoice::russian;
    struct LanguageItem {
        i18n::LanguageChoice choice;
        QString text;
    };
    for (const LanguageItem& item : {LanguageItem{i18n::LanguageChoice::russian, QStringLiteral("Русский")},
                                     LanguageItem{i18n::LanguageChoice::english, QStringLiteral("English")},
                                     LanguageItem{i18n::LanguageChoice::system, QStringLiteral("Как в системе / System")}}) {
        QAction* a = languages->addAction(item.text);
        a->setCheckable(true);
        a->setChecked(item.choice == shown);
        group->addAction(a);
        const i18n::LanguageChoice choice = item.choice;
        connect(a, &QAction::triggered, this, [this, choice] { chooseLanguage(choice); });
    }
    QAction* about = menu.addAction(kAboutMenuText);
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == about)
        showAbout();
    else if (chosen && chosen == frameCheck)
        FrameCheckOpener::of(*document_).open(this);
}

i18n::LanguageChoice CKadrionDlg::languageChoice() const
{
    const std::optional<QString> stored = settings_->readGroupString(kLanguageGroup, kLanguageKey);
    const std::optional<i18n::LanguageChoice> choice = stored ? i18n::choiceFromCode(*stored) : std::nullopt;
    return choice.value_or(i18n::LanguageChoice::russian);
}

void CKadrionDlg::chooseLanguage(i18n::LanguageChoice choice)
{
    settings_->writeGroupString(kLanguageGroup, kLanguageKey, i18n::choiceCode(choice));
    const QString problem = i18n::setLanguage(i18n::resolveChoice(choice));
    // Qt posts the windows their LanguageChange (one each, however many translators changed):
    // delivered now, the choice shows before the menu has closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    if (!problem.isEmpty())
        showNotice(tr("Язык не сменён: %1.").arg(problem));
}

void CKadrionDlg::retranslateOwnTexts()
{
    checksButton_->setText(tr("Проверка"));
    checksButton_->setToolTip(tr("Проверка установки (F2)"));
    undoAction_->setText(tr("Отменить"));
    undoAction_->setShortcut(QKeySequence::Undo);
    redoAction_->setText(tr("Повторить"));
    redoAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    sites_->retranslate();
    sites_->setBaseTitle(windowTitle());
    report_->retranslate();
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

void CKadrionDlg::takeSnapshot(SnapshotMode mode)
{
    // Left out of the picture, hidden and shown again in this order.
    QWidget* const hidden[] = {controls_.print,        controls_.save,    controls_.exit, controls_.help,
                               controls_.commentLabel, controls_.comment, checksButton_,  sites_->button()};
    const SnapshotOutput output{*fileChooser_, *printerChooser_, clock_,
                                [](const QString& text) { showNotice(text); }};
    // The picture's proposed name comes from the document, as the report's does: the open site's
    // name (its file's when it has none), else the comment as typed.
    const QString name = document_->isOpen() ? document_->displayName() : document_->site().name;
    kadrion::takeSnapshot(*this, hidden, mode, name, output);
}

// ---- closing ----

void CKadrionDlg::done(int result)
{
    // Unsaved changes to an open site: the user may save them, leave them or stay.
    if (!sites_->confirmLeave())
        return;
    saveOnClose();
    if (!closeNotice_.isEmpty())
        showNotice(closeNotice_);
    if (help_ && help_->helpWindow())
        help_->helpWindow()->close();
    checks_->close();
    QDialog::done(result);
}

void CKadrionDlg::saveOnClose()
{
    if (settingsSaved_)
        return;
    settingsSaved_ = true;
    const auto [viewFlags, record] = document_->storedValues();
    if (!settings_->save(viewFlags, record))
        closeNotice_ = settings_->writeError();
}

// ---- the window's values as a site ----

data::Site CKadrionDlg::currentSite() const
{
    return document_->site();
}

void CKadrionDlg::applySite(const data::Site& site)
{
    // A site read from a file is no edit to undo: the stack is cleared when it becomes the open one.
    document_->setNameAndInputs(site.name, site.inputs);
    const bool wasFilling = filling_;
    filling_ = true;
    writeControls();
    controls_.comment->setText(site.name);
    filling_ = wasFilling;
    document_->setNameAndInputs(controls_.comment->text(), controlInputs());
    applyDisplayOptions();
    onPictureClicked();
    recalculate();
}

void CKadrionDlg::setClock(Clock clock)
{
    clock_ = clock;
    report_->setClock(std::move(clock));
}

}  // namespace kadrion
