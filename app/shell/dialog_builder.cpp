// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog_builder.h"

#include "kadrion_version.h"
#include "language.h"
#include "shell_resources.h"
#include "spin_bar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>

namespace kadrion {
namespace {

// Static texts this tall or taller wrap their words, as a multi-line static text does.
constexpr int kWrappingLabelHeightUnits = 16;

int roundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// A flat push button keeps a thin border: without one a flat Qt button reads as a plain label.
// A styled widget takes its colours from the application's palette, not the window's, so the
// black text of the colour rule is stated here too.
constexpr const char* kFlatButtonStyle =
    "QPushButton { border: 1px solid #8c96a0; background-color: #ffffff; color: #000000; padding: 0 4px; }"
    "QPushButton:hover { background-color: #e8f0fa; }"
    "QPushButton:pressed { background-color: #cfdcec; }"
    "QPushButton:default { border: 2px solid #5a7896; }"
    "QPushButton:disabled { color: #a0a0a0; border-color: #c0c8d0; }";

// Check boxes and radio buttons keep the narrow gap of the classic dialog between box and text
// (the fusion style leaves 6 px), so the longest options fit their template width.
constexpr int kChoiceLabelSpacingPx = 3;

class ChoiceStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_CheckBoxLabelSpacing || metric == PM_RadioButtonLabelSpacing)
            return kChoiceLabelSpacingPx;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// One style for every check box and radio button, owned by the application.
QStyle* choiceStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new ChoiceStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}

// A group box's frame runs through the middle of its title, as in the classic dialog; fusion puts
// the frame under the title, where it crowds the first row of controls.
constexpr const char* kGroupBoxStyle =
    "QGroupBox { border: 1px solid #a8b4c0; border-radius: 3px; margin-top: 6px; color: #000000; }"
    "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 7px; padding: 0 2px; }";

