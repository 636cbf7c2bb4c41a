// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks_window.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <string>

#include "check_rows.h"
#include "changes_panel.h"
#include "check_texts.h"
#include "dialog_builder.h"
#include "frame_check_opener.h"
#include "input_fields.h"
#include "settings_store.h"
#include "shell_resources.h"
#include "text_rules.h"
#include "undo_keys.h"

namespace kadrion {

namespace {

QString toQ(const std::string& s) { return QString::fromStdString(s); }

// How a setting's text is read.
enum class SettingKind { number, shutter, lens, pixel };

// One camera setting as the window shows and stores it.
// The texts are the window's own (context kadrion::ChecksWindow), translated where shown.
struct SettingInfo {
    CheckSettingId id;
    const char* key;          // in the settings group
    const char* label;        // Russian
    const char* defaultNote;  // after the default value, may be empty
    const char* example;      // a good text, for the message about a bad one
    SettingKind kind;
    bool zeroAllowed;
};

constexpr std::array<SettingInfo, checkSettingCount> settingInfos{{
    {CheckSettingId::lens, "lens", QT_TRANSLATE_NOOP("kadrion::ChecksWindow", "&Объектив, мм"), "",
     QT_TRANSLATE_NOOP("kadrion::ChecksWindow", "12 или 2.8–12"), SettingKind::lens, false},
    {CheckSettingId::shutter, "shutter", QT_TRANSLATE_NOOP("kadrion::ChecksWindow", "Выдержка, с"), "",
     QT_TRANSLATE_NOOP("kadrion::ChecksWindow", "1/1000 или 0.002"), SettingKind::shutter, false},
    {CheckSettingId::fps, "fps", QT_TRANSLATE_NOOP("kadrion::ChecksWindow", "Частота кадров, кадр/с"), "", "25",
     SettingKind::number, false},
    {CheckSettingId::aperture, "aperture", QT_TRANSLATE_NOOP("kadrion::ChecksWindow", "Диафрагменное число"),
     QT_TRANSLATE_NOOP("kadrion::ChecksWindow", "открыта, как ночью"), "2.8", SettingKind::number, false},
    {CheckSettingId::cocPx, "cocPx", QT_TRANSLATE_NOOP("kadrion::ChecksWindow", "Кружок нерезкости, пикс"), "", "2",
     SettingKind::number, false},
    {CheckSettingId::focus, "focus", QT_TRANSLATE_NOOP("kadrion::ChecksWindow", "Расстояние фокусировки, м"),
     QT_TRANSLATE_NOOP("kadrion::ChecksWindow", "до оптимальной точки"), "15", SettingKind::number, false},
    {CheckSettingId::illuminatorRange, "illuminatorRange",
     QT_TRANSLATE_NOOP("kadrion::ChecksWindow", "Дальность подсветки, м"),
     QT_TRANSLATE_NOOP("kadrion::ChecksWindow", "не проверять"), "30", SettingKind::number, true},
    {CheckSettingId::illuminatorOffset, "illuminatorOffset",
     QT_TRANSLATE_NOOP("kadrion::ChecksWindow", "Подсветка от объектива, м"),
     QT_TRANSLATE_NOOP("kadrion::ChecksWindow", "угол наблюдения не считается"), "0.1", SettingKind::number, true},
    {CheckSettingId::pixel, "pixelUm", QT_TRANSLATE_NOOP("kadrion::ChecksWindow", "Пиксель матрицы, мкм"),
     QT_TRANSLATE_NOOP("kadrion::ChecksWindow", "по формату"), "2.9", SettingKind::pixel, false},
}};

// A text of the table above in the language shown (the numbers and empty notes as they are).
QString shown(const char* text)
{
    return *text ? ChecksWindow::tr(text) : QString();
}

// The label without its keyboard mnemonic, for messages.
QString plainLabel(const SettingInfo& info)
{
    return shown(info.label).remove(QLatin1Char('&'));
}

// Two columns of settings, so the table keeps its height: the camera's on the left (the scan,
// a choice of three, below the lens), the sharpness's and the light's on the right. Each side
// has a label, the field, its reset button and the default in words.
constexpr int scanRow = 1;
constexpr int rightFrom = static_cast<int>(CheckSettingId::cocPx);
constexpr int columnsPerSide = 5;   // four cells and a gap
struct GridPlace {
    int row;
    int column;
};
GridPlace gridPlace(CheckSettingId id)
{
    // The pixel size under the aperture, the left side's last row.
    if (id == CheckSettingId::pixel)
        return {static_cast<int>(CheckSettingId::aperture) + 2, 0};
    const int i = static_cast<int>(id);
    if (i >= rightFrom)
        return {i - rightFrom, columnsPerSide};
    return {i < scanRow ? i : i + 1, 0};
}

// A typed number setting: false for a bad text (and for zero where zero means nothing). The
// shutter also takes the words the settings read: «авто» (or empty) and «расчётная».
bool parseSetting(const SettingInfo& info, const std::string& text)
{
    if (info.kind == SettingKind::shutter && (isAutoShutterWord(text) || isPlanShutterWord(text)))
        return true;
    if (info.kind == SettingKind::pixel)
        return parseNumberPair(text, true).has_value();
    const std::optional<double> value =
        info.kind == SettingKind::shutter ? parseShutter(text) : parseCheckNumber(text);
    return value && (info.zeroAllowed || *value > 0);
}

constexpr const char* profileKey = "profile";
constexpr const char* plateKey = "plate";
constexpr const char* scanKeyName = "scan";
constexpr const char* cameraKeyName = "camera";

constexpr int columnRule = 0;
constexpr int columnNear = 1;
constexpr int columnLimit = 4;
constexpr int columnStatus = 5;
constexpr int columnCount = 6;


// A setting's field, pixels: at least and at most (wide enough for a number and the Russian
// defaults).
constexpr int settingEditLeast = 64;
constexpr int settingEditWidth = 80;

// Widens a field whose default would be cut when the field is at its narrowest (a longer word in
// another language), so that the default reads whole; a field it fits keeps its widths. The
// text's measure is taken with a fifth to spare: at a large scale factor it is drawn wider than
// measured.
void fitPlaceholder(QLineEdit* edit)
{
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    const int inner = 2 * (frame + 2);  // the frame and Qt's own margin on each side of the text
    const int text = edit->fontMetrics().horizontalAdvance(edit->placeholderText());
    const int needed = text + inner <= settingEditLeast ? settingEditLeast : text * 6 / 5 + inner;
    edit->setMinimumWidth(needed);
    edit->setMaximumWidth(std::max(settingEditWidth, needed));
}

// Fixed decimals with the trailing zeros dropped: 15, 2.7, 1.6.
QString trimmed(double value, int decimals)
{
    return toQ(formatTrimmed(value, decimals));
}

// Scrolls up and down only: as wide as its content needs, as the window was before it scrolled,
// and as short as a few lines. While the scroll bar shows, its width is added, so that it never
// covers the table's last column.
class BodyScroll final : public QScrollArea {
public:
    explicit BodyScroll(QWidget* parent) : QScrollArea(parent)
    {
        verticalScrollBar()->installEventFilter(this);
    }
    QSize minimumSizeHint() const override
    {
        QSize least = QScrollArea::minimumSizeHint();
        if (widget()) {
            int width = widget()->minimumSizeHint().width();
            if (verticalScrollBar()->isVisibleTo(this))
                width += verticalScrollBar()->sizeHint().width();
            least.setWidth(std::max(least.width(), width));
        }
        return least;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == verticalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
};

QTableWidgetItem* cell(const QString& text, Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(align);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

}  // namespace

QRect checksWindowGeometry(const QRect& mainFrame, const QRect& desktop, const QSize& size)
{
    const int width = std::min(size.width(), desktop.width());
    const int height = std::min(size.height(), desktop.height());
    const int mainRight = mainFrame.x() + mainFrame.width();
    const int deskRight = desktop.x() + desktop.width();
    const int deskBottom = desktop.y() + desktop.height();
    const int mainBottom = mainFrame.y() + mainFrame.height();
    // Level with the main window's top, or its left edge, as far as the desktop allows.
    const int level = std::max(desktop.y(), std::min(mainFrame.y(), deskBottom - height));
    const int aligned = std::max(desktop.x(), std::min(mainFrame.x(), deskRight - width));
    if (deskRight - mainRight >= width)
        return QRect(mainRight, level, width, height);
    if (mainFrame.x() - desktop.x() >= width)
        return QRect(mainFrame.x() - width, level, width, height);
    // A tall desktop (a screen on its side): below or above, leaving the main window whole.
    if (deskBottom - mainBottom >= height)
        return QRect(aligned, mainBottom, width, height);
    if (mainFrame.y() - desktop.y() >= height)
        return QRect(aligned, mainFrame.y() - height, width, height);
    // Narrower beside it: the wider side's strip, when the window still reads there (its body
    // scrolls), rather than over the main window's buttons and warnings.
    const int rightStrip = deskRight - mainRight;
    const int leftStrip = mainFrame.x() - desktop.x();
    if (std::max(rightStrip, leftStrip) >= leastChecksWidthPx)
        return rightStrip >= leftStrip ? QRect(mainRight, level, rightStrip, height)
                                       : QRect(desktop.x(), level, leftStrip, height);
    // No room anywhere: against the desktop's right edge, over the main window's picture and
    // buttons (F2 reaches it) rather than the inputs on its left.
    return QRect(deskRight - width, level, width, height);
}

ChecksWindow::ChecksWindow(SiteDocument& document, QWidget* owner) : ChecksWindow(nullptr, &document, owner) {}

ChecksWindow::ChecksWindow(SettingsStore& store, data::CheckData data, QWidget* owner)
    : ChecksWindow(std::make_unique<SiteDocument>(store, std::move(data)), nullptr, owner)
{
}

ChecksWindow::ChecksWindow(std::unique_ptr<SiteDocument> own, SiteDocument* shared, QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                         | Qt::WindowCloseButtonHint),
      ownDocument_(std::move(own)),
      document_(ownDocument_ ? *ownDocument_ : *shared)
{
    setWindowIcon(programIcon());
    setFont(dialogFont(mainDialogTemplate()));
    // The program's own light colours under any desktop palette, as the main window. The light
    // palette leaves the placeholder role (the defaults shown in empty fields, "вне кадра") to the
    // desktop's, which a dark theme makes near white: it is taken from the window's own text, as
    // Qt derives it for a light palette.
    QPalette colours = dialogPalette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QColor placeholder = colours.color(group, QPalette::Text);
        placeholder.setAlpha(128);
        colours.setColor(group, QPalette::PlaceholderText, placeholder);
    }
    setPalette(colours);
    setAutoFillBackground(true);
    buildControls();
    retranslate();
    loadChoices();
    // A site opened elsewhere brings its choices; a pass of the main window its result.
    connect(&document_, &SiteDocument::choicesReplaced, this, [this] {
        loadChoices();
        onChoiceChanged();
    });
    // Undo and redo bring back choices made here: the controls show them.
    connect(&document_, &SiteDocument::choicesRestored, this, [this] {
        loadChoices();
        onChoiceChanged();
    });
    connect(&document_, &SiteDocument::recalculated, this, [this] { onPassFinished(); });
    // The document's keys here too, whichever field has the focus.
    new UndoKeys(*this, document_);
    resize(880, 640);
}

ChecksWindow::~ChecksWindow() = default;

void ChecksWindow::buildControls()
{
    // The body scrolls on a screen shorter than it (a large scale factor), so the window never
    // needs more than the screen's height; at its usual size no scroll bar shows.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    body_ = new BodyScroll(this);
    body_->setFrameShape(QFrame::NoFrame);
    body_->setWidgetResizable(true);
    body_->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget(body_);
    auto* top = new QVBoxLayout(content);

    auto* choices = new QHBoxLayout;
    // The texts are set by retranslate(), the names in the boxes by fillChoiceNames().
    profileLabel_ = new QLabel(this);
    profileBox_ = new QComboBox(this);
    profileLabel_->setBuddy(profileBox_);
    for (const RecognizerProfile& p : document_.checkData().profiles)
        profileBox_->addItem(QString(), toQ(p.id));
    plateLabel_ = new QLabel(this);
    plateBox_ = new QComboBox(this);
    plateLabel_->setBuddy(plateBox_);
    for (const PlateStandard& p : document_.checkData().plates)
        plateBox_->addItem(QString(), toQ(p.id));
    fillChoiceNames();
    choices->addWidget(profileLabel_);
    choices->addWidget(profileBox_, 1);
    choices->addSpacing(12);
    choices->addWidget(plateLabel_);
    choices->addWidget(plateBox_, 1);
    top->addLayout(choices);

    auto* box = settingsBox_ = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(3);
    for (const SettingInfo& info : settingInfos) {
        const auto [row, column] = gridPlace(info.id);
        SettingRow& r = rows_[index(info.id)];
        r.edit = new QLineEdit(box);
        r.edit->setMinimumWidth(settingEditLeast);
        r.edit->setMaximumWidth(settingEditWidth);
        r.edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        r.label = new QLabel(box);
        r.label->setBuddy(r.edit);
        r.reset = new QToolButton(box);
        r.reset->setText(QStringLiteral("×"));
        r.reset->setFocusPolicy(Qt::StrongFocus);
        r.defaultLabel = new QLabel(box);
        grid->addWidget(r.label, row, column);
        grid->addWidget(r.edit, row, column + 1);
        grid->addWidget(r.reset, row, column + 2);
        grid->addWidget(r.defaultLabel, row, column + 3);

        QLineEdit* edit = r.edit;
        const char* key = info.key;
        connect(r.reset, &QToolButton::clicked, this, [this, edit] {
            document_.endTyping();
            edit->clear();
            edit->setFocus();
        });
        connect(edit, &QLineEdit::textChanged, this, [this, key, reset = r.reset](const QString& text) {
            reset->setEnabled(!text.isEmpty());
            if (loading_)
                return;
            document_.setChoiceText(key, text.trimmed());
            onChoiceChanged();
        });

        if (info.id == CheckSettingId::lens) {
            // The scan: a choice of three, its default named after the image height.
            scanLabel_ = new QLabel(box);
            scanBox_ = new QComboBox(box);
            scanBox_->addItem(QString(), QString());
            scanBox_->addItem(QString(), QString::fromLatin1(scanKey(ScanMode::progressive)));
            scanBox_->addItem(QString(), QString::fromLatin1(scanKey(ScanMode::interlaced)));
            scanBox_->setMaximumWidth(130);
            scanLabel_->setBuddy(scanBox_);
            scanDefault_ = new QLabel(box);
            grid->addWidget(scanLabel_, scanRow, 0);
            grid->addWidget(scanBox_, scanRow, 1, 1, 2);
            grid->addWidget(scanDefault_, scanRow, 3);
        }
    }
    // The camera from the catalogue, in the right side's free row: it fills the installed camera,
    // the fields typed still going over it.
    cameraLabel_ = new QLabel(box);
    cameraBox_ = new QComboBox(box);
    cameraBox_->setObjectName(QStringLiteral("cameraBox"));
    cameraBox_->addItem(QString(), QString());
    for (const CameraModel& m : document_.cameraData().cameras)
        cameraBox_->addItem(QString(), toQ(m.id));
    cameraBox_->setMaximumWidth(settingEditWidth * 2);
    cameraLabel_->setBuddy(cameraBox_);
    cameraNote_ = new QLabel(box);
    const int cameraRow = static_cast<int>(CheckSettingId::illuminatorOffset) - rightFrom + 1;
    grid->addWidget(cameraLabel_, cameraRow, columnsPerSide);
    grid->addWidget(cameraBox_, cameraRow, columnsPerSide + 1, 1, 2);
    grid->addWidget(cameraNote_, cameraRow, columnsPerSide + 3);
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(columnsPerSide - 1, 12);
    grid->setColumnStretch(columnsPerSide + 3, 1);
    top->addWidget(box);

    message_ = new QLabel(this);
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::PlainText);
    QPalette warn = message_->palette();
    warn.setColor(QPalette::WindowText, QColor(0x9a, 0x10, 0x10));
    message_->setPalette(warn);
    message_->hide();
    top->addWidget(message_);

