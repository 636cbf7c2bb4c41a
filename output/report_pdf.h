// SPDX-License-Identifier: GPL-3.0-or-later
// The site report: an A4 PDF in the program's language with the inputs, the computed parameters, the messages,
// the camera image and the road scheme drawn as vector pictures by the views' own paint, the
// sketch, the installer checks with their profile and plate standard, and what the figures assume. Real text, fonts embedded, written atomically.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

#include <optional>
#include <vector>

#include "cameras.h"
#include "changes.h"
#include "checks.h"
#include "lanes.h"
#include "plate_pose.h"
#include "recalc.h"
#include "report_sun.h"
#include "safe_write.h"
#include "save_jpeg.h"

class QWidget;

namespace kadrion {

// A frame check for the report: the frame (null when it could not be read: the table alone),
// the corners in its pixels, the check, and the frame's file as the user named it.
struct ReportFrameCheck {
    QImage frame;
    QString file;
    std::vector<FramePixel> corners;
    FrameVerification result;
    QString damage;     // the decoder's words when the frame was read with errors
};

// The frame check of corners clicked in the frame at imageFile (empty: none; read here, only a
// regular PNG or JPEG file) against the pass's records: the check is made for the frame's own
// size (imageWidth x imageRows when the file cannot be read; 0: the camera's).
ReportFrameCheck reportFrameCheck(const CalcRecord& computed, const CalcRecord& typed, const CheckSettings& settings,
                                  const QString& imageFile, const std::vector<FramePixel>& corners,
                                  int imageWidth = 0, int imageRows = 0);

struct ReportContent {
    QString siteName;       // the comment field; empty: no name
    QDateTime time;         // when the report is made (local time)
    RecalcInput input;      // the texts as typed, the scheme's size and mirroring
    RecalcResult result;    // the pass over input
    // The installer checks of a good pass and what they were run against; no table without them.
    std::optional<CheckResult> checks;
    CheckSettings checkSettings;
    // The lanes, when asked for (kadrion-calc's lane options, the checks window's open part).
    std::optional<LanesResult> lanes;
    // The frame check kept in the site or given to kadrion-calc; no section without one.
    std::optional<ReportFrameCheck> frameCheck;
    // The catalogue's cameras ranked for this site, when asked for; the catalogue names them.
    struct Ranking {
        std::vector<CameraRank> ranks;
        std::vector<CameraModel> catalogue;
    };
    std::optional<Ranking> ranking = {};
    // What to change, when the caller has searched it already; empty: the report searches it
    // where the plates are not read.
    std::optional<std::vector<CheckChange>> changes = {};
    // The sun against the camera, for a site placed in the world and given a heading.
    std::optional<ReportSun> sun = {};
};

inline const QString kReportFileFilter = QStringLiteral("PDF (*.pdf)");
inline const QString kReportDefaultSuffix = QStringLiteral("pdf");
// The notices' Russian texts; they are shown in the program's language.
inline const QString kReportSavedNotice = QStringLiteral("Отчёт сохранен: ");
inline const QString kReportNotSavedNotice = QStringLiteral("Отчёт не сохранен!");

// The snapshot's proposed name with ".pdf": "Lumvero-Кадрион[<comment or time>].pdf".
QString proposedReportName(const QString& comment, const QDateTime& localTime);
// For an open site: "<site> — dd.MM.yyyy.pdf", the name made fit for a file name.
QString proposedSiteReportName(const QString& siteName, const QDateTime& localTime);

// Draws the report and replaces path with it only when the whole file has been written; a
// failure leaves an existing file as it was and sets *error (names the file and why).
// Needs a QApplication (the views are widgets). `options` as data::writeFileSafely takes them.
bool writeReportPdf(const ReportContent& content, const QString& path, QString* error = nullptr,
                    const data::WriteOptions& options = {});

// Qt's save dialog for the report, titled "Отчёт PDF": filter "PDF (*.pdf)", suffix "pdf",
// overwrite confirmation.
class DialogReportFileChooser final : public DialogFileChooser {
public:
    DialogReportFileChooser()
        : DialogFileChooser({QString::fromUtf8(QT_TRANSLATE_NOOP("SaveFlow", "Отчёт PDF")), kReportFileFilter, kReportDefaultSuffix}) {}
};

// The save flow with writeReportPdf, as the snapshot's: proposes a name (the site's, when
// forSite, else the snapshot's), asks chooser, writes; notice "Отчёт сохранен: " with the full
// native path, or "Отчёт не сохранен!" followed by the file and the reason; nothing on cancel.
// The content's time is taken from clock (empty: the system clock).
SaveResult saveReportPdf(ReportContent content, QWidget* owner, SaveFileChooser& chooser,
                         const Clock& clock, const NoticeSink& notice, bool forSite = false);

}  // namespace kadrion