Qt::Alignment textAlignment(const ControlSpec& row)
{
    if (row.has(AlignCentre))
        return Qt::AlignHCenter;
    if (row.has(AlignRight))
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

// The property that ties a built control to its template row (its index in the table), so that
// the texts can be set again in another language.
constexpr const char* kRowProperty = "kadrionTemplateRow";

// The row's width in pixels: its rectangle, or its text where a FitText row's text is wider.
QRect rowRect(const ControlSpec& row, const QFont& font, DialogUnitScale scale)
{
    QRect rect = dialogUnitsToPixels(row.x, row.y, row.w, row.h, scale);
    if (row.has(FitText))
        rect.setWidth(std::max(rect.width(), QFontMetrics(font).horizontalAdvance(templateText(row.text))));
    return rect;
}

// Sets a built control's text from its row, in the language shown now.
void setControlText(const ControlSpec& row, QWidget* widget)
{
    const QString text = templateText(row.text);
    switch (row.kind) {
    case ControlKind::StaticText:
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(text);
        break;
    case ControlKind::RadioButton:
    case ControlKind::CheckBox:
    case ControlKind::PushButton:
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(text);
        break;
    case ControlKind::GroupBox:
        if (auto* box = qobject_cast<QGroupBox*>(widget))
            box->setTitle(text);
        break;
    case ControlKind::Bitmap:
        // The picture itself may carry words (the sketch's).
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setPixmap(templatePicture(QString::fromUtf8(row.text)));
        break;
    default: break;  // edits, frames and the icon carry no text of their own
    }
}

QWidget* makeControl(const ControlSpec& row, QWidget* parent)
{
    // A picture row's text names the picture: never translated.
    const QString text = row.kind == ControlKind::Bitmap ? QString::fromUtf8(row.text) : templateText(row.text);
    switch (row.kind) {
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(parent);
        edit->setAlignment(textAlignment(row) | Qt::AlignVCenter);
        // Edits share the dialog's background and black text, as every other control does.
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, kDialogBackground);
        palette.setColor(QPalette::Text, Qt::black);
        edit->setPalette(palette);
        if (row.has(DigitsOnly))
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        return edit;
    }
    case ControlKind::StaticText: {
        auto* label = new QLabel(text, parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(textAlignment(row) | Qt::AlignTop);
        label->setWordWrap(row.h >= kWrappingLabelHeightUnits);
        return label;
    }
    case ControlKind::RadioButton: {
        auto* radio = new QRadioButton(text, parent);
        radio->setAutoExclusive(false);  // exclusivity comes from the group
        radio->setStyle(choiceStyle());
        return radio;
    }
    case ControlKind::CheckBox: {
        auto* check = new QCheckBox(text, parent);
        check->setStyle(choiceStyle());
        return check;
    }
    case ControlKind::PushButton: {
        auto* button = new QPushButton(text, parent);
        button->setDefault(row.has(DefaultButton));
        if (row.has(Flat))
            button->setStyleSheet(QString::fromLatin1(kFlatButtonStyle));
        return button;
    }
    case ControlKind::GroupBox: {
        auto* box = new QGroupBox(text, parent);
        box->setStyleSheet(QString::fromLatin1(kGroupBoxStyle));
        return box;
    }
    case ControlKind::Frame: {
        auto* frame = new QFrame(parent);
        QPalette palette = frame->palette();
        palette.setColor(QPalette::Window, Qt::black);
        frame->setPalette(palette);
        frame->setAutoFillBackground(true);
        return frame;
    }
    case ControlKind::SpinBar:
        return new SpinBar(parent);
    case ControlKind::Bitmap: {
        auto* label = new QLabel(parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setPixmap(templatePicture(text));
        return label;
    }
    case ControlKind::Icon: {
        auto* label = new QLabel(parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setPixmap(programIconPixmap(kAboutIconSizePx));
        return label;
    }
    }
    return new QWidget(parent);
}

}  // namespace

QPalette dialogPalette()
{
    // Qt's own light palette (what a desktop without a theme gives), so that a dark desktop
    // palette changes nothing in the window.
    const QColor window(239, 239, 239);
    const QColor light = window.lighter(150);
    const QColor mid = window.darker(130);
    const QColor dark = window.darker(150);
    const QColor shadow = dark.darker(135);
    const QColor disabledText(190, 190, 190);
    QPalette palette(Qt::black, window, light, dark, mid, Qt::black, Qt::white);
    palette.setBrush(QPalette::Midlight, mid.lighter(110));
    palette.setBrush(QPalette::Button, window);
    palette.setBrush(QPalette::Shadow, shadow);
    palette.setBrush(QPalette::HighlightedText, Qt::white);
    palette.setBrush(QPalette::Disabled, QPalette::Text, disabledText);
    palette.setBrush(QPalette::Disabled, QPalette::WindowText, disabledText);
    palette.setBrush(QPalette::Disabled, QPalette::ButtonText, disabledText);
    palette.setBrush(QPalette::Disabled, QPalette::Base, window);
    palette.setBrush(QPalette::Disabled, QPalette::Dark, QColor(209, 209, 209).darker(110));
    palette.setBrush(QPalette::Disabled, QPalette::Shadow, shadow.lighter(150));
    palette.setBrush(QPalette::Active, QPalette::Highlight, QColor(48, 140, 198));
    palette.setBrush(QPalette::Inactive, QPalette::Highlight, QColor(145, 141, 126));
    palette.setBrush(QPalette::Disabled, QPalette::Highlight, QColor(145, 141, 126));
    palette.setBrush(QPalette::Link, QColor(0, 0, 255));
    palette.setBrush(QPalette::LinkVisited, QColor(255, 0, 255));
    palette.setBrush(QPalette::ToolTipBase, QColor(255, 255, 220));
    palette.setBrush(QPalette::ToolTipText, Qt::black);
    // The rule itself: black text on the dialogs' background.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, kDialogBackground);
        palette.setColor(group, QPalette::WindowText, Qt::black);
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, kDialogBackground);
    return palette;
}

QRect dialogUnitsToPixels(int x, int y, int w, int h) { return dialogUnitsToPixels(x, y, w, h, kDialogFontUnits); }

QRect dialogUnitsToPixels(int x, int y, int w, int h, DialogUnitScale scale)
{
    const int left = roundHalfUp(x * scale.x);
    const int top = roundHalfUp(y * scale.y);
    const int right = roundHalfUp((x + w) * scale.x);
    const int bottom = roundHalfUp((y + h) * scale.y);
    return QRect(left, top, right - left, bottom - top);
}