    camera_ = new QLabel(this);
    camera_->setTextFormat(Qt::PlainText);
    camera_->setWordWrap(true);
    camera_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(camera_);

    summary_ = new QLabel(this);
    summary_->setTextFormat(Qt::PlainText);
    // The frame check sits in the free end of the summary's line.
    auto* summaryLine = new QHBoxLayout;
    summaryLine->addWidget(summary_, 1);
    frameCheck_ = new QPushButton(this);
    frameCheck_->setObjectName(QStringLiteral("frameCheckButton"));
    connect(frameCheck_, &QPushButton::clicked, this, [this] { FrameCheckOpener::of(document_).open(this); });
    summaryLine->addWidget(frameCheck_);
    top->addLayout(summaryLine);

    // The straight answer, above the rules that give it: larger and bold, on the table's pass or
    // fail colour.
    answer_ = new QLabel(this);
    answer_->setObjectName(QStringLiteral("checksAnswer"));
    answer_->setTextFormat(Qt::PlainText);
    answer_->setWordWrap(true);
    answer_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    answer_->setMargin(4);
    answer_->setAutoFillBackground(true);
    QFont large = answer_->font();
    large.setBold(true);
    if (large.pointSizeF() > 0)
        large.setPointSizeF(large.pointSizeF() * 1.2);
    else
        large.setPixelSize(large.pixelSize() * 6 / 5);
    answer_->setFont(large);
    answer_->hide();
    top->addWidget(answer_);

