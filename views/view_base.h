// SPDX-License-Identifier: GPL-3.0-or-later
// The base of the three diagram views: the view's copy of the record, the palette, the fonts,
// the buffered paint and the view frame.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMap>
#include <QSize>
#include <QString>
#include <QWidget>

#include "calc_record.h"
#include "colour.h"

class QPaintEvent;

namespace kadrion {

class Canvas;

// QColor of a palette colour.
QColor toQColor(Rgb colour);

// "Liberation Sans" (Arial's metric twin, with Cyrillic) at the pixel size whose measured
// QFontMetrics::height() equals cellHeight (ascent + descent, px); weight 400, 500 or 700.
QFont cellHeightFont(int cellHeight, int weight, bool underline = false);

// The pixel sizes cellHeightFont has chosen in this run, keyed "cell/weight" (e.g. "15/400"),
// so that the program can keep them between runs instead of searching at every start.
QMap<QString, int> cellHeightFontSizes();
// Sizes kept from an earlier run for the same font (see cellHeightFontIdentity): each is taken
// when it still measures its cell height, and searched for again otherwise.
void seedCellHeightFontSizes(const QMap<QString, int>& sizes);
// What the chosen sizes depend on: the family, style and revision of the font that
// "Liberation Sans" resolves to, and the Qt version. Empty when no font resolves.
QString cellHeightFontIdentity();

class CViewBase : public QWidget {
    Q_OBJECT
public:
    explicit CViewBase(QWidget* parent = nullptr);
    ~CViewBase() override;

    // Record hand-over: copy the record, set hasRecord, repaint at once (QWidget::repaint()).
    void setRecord(const CalcRecord& record);
    const CalcRecord& record() const { return record_; }
    bool hasRecord() const { return hasRecord_; }

    QColor backgroundColour() const { return toQColor(palette::background); }
    QColor textColour() const { return toQColor(palette::text); }
    QColor goodColour() const { return toQColor(palette::good); }
    QColor cautionColour() const { return toQColor(palette::caution); }
    QColor errorColour() const { return toQColor(palette::error); }
    QColor warningColour() const { return toQColor(palette::warning); }

    const QFont& normalFont() const { return normalFont_; }        // cell 15, weight 400
    const QFont& mediumFont() const { return mediumFont_; }        // cell 15, weight 500
    const QFont& underlineFont() const { return underlineFont_; }  // cell 15, weight 400, underlined
    const QFont& boldFont() const { return boldFont_; }            // cell 16, weight 700
    const QFont& smallFont() const { return smallFont_; }          // cell 12, weight 400
    const QFont& labelFont() const { return labelFont_; }          // cell 14, weight 400
    const QFont& largeFont() const { return largeFont_; }          // cell 20, weight 500

    // Draws the whole picture for a client area of w x h pixels onto canvas, as the paint does
    // (without the off-screen buffer). Lets tests and exports drive the drawing directly.
    void drawPicture(Canvas& canvas, int w, int h) const;

protected:
    void paintEvent(QPaintEvent* event) override;   // buffered: whole picture off-screen, one copy
    // Another language: the texts are worded when drawn, so a repaint shows it.
    void changeEvent(QEvent* event) override;
    virtual void paintPicture(Canvas& canvas, int w, int h) const = 0;

    // Background fill of the client area.
    void fillBackground(Canvas& canvas, int w, int h) const;
    // The 1 px grey outline of the client area.
    void drawViewFrame(Canvas& canvas, int w, int h) const;

    CalcRecord record_{};
    bool hasRecord_ = false;

private:
    QFont normalFont_;
    QFont mediumFont_;
    QFont underlineFont_;
    QFont boldFont_;
    QFont smallFont_;
    QFont labelFont_;
    QFont largeFont_;
};

// Draws a view off-screen at the given size exactly as its paint would (QWidget::render into an
// RGB32 image of that size). Works on hidden widgets and under QT_QPA_PLATFORM=offscreen. The
// view is resized to size for the render and given its previous size back afterwards.
QImage renderView(CViewBase& view, QSize size);

}  // namespace kadrion