DialogUnitScale dialogUnitScale(const QFont& font)
{
    const QFontMetrics metrics(font);
    const QFontMetricsF exact(font);
    const int alphabetWidth =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    const int baseWidth = (alphabetWidth / 26 + 1) / 2;
    // A character cell holds the whole ascent and descent, each rounded up to a pixel.
    const int baseHeight = static_cast<int>(std::ceil(exact.ascent()) + std::ceil(exact.descent()));
    if (baseWidth <= 0 || baseHeight <= 0)
        return kDialogFontUnits;
    return {baseWidth / 4.0, baseHeight / 8.0};
}

QFont dialogFont(const DialogTemplate& tpl)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(tpl.fontPointSize > 0 ? tpl.fontPointSize : 8);
    return font;
}

QSize dialogPixelSize(const DialogTemplate& tpl) { return dialogPixelSize(tpl, dialogFont(tpl)); }

QSize dialogPixelSize(const DialogTemplate& tpl, const QFont& font)
{
    // The units come from the font actually drawn: Liberation Sans gives the standard 6 x 13
    // base units; a wider stand-in, where it is missing, gives a larger window with every text
    // still whole.
    return dialogUnitsToPixels(0, 0, tpl.width, tpl.height, dialogUnitScale(font)).size();
}

BuiltDialog buildDialog(const DialogTemplate& tpl, QWidget* parent) { return buildDialog(tpl, parent, dialogFont(tpl)); }

BuiltDialog buildDialog(const DialogTemplate& tpl, QWidget* parent, const QFont& font)
{
    BuiltDialog built;
    const DialogUnitScale scale = dialogUnitScale(font);
    parent->setFont(font);
    if (tpl.caption && *tpl.caption)
        parent->setWindowTitle(templateText(tpl.caption));
    parent->resize(dialogPixelSize(tpl, font));

    QButtonGroup* openGroup = nullptr;  // the radio group that the rows since the last start belong to
    bool groupStarted = false;
    for (const ControlSpec& row : tpl.controls) {
        if (row.has(GroupStart)) {
            openGroup = nullptr;
            groupStarted = true;
        }
        QWidget* widget = makeControl(row, parent);
        widget->setGeometry(rowRect(row, font, scale));
        widget->setProperty(kRowProperty, int(&row - tpl.controls.data()));
        widget->setEnabled(!row.has(Disabled));
        widget->setVisible(!row.has(Hidden));

        if (row.kind == ControlKind::RadioButton && groupStarted) {
            if (!openGroup) {
                openGroup = new QButtonGroup(parent);
                openGroup->setExclusive(true);
                built.radioGroups_.push_back(openGroup);
            }
            openGroup->addButton(static_cast<QAbstractButton*>(widget), int(openGroup->buttons().size()));
        }
        if (row.id == kNoId)
            built.anonymous_.push_back(widget);
        else
            built.byId_.insert(row.id, widget);
        built.all_.emplace_back(&row, widget);
    }
    return built;
}

QString templateText(const char* source)
{
    if (!source || !*source)
        return {};
    return i18n::translate("DialogTemplates", source);
}

void retranslateDialog(const DialogTemplate& tpl, QWidget* parent)
{
    if (tpl.caption && *tpl.caption)
        parent->setWindowTitle(templateText(tpl.caption));
    const QFont font = parent->font();
    const DialogUnitScale scale = dialogUnitScale(font);
    for (QWidget* widget : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        bool ok = false;
        const int index = widget->property(kRowProperty).toInt(&ok);
        if (!ok || index < 0 || std::size_t(index) >= tpl.controls.size())
            continue;
        const ControlSpec& row = tpl.controls[std::size_t(index)];
        setControlText(row, widget);
        if (row.has(FitText))
            widget->resize(rowRect(row, font, scale).width(), widget->height());
    }
}

// The one place where the controls of a built template are found by their ids.
struct ControlBinder {
    const BuiltDialog& built;