    // What to change, found in the background, each with its button.
    changes_ = new ChangesPanel(this);
    changes_->setObjectName(QStringLiteral("checksChanges"));
    connect(changes_, &ChangesPanel::stepsChosen, this, &ChecksWindow::makeSteps);
    top->addWidget(changes_);

    table_ = new QTableWidget(0, columnCount, this);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->verticalHeader()->hide();
    table_->setWordWrap(false);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(columnRule, QHeaderView::Stretch);
    for (int c = 0; c < columnCount; ++c)
        table_->setHorizontalHeaderItem(c, new QTableWidgetItem);
    // Tab leaves the table in one step; the arrow keys still move within it.
    table_->setTabKeyNavigation(false);
    top->addWidget(table_, 1);

    readable_ = new QLabel(this);
    readable_->setTextFormat(Qt::PlainText);
    readable_->setWordWrap(true);
    readable_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont strong = readable_->font();
    strong.setBold(true);
    readable_->setFont(strong);
    top->addWidget(readable_);

    suggestions_ = new QLabel(this);
    suggestions_->setWordWrap(true);
    suggestions_->setTextFormat(Qt::PlainText);
    suggestions_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(suggestions_);

    panelArea_ = new QVBoxLayout;
    panelArea_->setContentsMargins(0, 0, 0, 0);
    top->addLayout(panelArea_);
    body_->setWidget(content);
    outer->addWidget(body_);

