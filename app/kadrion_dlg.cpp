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
#include <QRadioButton>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>

#include <initializer_list>
#include <limits>

#include "about_dialog.h"
#include "check_data.h"
#include "camera_ranking_panel.h"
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

// The controls exchanged with the members, each named once: read and write both walk these.
struct TextField {
    QLineEdit* MainDialogControls::*edit;
    std::string DialogInputs::*text;
};
constexpr TextField textFields[] = {
    {&MainDialogControls::hStand, &DialogInputs::hStandText},
    {&MainDialogControls::l, &DialogInputs::lText},
    {&MainDialogControls::h, &DialogInputs::hText},
    {&MainDialogControls::roadWidth, &DialogInputs::roadWidthText},
    {&MainDialogControls::v, &DialogInputs::vText},
    {&MainDialogControls::n, &DialogInputs::nText},
    {&MainDialogControls::cameraW, &DialogInputs::cameraWText},
    {&MainDialogControls::cameraH, &DialogInputs::cameraHText},
    {&MainDialogControls::fo, &DialogInputs::f0Text},
};

struct ChoiceField {
    QButtonGroup* MainDialogControls::*group;
    std::int32_t DialogInputs::*index;  // the checked button's index, -1 for none
};
constexpr ChoiceField choiceFields[] = {
    {&MainDialogControls::cameraType, &DialogInputs::cameraTypeIndex},
    {&MainDialogControls::matrix, &DialogInputs::matrixIndex},
    {&MainDialogControls::picture, &DialogInputs::pictureIndex},
};