    template <class T>
    void operator()(T*& slot, int id) const
    {
        slot = qobject_cast<T*>(built.byId_.value(id, nullptr));
        Q_ASSERT(slot);
    }
    // The radio group of the button with this id.
    void operator()(QButtonGroup*& slot, int buttonId) const
    {
        auto* button = qobject_cast<QAbstractButton*>(built.byId_.value(buttonId, nullptr));
        slot = button ? button->group() : nullptr;
        Q_ASSERT(slot);
    }
};

MainDialogControls buildMainDialog(QWidget* parent)
{
    const BuiltDialog built = buildDialog(mainDialogTemplate(), parent);
    const ControlBinder bind{built};
    MainDialogControls c;
    bind(c.hStand, ctl::HStand);
    bind(c.l, ctl::L);
    bind(c.h, ctl::h);
    bind(c.roadWidth, ctl::RoadWidth);
    bind(c.v, ctl::V);
    bind(c.n, ctl::N);
    bind(c.cameraW, ctl::CameraW);
    bind(c.cameraH, ctl::CameraH);
    bind(c.fo, ctl::Fo);
    bind(c.dOpt, ctl::DOpt);
    bind(c.comment, ctl::Comment);
    bind(c.hStandSpin, ctl::SpinHStand);
    bind(c.lSpin, ctl::SpinL);
    bind(c.hSpin, ctl::Spinh);
    bind(c.roadWidthSpin, ctl::SpinRoadWidth);
    bind(c.vSpin, ctl::SpinV);
    bind(c.nSpin, ctl::SpinN);
    bind(c.cameraType, ctl::CameraAnalog);
    bind(c.matrix, ctl::Matrix14);
    bind(c.picture, ctl::PictureSketch);
    bind(c.range12, ctl::Range12);
    bind(c.range23, ctl::Range23);
    bind(c.range13, ctl::Range13);
    bind(c.range123, ctl::Range123);
    bind(c.enlargedZone, ctl::EnlargedZone);
    bind(c.optimiseFo, ctl::OptimiseFo);
    bind(c.showCar, ctl::ShowCar);
    bind(c.showPath, ctl::ShowPath);
    bind(c.showInfo, ctl::ShowInfo);
    bind(c.cameraLeft, ctl::CameraLeft);
    bind(c.talvira, ctl::Talvira);
    bind(c.test1, ctl::Test1);
    bind(c.help, ctl::Help);
    bind(c.save, ctl::Save);
    bind(c.print, ctl::Print);
    bind(c.exit, ctl::Ok);
    bind(c.commentLabel, ctl::CommentLabel);
    bind(c.layoutUnit, ctl::LayoutUnit);
    bind(c.statsFrame, ctl::StatsFrame);
    bind(c.schemeFrame, ctl::SchemeFrame);
    bind(c.cameraFrame, ctl::CameraFrame);
    bind(c.sketch, ctl::Sketch);
    return c;
}

QPushButton* addFlatButton(QWidget* parent, const char* text, int x, int y, int w, int h)
{
    const ControlSpec row{kNoId, ControlKind::PushButton, text, x, y, w, h, Flat};
    auto* button = static_cast<QPushButton*>(makeControl(row, parent));
    button->setGeometry(dialogUnitsToPixels(x, y, w, h));
    button->show();
    return button;
}

QPushButton* buildAboutDialog(QWidget* parent)
{
    QPushButton* ok = nullptr;
    QLabel* version = nullptr;
    const BuiltDialog built = buildDialog(aboutDialogTemplate(), parent);
    ControlBinder{built}(ok, ctl::Ok);
    ControlBinder{built}(version, ctl::AboutVersion);
    // The table's line joins the version in at compile time; a translation takes it as %1.
    version->setText(i18n::translate("DialogTemplates", "Lumvero Кадрион, версия %1").arg(QLatin1String(programVersion)));
    return ok;
}

QLabel* buildNoticeDialog(QWidget* parent)
{
    QLabel* text = nullptr;
    ControlBinder{buildDialog(noticeDialogTemplate(), parent)}(text, ctl::NoticeText);
    return text;
}

}  // namespace kadrion