    connect(profileBox_, &QComboBox::currentIndexChanged, this, [this] {
        if (loading_)
            return;
        document_.setChoiceText(profileKey, profileBox_->currentData().toString());
        missingChoices_.clear();
        onChoiceChanged();
    });
    connect(scanBox_, &QComboBox::currentIndexChanged, this, [this] {
        if (loading_)
            return;
        document_.setChoiceText(scanKeyName, scanBox_->currentData().toString());
        onChoiceChanged();
    });
    connect(cameraBox_, &QComboBox::currentIndexChanged, this, [this] {
        if (loading_)
            return;
        document_.setChoiceText(cameraKeyName, cameraBox_->currentData().toString());
        onChoiceChanged();
    });
    connect(plateBox_, &QComboBox::currentIndexChanged, this, [this] {
        if (loading_)
            return;
        document_.setChoiceText(plateKey, plateBox_->currentData().toString());
        missingChoices_.clear();
        onChoiceChanged();
    });
}

void ChecksWindow::chooseCamera(const QString& id)
{
    const int found = cameraBox_->findData(id);
    if (found >= 0)
        cameraBox_->setCurrentIndex(found);
}

void ChecksWindow::fillChoiceNames()
{
    // Shown in the language spoken; chosen and stored by id.
    const std::vector<CameraModel>& cameras = document_.cameraData().cameras;
    for (std::size_t i = 0; cameraBox_ && i < cameras.size() && int(i) + 1 < cameraBox_->count(); ++i)
        cameraBox_->setItemText(int(i) + 1, data::shownName(cameras[i]));
    for (std::size_t i = 0; i < document_.checkData().profiles.size(); ++i)
        profileBox_->setItemText(int(i), data::shownProfileTitle(document_.checkData().profiles[i]));
    for (std::size_t i = 0; i < document_.checkData().plates.size(); ++i)
        plateBox_->setItemText(int(i), data::shownName(document_.checkData().plates[i]));
}

void ChecksWindow::retranslate()
{
    setWindowTitle(tr("Проверка установки"));
    profileLabel_->setText(tr("&Профиль:"));
    plateLabel_->setText(tr("&Номер:"));
    fillChoiceNames();
    settingsBox_->setTitle(tr("Настройки камеры (пустое поле — значение по умолчанию, указанное справа от него)"));
    for (const SettingInfo& info : settingInfos) {
        const SettingRow& r = rows_[index(info.id)];
        r.label->setText(shown(info.label));
        r.reset->setToolTip(tr("Вернуть значение по умолчанию"));
        r.reset->setAccessibleName(tr("По умолчанию: %1").arg(plainLabel(info)));
    }
    settingEdit(CheckSettingId::lens)
        ->setToolTip(tr("Пусто или «по расчёту» — фокусное расстояние из расчёта; 12 — объектив 12 мм; "
                        "2.8–12 — вариофокальный, выставленный как можно ближе к расчёту"));
    settingEdit(CheckSettingId::shutter)
        ->setToolTip(tr("Пусто или «авто» — самая длинная выдержка 1/n с, при которой смаз в пределах профиля по "
                        "всей видимой части зоны; «расчётная» — dt из расчёта; 1/1000 или 0.002 — заданная"));
    cameraLabel_->setText(tr("&Камера"));
    cameraBox_->setItemText(0, tr("своя"));
    cameraBox_->setToolTip(tr("Камера из каталога задаёт установленную камеру: разрешение, матрицу, развёртку, "
                              "частоту кадров, затвор, объектив и подсветку; заполненные поля важнее"));
    scanLabel_->setText(tr("&Развёртка"));
    scanBox_->setItemText(0, tr("по умолчанию"));
    scanBox_->setItemText(1, toQ(shownCheckText(scanText(ScanMode::progressive))));
    scanBox_->setItemText(2, toQ(shownCheckText(scanText(ScanMode::interlaced))));
    frameCheck_->setText(tr("Проверка по кадру…"));
    frameCheck_->setToolTip(tr("Проверить установленную камеру по углам номера на снятом ею кадре"));
    table_->horizontalHeaderItem(columnRule)->setText(tr("Правило"));
    // The points' names come from the core; with a result fillTable names them with their distances.
    if (!document_.checkResult()) {
        const CheckRows names = checkRows(CheckResult{});
        for (std::size_t i = 0; i < checkPointCount; ++i)
            table_->horizontalHeaderItem(columnNear + int(i))->setText(toQ(names.points[i].name));
    }
    table_->horizontalHeaderItem(columnLimit)->setText(tr("Предел"));
    table_->horizontalHeaderItem(columnStatus)->setText(tr("Итог"));
    table_->setAccessibleName(tr("Правила проверки"));
}

void ChecksWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::LanguageChange || !profileBox_)
        return;
    retranslate();
    // The results in the new language: the core's texts are made again from the last result;
    // the values typed stay as they are.
    if (shownIn_ == i18n::currentLanguage())
        return;
    stale_ = true;
    if (isVisible())
        refresh();
}