struct CheckBoxField {
    QCheckBox* MainDialogControls::*box;
    std::int32_t DialogInputs::*check;  // 1 checked, 0 not
};
constexpr CheckBoxField checkBoxFields[] = {
    {&MainDialogControls::showCar, &DialogInputs::showCarCheck},
    {&MainDialogControls::showPath, &DialogInputs::showPathCheck},
    {&MainDialogControls::showInfo, &DialogInputs::showInfoCheck},
    {&MainDialogControls::cameraLeft, &DialogInputs::cameraLeftCheck},
    {&MainDialogControls::optimiseFo, &DialogInputs::optimiseFoCheck},
    {&MainDialogControls::enlargedZone, &DialogInputs::enlargedZoneCheck},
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

    settings_->load(viewFlags_, record_);
    applySettings();
    document_ = new SiteDocument(*settings_, data::loadCheckData(data::userProfilesFolder()), this);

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
    // Every change of these edits runs a pass (the hidden optimal width included, as it always did).
    for (QLineEdit* e : {c.hStand, c.l, c.h, c.dOpt, c.v, c.n, c.roadWidth, c.cameraW, c.cameraH, c.fo})
        connect(e, &QLineEdit::textChanged, this, [this, e] { onEditChanged(e); });
    // Controls whose click only runs a pass (the pass reads the controls itself).
    for (QAbstractButton* b : c.matrix->buttons())
        connect(b, &QAbstractButton::clicked, this, [this] { recalculate(); });
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{c.enlargedZone, c.range12, c.range23,
                                                                       c.range13, c.range123, c.talvira})
        connect(b, &QAbstractButton::clicked, this, [this] { recalculate(); });
    connect(c.test1, &QAbstractButton::clicked, this, [this] {
        readControls();
        recalculate();
    });
    connect(c.optimiseFo, &QAbstractButton::clicked, this, [this] { onOptimiseFoClicked(); });

    // A display option changes only the road scheme: it is drawn again without a pass.
    auto displayOption = [this](QCheckBox* box, auto apply) {
        connect(box, &QAbstractButton::clicked, this, [this, apply] {
            readControls();
            apply(inputs_);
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

    // Any change of what a site holds reaches the document, which may set or clear the mark.
    for (const TextField& f : textFields)
        connect(c.*f.edit, &QLineEdit::textChanged, this, [this] { updateSiteState(); });
    connect(c.comment, &QLineEdit::textChanged, this, [this] { updateSiteState(); });
    for (const ChoiceField& f : choiceFields)
        for (QAbstractButton* b : (c.*f.group)->buttons())
            connect(b, &QAbstractButton::toggled, this, [this] { updateSiteState(); });
    for (const CheckBoxField& f : checkBoxFields)
        connect(c.*f.box, &QAbstractButton::toggled, this, [this] { updateSiteState(); });
    updateSiteState();  // what the controls hold from the start
}

// ---- exchange between controls and members ----

DialogInputs CKadrionDlg::controlInputs() const
{
    DialogInputs in = inputs_;
    for (const TextField& f : textFields)
        in.*f.text = toStd((controls_.*f.edit)->text());
    for (const ChoiceField& f : choiceFields)
        in.*f.index = (controls_.*f.group)->checkedId();
    for (const CheckBoxField& f : checkBoxFields)
        in.*f.check = (controls_.*f.box)->isChecked() ? 1 : 0;
    return in;
}

void CKadrionDlg::readControls()
{
    inputs_ = controlInputs();
}

void CKadrionDlg::writeControls()
{
    const bool wasFilling = filling_;
    filling_ = true;
    for (const TextField& f : textFields) {
        QLineEdit* e = controls_.*f.edit;
        const QString text = toQ(inputs_.*f.text);
        if (e->text() != text)
            e->setText(text);
    }
    for (const ChoiceField& f : choiceFields) {
        QButtonGroup* group = controls_.*f.group;
        // An exclusive group refuses to clear its last button; an index outside it selects none.
        group->setExclusive(false);
        for (QAbstractButton* b : group->buttons())
            b->setChecked(group->id(b) == inputs_.*f.index);
        group->setExclusive(true);
    }
    for (const CheckBoxField& f : checkBoxFields) {
        std::int32_t& check = inputs_.*f.check;
        if (check < 0 || check > 2)
            check = 0;
        (controls_.*f.box)->setChecked(check != 0);
    }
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
    showPassResult({*schemeView_, *cameraView_, *statsView_}, result);
    document_->setPass(input, result);
    if (result.ok) {
        controls_.range12->setText(toQ(result.rangeLabels.range12));
        controls_.range23->setText(toQ(result.rangeLabels.range23));
        controls_.range123->setText(toQ(result.rangeLabels.range123));
        controls_.range13->setText(toQ(result.rangeLabels.range13));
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

void CKadrionDlg::typeHeightAndDistance(const QString& H, const QString& L)
{
    filling_ = true;
    controls_.hStand->setText(H);
    controls_.l->setText(L);
    filling_ = false;
    controls_.hStand->repaint();
    controls_.l->repaint();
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

void CKadrionDlg::onPictureClicked()
{
    readControls();
    const bool camera = inputs_.pictureIndex == 1;
    controls_.sketch->setVisible(!camera);
    controls_.cameraFrame->setVisible(camera);
}

void CKadrionDlg::showPicture()
{
    const bool camera = viewFlags_.frontView != 0;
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
        toggleChecks();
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
    // "Выход" takes the controls over first; Esc and the close box keep the members as they are.
    if (result == QDialog::Accepted)
        readControls();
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
    fillRecord(inputs_, record_, viewFlags_);
    if (!settings_->save(viewFlags_, record_))
        closeNotice_ = settings_->writeError();
}

// ---- the window's values as a site ----

data::Site CKadrionDlg::currentSite() const
{
    data::Site site;
    site.name = controls_.comment->text();
    site.inputs = controlInputs();
    site.checks = document_->checkChoices();
    site.frame = document_->site().frame;
    return site;
}

void CKadrionDlg::updateSiteState()
{
    if (document_)
        document_->setNameAndInputs(controls_.comment->text(), controlInputs());
}

void CKadrionDlg::applySite(const data::Site& site)
{
    inputs_ = site.inputs;
    writeControls();
    const bool wasFilling = filling_;
    filling_ = true;
    controls_.comment->setText(site.name);
    filling_ = wasFilling;
    schemeView_->setShowCar(inputs_.showCarCheck != 0);
    schemeView_->setShowPath(inputs_.showPathCheck != 0);
    schemeView_->setShowInfo(inputs_.showInfoCheck != 0);
    schemeView_->setCameraLeftFromCar(inputs_.cameraLeftCheck != 0 ? 1 : 0);
    onPictureClicked();
    recalculate();
}

const std::optional<CalcRecord>& CKadrionDlg::lastGoodRecord() const
{
    return document_->lastGoodRecord();
}

void CKadrionDlg::setClock(Clock clock)
{
    clock_ = clock;
    report_->setClock(std::move(clock));
}

// ---- forwarding ----

bool CKadrionDlg::openSite(const QString& path) { return sites_->openSite(path); }
void CKadrionDlg::chooseAndOpenSite() { sites_->chooseAndOpen(); }
bool CKadrionDlg::saveSite() { return sites_->save(); }
bool CKadrionDlg::saveSiteAs() { return sites_->saveAs(); }
const QString& CKadrionDlg::sitePath() const { return document_->path(); }
bool CKadrionDlg::siteModified() const { return document_->isModified(); }
const data::SiteChecks& CKadrionDlg::siteChecks() const { return document_->checkChoices(); }
void CKadrionDlg::setSiteChecks(const data::SiteChecks& checks) { document_->setCheckChoices(checks); }
QStringList CKadrionDlg::recentSites() const { return sites_->recentSites(); }
void CKadrionDlg::setSiteDialogs(std::unique_ptr<SiteDialogs> dialogs) { sites_->setDialogs(std::move(dialogs)); }
QToolButton* CKadrionDlg::siteButton() const { return sites_->button(); }
void CKadrionDlg::fillSiteMenu(QMenu& menu) { sites_->fillMenu(menu); }
QAction* CKadrionDlg::openSiteAction() const { return sites_->openAction(); }
QAction* CKadrionDlg::saveSiteAction() const { return sites_->saveAction(); }
QAction* CKadrionDlg::saveSiteAsAction() const { return sites_->saveAsAction(); }
QAction* CKadrionDlg::reportAction() const { return report_->action(); }
void CKadrionDlg::setReportChooser(std::unique_ptr<SaveFileChooser> chooser) { report_->setChooser(std::move(chooser)); }
void CKadrionDlg::saveReport() { report_->save(); }
ChecksWindow* CKadrionDlg::checksWindow() const { return checks_->window(); }
FeasibilityMapView* CKadrionDlg::mapView() const { return checks_->mapView(); }
void CKadrionDlg::toggleChecks() { checks_->toggle(); }
void CKadrionDlg::refreshMap() { checks_->refreshMap(); }

}  // namespace kadrion