void ChecksWindow::loadChoices()
{
    loading_ = true;
    missingChoices_.clear();
    // A choice is stored by its id, or by its (Russian) name as older settings have it.
    auto choose = [&](QComboBox* combo, const char* key, const std::vector<std::string>& names,
                      MissingChoice::Kind kind) {
        const std::optional<QString> stored = document_.choiceText(key);
        if (!stored || stored->isEmpty() || combo->count() == 0) {
            combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
            return;
        }
        int found = combo->findData(*stored);
        for (std::size_t i = 0; found < 0 && i < names.size(); ++i)
            if (toQ(names[i]) == *stored)
                found = int(i);
        if (found < 0)
            found = combo->findText(*stored);
        if (found < 0) {
            missingChoices_.push_back({kind, *stored});
            found = 0;
        }
        combo->setCurrentIndex(found);
    };
    std::vector<std::string> profileNames, plateNames;
    for (const RecognizerProfile& p : document_.checkData().profiles)
        profileNames.push_back(p.name);
    for (const PlateStandard& p : document_.checkData().plates)
        plateNames.push_back(p.name);
    choose(profileBox_, profileKey, profileNames, MissingChoice::Kind::profile);
    choose(plateBox_, plateKey, plateNames, MissingChoice::Kind::plate);
    {
        const QString stored = document_.choiceText(cameraKeyName).trimmed();
        cameraBox_->setCurrentIndex(std::max(0, stored.isEmpty() ? 0 : cameraBox_->findData(stored)));
    }
    {
        const QString stored = document_.choiceText(scanKeyName).trimmed();
        const int found = stored.isEmpty() ? 0 : scanBox_->findData(stored);
        if (found < 0)
            missingChoices_.push_back({MissingChoice::Kind::scan, stored});
        scanBox_->setCurrentIndex(std::max(0, found));
    }
    for (const SettingInfo& info : settingInfos) {
        QLineEdit* edit = rows_[index(info.id)].edit;
        // Unchanged texts are left alone: an undo elsewhere keeps the cursor of the field typed in.
        if (const QString text = document_.choiceText(info.key); edit->text() != text)
            edit->setText(text);
        rows_[index(info.id)].reset->setEnabled(!edit->text().isEmpty());
    }
    loading_ = false;
}

CheckSettings ChecksWindow::settings() const
{
    return document_.checkSettings();
}

void ChecksWindow::onPassFinished()
{
    stale_ = true;
    if (isVisible())
        refresh();
}

void ChecksWindow::onChoiceChanged()
{
    stale_ = true;
    if (isVisible())
        refresh();
}

void ChecksWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (stale_)
        refresh();
}

void ChecksWindow::keyPressEvent(QKeyEvent* event)
{
    // F2 closes the window as it opened it.
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        hide();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ChecksWindow::refresh()
{
    stale_ = false;
    shownIn_ = i18n::currentLanguage();
    settingProblems_.clear();
    for (const SettingInfo& info : settingInfos) {
        const QString text = rows_[index(info.id)].edit->text().trimmed();
        if (text.isEmpty())
            continue;
        const std::string s = text.toStdString();
        QString need;
        if (info.kind == SettingKind::lens) {
            if (parseLens(s))
                continue;
            need = tr("нужно «по расчёту», фокусное расстояние, например 12, или диапазон, например 2.8–12");
        } else {
            if (parseSetting(info, s))
                continue;
            need = info.kind == SettingKind::pixel     ? tr("нужен размер пикселя в мкм, например 2.9 или 2.9x2.9")
                   : info.kind == SettingKind::shutter ? tr("нужно «авто», «расчётная» или время, например %1").arg(shown(info.example))
                   : info.zeroAllowed ? tr("нужно неотрицательное число, например %1").arg(shown(info.example))
                                      : tr("нужно положительное число, например %1").arg(shown(info.example));
        }
        settingProblems_ << tr("%1: «%2» не подходит (%3); пока взято значение по умолчанию.")
                                .arg(plainLabel(info), text, need);
    }
    fillDefaults();
    fillTable();
    fillTexts();
    showMessages();
    searchChanges();
    // New texts (and a panel added below) may need another width: the scroll area is not told.
    body_->updateGeometry();
    emit checked();
}

void ChecksWindow::fillDefaults()
{
    const std::optional<CheckResult>& result = document_.checkResult();
    const std::optional<CalcRecord>& record = document_.lastGoodRecord();
    const std::optional<CalcRecord>& typed = document_.lastGoodTyped();
    for (const SettingInfo& info : settingInfos) {
        QString value;
        QString placeholder;  // empty: the value
        QString note = shown(info.defaultNote);
        QString separator = QStringLiteral(", ");
        switch (info.id) {
        case CheckSettingId::lens:
            value = toQ(formatLens(LensChoice{}));
            if (result && result->camera.focalPlan > 0)
                note = tr("%1 мм").arg(toQ(formatReal(result->camera.focalPlan * 1000)));
            break;
        case CheckSettingId::shutter:
            // The automatic shutter's time beside its word, as the lens shows the plan's F.
            value = toQ(autoShutterText());
            if (result && result->automaticShutterS)
                note = toQ(formatShutter(*result->automaticShutterS));
            separator = QStringLiteral(": ");
            break;
        case CheckSettingId::fps:
            value = trimmed(defaultCameraFps, 2);
            break;
        case CheckSettingId::aperture:
            value = trimmed(defaultAperture, 2);
            break;
        case CheckSettingId::cocPx:
            // Without a circle the spot is held against the plate's stroke at each place. The
            // field says it in a word, so that it keeps the width of a number.
            if (result && result->sharpStrokeFactor && *result->sharpStrokeFactor != 1.0) {
                const QString factor = trimmed(*result->sharpStrokeFactor, 2);
                value = tr("%1 толщины штриха").arg(factor);
                placeholder = tr("%1 штриха").arg(factor);
            } else {
                value = tr("толщина штриха");
                placeholder = tr("штрих");
            }
            break;
        case CheckSettingId::focus:
            value = record ? toQ(formatFixed(std::hypot(record->L, record->HStand), 2)) : QString();
            break;
        case CheckSettingId::illuminatorRange:
            value = QStringLiteral("0");
            break;
        case CheckSettingId::illuminatorOffset:
            break;
        case CheckSettingId::pixel:
            // The plan's format's pixel (or the catalogue camera's) for the resolution installed.
            if (result && result->camera.pitchH > 0)
                value = toQ(formatTrimmed(result->camera.pitchH * 1e6, 2));
            if (result && result->camera.ownSensor)
                note = tr("матрица камеры");
            break;
        }
        const SettingRow& r = rows_[index(info.id)];
        r.edit->setPlaceholderText(placeholder.isEmpty() ? value : placeholder);
        fitPlaceholder(r.edit);
        QString text = !value.isEmpty() ? value
                       : info.id == CheckSettingId::illuminatorOffset ? tr("нет")
                                                                      : toQ(checkNotApplicable);
        if (!note.isEmpty())
            text += separator + note;
        r.defaultLabel->setText(text);
        r.defaultLabel->setToolTip(tr("По умолчанию: %1").arg(text));
    }
    // The scan follows the typed image height: the analog heights are interlaced.
    QString scan = tr("по высоте кадра");
    if (typed)
        scan = tr("%1 (%2 строк)").arg(toQ(shownCheckText(scanText(defaultScan(typed->cameraH))))).arg(typed->cameraH);
    scanDefault_->setText(scan);
    scanDefault_->setToolTip(tr("По умолчанию: %1").arg(scan));
}

void ChecksWindow::fillTable()
{
    const std::optional<CheckResult>& result = document_.checkResult();
    table_->clearSpans();
    // Every text as the report and kadrion-calc print it; here only laid out and coloured.
    const CheckRows rows = checkRows(result.value_or(CheckResult{}));
    for (std::size_t i = 0; i < checkPointCount; ++i) {
        QString text = toQ(rows.points[i].name);
        if (result)
            text += QLatin1Char('\n') + toQ(rows.points[i].distance);
        table_->setHorizontalHeaderItem(columnNear + int(i), new QTableWidgetItem(text));
    }
    if (!result) {
        table_->setRowCount(0);
        return;
    }
    // The palette's own grey for what is not a value, so it reads on the table's background.
    const QColor notValue = table_->palette().color(QPalette::PlaceholderText);
    table_->setRowCount(static_cast<int>(rows.rows.size()));
    int row = 0;
    for (const CheckRow& r : rows.rows) {
        table_->setItem(row, columnRule, cell(toQ(r.label), Qt::AlignLeft | Qt::AlignVCenter));
        if (r.zone) {
            for (int i = 0; i < 3; ++i)
                table_->setItem(row, columnNear + i, cell(QString()));
            table_->setItem(row, columnNear, cell(toQ(r.zoneValue), Qt::AlignCenter));
            table_->setSpan(row, columnNear, 1, 3);
        } else {
            for (std::size_t i = 0; i < checkPointCount; ++i) {
                QTableWidgetItem* item = nullptr;
                if (r.outOfFrame[i]) {
                    item = cell(toQ(r.values[i]), Qt::AlignCenter);
                    item->setForeground(notValue);
                } else {
                    item = cell(toQ(r.values[i]));
                }
                // The point where the rule is worst is named in the status; its value in bold.
                if (r.bold && static_cast<std::size_t>(*r.bold) == i) {
                    QFont bold = table_->font();
                    bold.setBold(true);
                    item->setFont(bold);
                }
                table_->setItem(row, columnNear + int(i), item);
            }
        }
        table_->setItem(row, columnLimit, cell(toQ(r.limit)));
        QTableWidgetItem* statusItem = cell(toQ(r.statusText()), Qt::AlignLeft | Qt::AlignVCenter);
        statusItem->setBackground(statusColours(r.status).tint);
        statusItem->setForeground(Qt::black);
        statusItem->setData(Qt::UserRole, QString::fromLatin1(statusKey(r.status)));
        if (!r.hint.empty())
            statusItem->setToolTip(tr("Что изменить: %1").arg(toQ(r.hint)));
        table_->setItem(row, columnStatus, statusItem);
        ++row;
    }
    table_->resizeRowsToContents();
}

void ChecksWindow::fillCameraNote()
{
    const std::optional<CameraModel>& m = document_.checkChoices().camera;
    if (!m) {
        cameraNote_->setText(tr("по полям"));
        return;
    }
    const QString shutter = m->shutter == ShutterKind::rolling
                                ? tr("построчный затвор %1 мс").arg(toQ(formatTrimmed(m->readoutS * 1000, 1)))
                                : tr("глобальный затвор");
    cameraNote_->setText(tr("%1 × %2, объектив %3, %4")
                             .arg(m->width)
                             .arg(m->height)
                             .arg(toQ(formatLens(m->lens)), shutter));
}

void ChecksWindow::fillTexts()
{
    const std::optional<CheckResult>& result = document_.checkResult();
    fillCameraNote();
    if (!result) {
        camera_->clear();
        summary_->clear();
        answer_->clear();
        answer_->hide();
        readable_->clear();
        suggestions_->clear();
        return;
    }
    const CheckResult& r = *result;
    camera_->setText(installedCameraText(r.camera, settings().lens));
    // The answer below says whether the plates are read; this line keeps the rules' worst status at
    // the three points, named as such so that the two never read as one verdict.
    summary_->setText(
        tr("Выдержка %1 с; правила в трёх точках: %2").arg(toQ(formatShutter(r.shutterS)), toQ(shownCheckText(statusText(r.worstStatus())))));
    answer_->setText(toQ(answerText(r.answer)));
    QPalette colours = answer_->palette();
    colours.setColor(QPalette::Window, statusColours(r.answer.reads ? CheckStatus::pass : CheckStatus::fail).tint);
    colours.setColor(QPalette::WindowText, Qt::black);
    answer_->setPalette(colours);
    answer_->setProperty("reads", r.answer.reads);
    answer_->show();
    readable_->setText(toQ(readableText(r.readable)));
    suggestions_->setText(checkNotes(r).join(QLatin1Char('\n')));
}

void ChecksWindow::searchChanges()
{
    const std::optional<RecalcInput>& input = document_.lastInput();
    // Only for the pass shown: after a failed pass the table keeps an older one.
    if (!document_.checkResult() || !document_.lastPassOk() || !input) {
        changes_->clear();
        return;
    }
    changes_->setPass(*input, document_.checkSettings(), document_.checkResult()->answer.reads);
}

void ChecksWindow::makeSteps(const std::vector<ChangeStep>& steps)
{
    const std::optional<RecalcInput>& input = document_.lastInput();
    std::optional<QString> h;
    std::optional<QString> l;
    // The change as one step, H and L typed into the main window included.
    document_.beginStep();
    for (const ChangeStep& s : steps) {
        const QString typed = QString::fromStdString(s.typed);
        switch (s.lever) {
        case Lever::shutter:
            // The automatic shutter is the empty field's.
            settingEdit(CheckSettingId::shutter)->setText(s.typed == automaticShutterTyped ? QString() : typed);
            break;
        case Lever::focal: settingEdit(CheckSettingId::lens)->setText(typed); break;
        case Lever::aperture: settingEdit(CheckSettingId::aperture)->setText(typed); break;
        case Lever::focus: settingEdit(CheckSettingId::focus)->setText(typed); break;
        case Lever::H: h = typed; break;
        case Lever::L: l = typed; break;
        case Lever::pair:
        case Lever::combination:
        case Lever::camera: break;
        }
    }
    if ((h || l) && input)
        emit placeChosen(h.value_or(QString::fromStdString(input->inputs.hStandText)),
                         l.value_or(QString::fromStdString(input->inputs.lText)));
    document_.endStep();
}

void ChecksWindow::showMessages()
{
    QStringList lines;
    if (!document_.lastGoodRecord())
        lines << tr("Нет правильного расчёта: проверьте параметры в главном окне.");
    else if (!document_.lastPassOk())
        lines << tr("Параметры в главном окне введены некорректно: показан последний правильный расчёт.");
    lines << settingProblems_;
    for (const MissingChoice& m : missingChoices_) {
        switch (m.kind) {
        case MissingChoice::Kind::profile:
            lines << tr("Профиль «%1» из настроек не найден; выбран «%2».").arg(m.stored, profileBox_->itemText(0));
            break;
        case MissingChoice::Kind::plate:
            lines << tr("Стандарт номера «%1» из настроек не найден; выбран «%2».")
                         .arg(m.stored, plateBox_->itemText(0));
            break;
        case MissingChoice::Kind::scan:
            lines << tr("Развёртка «%1» из настроек не известна; выбрана по умолчанию.").arg(m.stored);
            break;
        }
    }
    for (const data::DataProblem& p : document_.checkData().problems)
        lines << tr("Пропущено: %1").arg(p.text());
    message_->setText(lines.join(QLatin1Char('\n')));
    message_->setVisible(!lines.isEmpty());
}

}  // namespace kadrion
