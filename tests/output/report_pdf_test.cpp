// SPDX-License-Identifier: GPL-3.0-or-later
// The site report: pages, searchable texts (the site, the date, the inputs, the computed values,
// the messages, the texts inside the drawings), pictures drawn as vectors, and that a failed
// write never replaces or damages a file. Checked with poppler's pdfinfo, pdftotext, pdfimages
// and pdftoppm.
#include "report_pdf.h"
#include "test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <ostream>

#include <sys/resource.h>

#include "stats_text.h"
#include "text_rules.h"
#include "validation.h"

namespace kadrion::test {
namespace {

const QDateTime kMarch15(QDate(2026, 3, 15), QTime(9, 41, 0));
const QByteArray kOldContent("an older report, kept\n");

QString runTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool popplerMissing()
{
    for (const char* tool : {"pdftoppm", "pdftotext", "pdfinfo", "pdfimages"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return true;
    return false;
}

ReportContent content(const QString& site, void (*edit)(DialogInputs&) = nullptr)
{
    ReportContent c;
    c.siteName = site;
    c.time = kMarch15;
    c.input.inputs = inputsFromSettings(ViewFlags{}, defaultRecord());
    c.input.inputs.showCarCheck = c.input.inputs.showPathCheck = c.input.inputs.showInfoCheck = 1;
    if (edit)
        edit(c.input.inputs);
    c.result = recalculate(c.input);
    return c;
}

// Pixels clearly coloured (not white, grey or black), over a page.
int colouredPixels(const QImage& page)
{
    int count = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            const int hi = std::max({c.red(), c.green(), c.blue()});
            const int lo = std::min({c.red(), c.green(), c.blue()});
            if (hi - lo > 30)
                ++count;
        }
    return count;
}

class ReportPdfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (popplerMissing())
            GTEST_SKIP() << "poppler-utils (pdftoppm, pdftotext, pdfinfo, pdfimages) are not installed";
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

struct TextCase {
    const char* label;
    QString site;
    void (*edit)(DialogInputs&);
    QStringList expected;   // besides the computed table's values, which every good pass shows
    int colouredPerMille;   // least share of a page's area in colour, over all pages
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.label; }

class ReportTexts : public ReportPdfTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ReportTexts, AreRealTextOverSeveralPagesWithVectorPictures)
{
    const TextCase& c = GetParam();
    const ReportContent report = content(c.site, c.edit);
    const QString pdf = path(QStringLiteral("report.pdf"));
    QString error;
    ASSERT_TRUE(writeReportPdf(report, pdf, &error)) << error.toStdString();

    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QStringLiteral("Page size:      595.276 x 841.89 pts (A4)"))
                || info.contains(QStringLiteral("(A4)")))
        << info.toStdString();
    const QString fonts = runTool(QStringLiteral("pdffonts"), {pdf});
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSans"))) << fonts.toStdString();

    // Text as a reader finds it: every value, the drawings' own labels included.
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
    QStringList expected = c.expected;
    expected << QStringLiteral("15.03.2026 09:41") << QStringLiteral("Исходные данные")
             << QStringLiteral("Предупреждения и рекомендации");
    if (report.result.ok) {
        // Labels the views draw: the pictures hold real text too.
        expected << QStringLiteral("Зона распознавания")
                 << QStringLiteral("dL = %1 м").arg(QString::fromStdString(formatFixed(report.result.record.dL, 1)));
    }
    if (report.result.ok)
        for (const StatsRow& row : statsRows(report.result.record))
            expected << QString::fromStdString(row.label) << QString::fromStdString(row.value).simplified();
    for (const WarningEntry& e : report.result.warnings.entries())
        for (const std::string& line : e.texts)
            if (!line.empty())
                expected << QString::fromStdString(line).simplified();
    for (const QString& part : expected)
        EXPECT_TRUE(text.contains(part)) << "missing: " << part.toStdString();
    // Nothing the window hides or keeps to itself: the camera's type, the scheme's pixels, an Fo of 0.
    for (const QString& part : {QStringLiteral("Тип камеры"), QStringLiteral("Схема дороги, пикс"), QStringLiteral("(Fo)")})
        EXPECT_FALSE(text.contains(part)) << "present: " << part.toStdString();

    // The pictures are drawings, not embedded images.
    const QString images = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    EXPECT_EQ(images.split(u'\n', Qt::SkipEmptyParts).size(), 2) << "only the list's heading: " << images.toStdString();

    // Rendered back: more than one page, and the drawings show in colour.
    const QString prefix = path(QStringLiteral("page"));
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), pdf, prefix});
    const QStringList pages = QDir(dir.path()).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name);
    ASSERT_GE(pages.size(), 2);
    int coloured = 0;
    int area = 0;
    for (const QString& name : pages) {
        const QImage page(dir.filePath(name));
        ASSERT_FALSE(page.isNull());
        EXPECT_LT(page.width(), page.height()) << "portrait";
        coloured += colouredPixels(page);
        area = page.width() * page.height();
    }
    EXPECT_GT(coloured, area / 1000 * c.colouredPerMille) << "the drawings are missing";
}

INSTANTIATE_TEST_SUITE_P(
    Passes, ReportTexts,
    ::testing::Values(
        TextCase{"first run with a Cyrillic site name", QStringLiteral("Северный въезд, полоса 2"), nullptr,
                 {QStringLiteral("Северный въезд, полоса 2"), QStringLiteral("768 × 576")}, 25},
        TextCase{"a fast road with warnings, IP camera",
                 QString(),
                 [](DialogInputs& in) {
                     in.vText = "120";
                     in.cameraWText = "1920";
                     in.cameraHText = "1080";
                     in.cameraTypeIndex = 1;
                 },
                 {QStringLiteral("без названия"), QStringLiteral("1920 × 1080")}, 25},
        TextCase{"invalid parameters", QStringLiteral("Ошибка"),
                 [](DialogInputs& in) { in.hStandText = "abc"; },
                 {QStringLiteral("Неверно заданы параметры"), QStringLiteral("abc")},
                 10}));   // the sketch alone: the views have no record to draw

TEST_F(ReportPdfTest, ChecksTableNamesTheProfileAndStandardAndRatesInWords)
{
    ReportContent report = content(QStringLiteral("Площадка с проверкой"));
    ASSERT_TRUE(report.result.ok);
    RecognizerProfile profile;
    profile.id = "test";
    profile.name = "Проверочный профиль";
    profile.setRule(RuleId::minPlatePx, RuleLimit{1000, std::nullopt});   // fails
    profile.setRule(RuleId::maxVerticalDeg, RuleLimit{60, std::nullopt});  // passes
    PlateStandard plate;
    plate.id = "ru";
    plate.name = "Проверочный стандарт";
    plate.widthM = 0.52;
    plate.heightM = 0.112;
    plate.charHeightM = 0.058;
    plate.strokeM = 0.009;
    report.checkSettings.profile = profile;
    report.checkSettings.plate = plate;
    report.checks = runInstallerChecks(report.result.record, report.result.dialogRecord, report.checkSettings);

    const QString pdf = path(QStringLiteral("checks.pdf"));
    QString error;
    ASSERT_TRUE(writeReportPdf(report, pdf, &error)) << error.toStdString();
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
    for (const QString& part :
         {QStringLiteral("Проверка установки"), QStringLiteral("«Проверочный профиль»; стандарт номера"),
          QStringLiteral("Камера: 768 × 576, чересстрочная, 25 кадр/с (50 полей/с); объектив по расчёту, F = 29.32 мм."),
          QStringLiteral("Ближняя, 10.71 м"),
          QStringLiteral("«Проверочный стандарт»"), QStringLiteral("Ширина номера, пикс"),
          QStringLiteral("не менее 1000"), QStringLiteral("не выполнено"), QStringLiteral("Угол по вертикали"),
          QStringLiteral("не более 60"), QStringLiteral("норма"),
          QStringLiteral("Что изменить: Ширина номера, пикс: больше пикселей на номере — длиннее фокусное "
                         "расстояние или выше разрешение."),
          QStringLiteral("Читаемого участка нет: в оптимальной точке нарушено правило «Ширина номера»")})
        EXPECT_TRUE(text.contains(part)) << "missing: " << part.toStdString();
    // The first page names the checks' verdict under the calculation's own warnings, so it never
    // says "none" above a section of failures.
    const QString firstPage =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")})
            .simplified();
    const QString warnings = firstPage.section(QStringLiteral("Предупреждения и рекомендации"), 1);
    EXPECT_FALSE(warnings.startsWith(QStringLiteral("Нет."))) << warnings.toStdString();
    EXPECT_TRUE(warnings.contains(QStringLiteral("Проверка установки: не выполнено ")));
    EXPECT_TRUE(warnings.contains(QStringLiteral("(Ширина номера")));
    // The answer comes first there, then what to change, before the rules at the three points.
    EXPECT_TRUE(warnings.contains(QStringLiteral("Номера не читаются: нарушено правило «Ширина номера»: 160 пикс (нужно не менее 1000) "
                                                  "Чтобы номера читались: ")))
        << warnings.toStdString();
    EXPECT_GT(warnings.indexOf(QStringLiteral("Проверка установки: не выполнено ")),
              warnings.indexOf(QStringLiteral("Чтобы номера читались: ")));
    EXPECT_TRUE(warnings.contains(QStringLiteral("Подробности — в разделе «Проверка установки».")));
    // Without checks there is no such section, and no verdict.
    report.checks.reset();
    ASSERT_TRUE(writeReportPdf(report, pdf, &error));
    EXPECT_FALSE(runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("Проверка установки")));
}

// With the lanes asked for: each lane's frames and the least gap at the optimum point per class;
// without, no such section.
TEST_F(ReportPdfTest, LanesCarryFramesPerLaneAndTheGapAtTheOptimum)
{
    ReportContent report = content(QStringLiteral("Площадка с полосами"));
    ASSERT_TRUE(report.result.ok);
    report.checkSettings.plate = PlateStandard{"ru", "ru", 0.52, 0.112, 0.058, 0.009, 30.0};
    report.checks = runInstallerChecks(report.result.record, report.result.dialogRecord, report.checkSettings);
    const std::vector<VehicleClass> classes{{"car", "легковой", 1.5, 1.8, 4.5}};
    LanesResult lanes = analyseLanes(report.result.record, report.result.dialogRecord, report.checkSettings,
                                     *report.checks, LaneSettings{2, {}, {}}, classes);
    // Frames written by hand, so the table's cells are known.
    lanes.lanes[0].readable.frames = 7;
    lanes.following[0].gapM[1] = 3.25;
    report.lanes = lanes;
    const QString pdf = path(QStringLiteral("lanes.pdf"));
    QString error;
    ASSERT_TRUE(writeReportPdf(report, pdf, &error)) << error.toStdString();
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
    for (const QString& part : {QStringLiteral("Полосы и помехи"), QStringLiteral("1 (расчётная)"), QStringLiteral("7"),
                                QStringLiteral("Машина впереди"), QStringLiteral("легковой"), QStringLiteral("3.2")})
        EXPECT_TRUE(text.contains(part)) << "missing: " << part.toStdString();
    report.lanes.reset();
    ASSERT_TRUE(writeReportPdf(report, pdf, &error));
    EXPECT_FALSE(runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("Полосы и помехи")));
}

// A frame check: the frame as one more picture with the table below it; a frame that cannot be
// read leaves the table alone and says so; none, no section.
TEST_F(ReportPdfTest, FrameCheckShowsTheFrameAndTheMeasuredAgainstPlannedTable)
{
    ReportContent report = content(QStringLiteral("Площадка с кадром"));
    ASSERT_TRUE(report.result.ok);
    report.checkSettings.plate = PlateStandard{"ru", "ru", 0.52, 0.112, 0.058, 0.009, 30.0};
    const CalcRecord& camera = report.result.record;
    QImage image(camera.cameraW, camera.cameraH, QImage::Format_RGB32);
    image.fill(QColor(90, 90, 100));
    const QString frame = path(QStringLiteral("въезд.png"));
    ASSERT_TRUE(image.save(frame));
    const std::vector<FramePixel> corners{{300, 300}, {420, 302}, {419, 327}, {300, 325}};
    const QString pdf = path(QStringLiteral("frame.pdf"));
    QString error;
    ASSERT_TRUE(writeReportPdf(report, pdf, &error)) << error.toStdString();
    EXPECT_FALSE(runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("Проверка по кадру")));
    const int imagesBefore = int(runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).count(u'\n'));

    report.frameCheck = reportFrameCheck(report.result.record, report.result.dialogRecord, report.checkSettings,
                                         frame, corners);
    ASSERT_TRUE(report.frameCheck->result.ok()) << report.frameCheck->result.pose.error;
    EXPECT_EQ(report.frameCheck->frame.size(), image.size());
    ASSERT_TRUE(writeReportPdf(report, pdf, &error)) << error.toStdString();
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
    for (const QString& part : {QStringLiteral("Проверка по кадру"), QStringLiteral("Кадр: въезд.png"),
                                QStringLiteral("По кадру"), QStringLiteral("Разница"),
                                QStringLiteral("Ширина номера, пикс"), QStringLiteral("Итог по кадру:")})
        EXPECT_TRUE(text.contains(part)) << "missing: " << part.toStdString();
    EXPECT_EQ(int(runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).count(u'\n')), imagesBefore + 1);

    // The frame gone: the table stays, the frame is named as not read.
    report.frameCheck = reportFrameCheck(report.result.record, report.result.dialogRecord, report.checkSettings,
                                         path(QStringLiteral("нет.png")), corners, camera.cameraW, camera.cameraH);
    EXPECT_TRUE(report.frameCheck->frame.isNull());
    ASSERT_TRUE(writeReportPdf(report, pdf, &error)) << error.toStdString();
    const QString alone = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
    EXPECT_TRUE(alone.contains(QStringLiteral("не прочитан: показана только таблица")));
    EXPECT_TRUE(alone.contains(QStringLiteral("Ширина номера, пикс")));
    EXPECT_FALSE(text.contains(QStringLiteral("прочитан с ошибками")));

    // A JPEG cut short decodes, its lower part grey, with only the decoder's warning: the report
    // shows what was read and says so above the table.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(image.save(&buffer, "JPG", 90));
    const QString cut = path(QStringLiteral("обрезан.jpg"));
    {
        QFile file(cut);
        const QByteArray half = jpeg.left(jpeg.size() / 2);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(half) == half.size());
    }
    report.frameCheck = reportFrameCheck(report.result.record, report.result.dialogRecord, report.checkSettings, cut,
                                         corners);
    EXPECT_EQ(report.frameCheck->frame.size(), image.size());
    EXPECT_TRUE(report.frameCheck->damage.startsWith(QStringLiteral("Corrupt JPEG data")))
        << report.frameCheck->damage.toStdString();
    ASSERT_TRUE(report.frameCheck->result.ok()) << report.frameCheck->result.pose.error;
    ASSERT_TRUE(writeReportPdf(report, pdf, &error)) << error.toStdString();
    const QString damaged = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
    EXPECT_TRUE(damaged.contains(QStringLiteral("Кадр «обрезан.jpg» прочитан с ошибками"))) << damaged.toStdString();
    EXPECT_TRUE(damaged.contains(QStringLiteral("Ширина номера, пикс")));
}

struct InstalledCase {
    const char* name;
    void (*edit)(DialogInputs&);
    LensChoice lens;
    std::optional<ScanMode> scan;
    QStringList parts;      // in the report's text
    QStringList absent;     // not in it
    const char* answer;     // the checks' first line, right under their heading
};
void PrintTo(const InstalledCase& c, std::ostream* os) { *os << c.name; }

class ReportInstalled : public ReportPdfTest, public ::testing::WithParamInterface<InstalledCase> {};

// The checks' section carries the camera as mounted, the readable stretch in words and the plates
// it does not see.
TEST_P(ReportInstalled, CarriesTheCameraTheReadableStretchAndPlatesOutOfFrame)
{
    const InstalledCase& c = GetParam();
    ReportContent report = content(QStringLiteral("Камера"), c.edit);
    ASSERT_TRUE(report.result.ok);
    CheckSettings& s = report.checkSettings;
    s.profile.id = "soft";
    s.profile.name = "Мягкий";
    s.profile.setRule(RuleId::minCharPx, RuleLimit{10, std::nullopt});
    s.profile.setRule(RuleId::maxBlurPx, RuleLimit{3, std::nullopt});
    s.plate = PlateStandard{"ru", "Российский", 0.520, 0.112, 0.058, 0.009, 30.0};
    s.shutterS = 0.001;
    s.lens = c.lens;
    s.scan = c.scan;
    report.checks = runInstallerChecks(report.result.record, report.result.dialogRecord, s);

    const QString pdf = path(QStringLiteral("installed.pdf"));
    QString error;
    ASSERT_TRUE(writeReportPdf(report, pdf, &error)) << error.toStdString();
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
    for (const QString& part : c.parts)
        EXPECT_TRUE(text.contains(part)) << "missing: " << part.toStdString();
    for (const QString& part : c.absent)
        EXPECT_FALSE(text.contains(part)) << "present: " << part.toStdString();
    // Right under the heading; what to change, when the plates are not read, before the profile.
    const QString answered = QStringLiteral("Проверка установки %1 ").arg(QString::fromUtf8(c.answer));
    ASSERT_TRUE(text.contains(answered)) << text.toStdString();
    const QString after = text.section(answered, 1);
    EXPECT_TRUE(after.startsWith(QStringLiteral("Профиль распознавания")) || after.startsWith(QStringLiteral("Чтобы номера читались: ")))
        << after.left(200).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportInstalled,
    ::testing::Values(
        InstalledCase{"progressive varifocal with a readable stretch", nullptr, LensChoice::varifocal(0.0028, 0.012),
                      ScanMode::progressive,
                      {QStringLiteral("Камера: 768 × 576, прогрессивная, 25 кадр/с; объектив 2.8–12 мм, выставлен на 12 "
                                      "мм (по расчёту 29.32 мм)."),
                       QStringLiteral("Читаемый участок 7.2–10.8 м (путь 3.7 м): 13 кадров")},
                      {QStringLiteral("вне кадра"), QStringLiteral("Читаемого участка нет")},
                      "Номера читаются: 7.2–10.8 м, 13 кадров (нужно 1)"},
        InstalledCase{"a wide offset: near and far move into frame",
                      [](DialogInputs& in) {
                          in.hStandText = "4";
                          in.lText = "15";
                          in.hText = "8";
                      },
                      LensChoice{}, std::nullopt,
                      // The camera sees the plate only about the optimum point: the near and far
                      // points are the first and last places of the zone where it is whole.
                      {QStringLiteral("Ближняя, 13.81 м"), QStringLiteral("16.49 м"),
                       QStringLiteral("Читаемый участок 13.8–15.3 м (путь 1.8 м): 12 кадров")},
                      {QStringLiteral("вне кадра"), QStringLiteral("Читаемого участка нет")},
                      "Номера читаются: 13.8–15.3 м, 12 кадров (нужно 1)"},
        InstalledCase{"a 4 mm lens: characters too small to read", nullptr, LensChoice::fixed(0.004), std::nullopt,
                      {QStringLiteral("Читаемого участка нет")},
                      {},
                      // The characters are 8.9 px at the optimum point through the plan's 29.32 mm, so
                      // 8.9 * 4 / 29.32 = 1.2 px; but the 9 mm stroke is 0.38 px there, narrower than
                      // the 0.53 px diffraction spot at f/1.6, so the plate is sharp nowhere, which the
                      // answer names first.
                      "Номера не читаются: номер нерезкий"}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// ---- failures

// Lowers this process's file size limit, as a full disk would stop a write half-way; the
// limit applies to root too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit lowered = previous_;
        lowered.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    bool active() const { return active_; }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
    bool active_ = false;
};

// A name pasted as a whole page, with or without spaces: kept on the page's width, cut short
// with "…", and the report keeps its pages.
TEST_F(ReportPdfTest, AVeryLongSiteNameStaysOnThePageAndIsCut)
{
    const auto pages = [](const QString& info) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    const QString shortPdf = path(QStringLiteral("short.pdf"));
    QString error;
    ASSERT_TRUE(writeReportPdf(content(QStringLiteral("Мост")), shortPdf, &error)) << error.toStdString();
    const int shortPages = pages(runTool(QStringLiteral("pdfinfo"), {shortPdf}));
    ASSERT_GT(shortPages, 0);

    const struct {
        const char* label;
        QString name;
    } cases[] = {
        {"one_word", QString(10000, QChar(u'Ж'))},
        {"words", QStringLiteral("Перекрёсток ").repeated(834)},
    };
    for (const auto& c : cases) {
        const QString pdf = path(QStringLiteral("long.pdf"));
        ASSERT_TRUE(writeReportPdf(content(c.name), pdf, &error)) << error.toStdString();
        EXPECT_EQ(pages(runTool(QStringLiteral("pdfinfo"), {pdf})), shortPages) << c.label;
        // Every word's right edge on the A4 page (595 points wide).
        const QString boxes = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        QRegularExpressionMatchIterator it =
            QRegularExpression(QStringLiteral("xMax=\"([0-9.]+)\"")).globalMatch(boxes);
        int words = 0;
        double rightmost = 0;
        while (it.hasNext()) {
            rightmost = std::max(rightmost, it.next().captured(1).toDouble());
            ++words;
        }
        EXPECT_GT(words, 100) << c.label;
        EXPECT_LE(rightmost, 595.3) << c.label;
        const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("Площадка:"))) << c.label;
        EXPECT_TRUE(text.contains(QChar(u'…'))) << c.label;
        EXPECT_LT(text.count(c.name.at(0)), 1000) << c.label;
    }
}

TEST_F(ReportPdfTest, AFailedWriteLeavesTheOldFileAndNamesIt)
{
    const QString target = path(QStringLiteral("plan.pdf"));
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(kOldContent);
    }
    const ReportContent report = content(QStringLiteral("Площадка"));
    QString error;
    bool written = true;
    {
        FileSizeLimit limit(8 * 1024);
        ASSERT_TRUE(limit.active());
        written = writeReportPdf(report, target, &error);
    }
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(target))) << error.toStdString();
    EXPECT_EQ(fileBytes(target), kOldContent);
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("plan.pdf")});

    // Places that cannot be written even by root.
    for (const QString& bad : {path(QStringLiteral("vanished/plan.pdf")), path(QStringLiteral("plan.pdf/inside.pdf"))}) {
        error.clear();
        EXPECT_FALSE(writeReportPdf(report, bad, &error)) << bad.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(fileBytes(target), kOldContent);

    // Without the limit the same report is written over the old file.
    EXPECT_TRUE(writeReportPdf(report, target, &error)) << error.toStdString();
    EXPECT_TRUE(fileBytes(target).startsWith("%PDF-"));
}

TEST_F(ReportPdfTest, SaveProposesANameAndGivesTheNotices)
{
    NoticeLog notices;
    const QString target = path(QStringLiteral("site.pdf"));
    FakeFileChooser chooser(target);
    EXPECT_EQ(saveReportPdf(content(QStringLiteral("Юг")), nullptr, chooser, [] { return kMarch15; }, notices.sink()),
              SaveResult::Saved);
    EXPECT_EQ(chooser.proposedNames, QStringList{QStringLiteral("Lumvero-Кадрион[Юг].pdf")});
    EXPECT_EQ(notices.texts, QStringList{QStringLiteral("Отчёт сохранен: ") + QDir::toNativeSeparators(target)});

    notices.texts.clear();
    FakeFileChooser bad(path(QStringLiteral("site.pdf/x.pdf")));
    EXPECT_EQ(saveReportPdf(content(QString()), nullptr, bad, [] { return kMarch15; }, notices.sink()),
              SaveResult::Failed);
    EXPECT_EQ(bad.proposedNames, QStringList{QStringLiteral("Lumvero-Кадрион[15.03.2026_09-41-00].pdf")});
    EXPECT_EQ(notices.texts, QStringList{QStringLiteral("Отчёт не сохранен! Файл «%1» не записан: Папка не найдена")
                                             .arg(QDir::toNativeSeparators(path(QStringLiteral("site.pdf/x.pdf"))))});

    FakeFileChooser cancel(std::nullopt);
    EXPECT_EQ(saveReportPdf(content(QString()), nullptr, cancel, {}, notices.sink()), SaveResult::Cancelled);
    EXPECT_EQ(notices.texts.size(), 1);
}

// The ranking table: each camera by its name, read ones first, with what stops the others.
TEST_F(ReportPdfTest, TheCameraRankingIsATableWhenAskedFor)
{
    ReportContent report = content(QStringLiteral("Подбор"));
    ASSERT_TRUE(report.result.ok);
    RecognizerProfile profile;
    profile.id = "soft";
    profile.name = "Мягкий";
    profile.setRule(RuleId::minCharPx, RuleLimit{10, std::nullopt});
    report.checkSettings.profile = profile;
    report.checkSettings.plate = PlateStandard{"ru", "Российский", 0.520, 0.112, 0.058, 0.009, 30.0};
    report.checks = runInstallerChecks(report.result.record, report.result.dialogRecord, report.checkSettings);
    CameraModel zoom;
    zoom.id = "zoom";
    zoom.name = "IP 4 Мп, 8–32 мм";
    zoom.width = 2560;
    zoom.height = 1440;
    zoom.pixelM = std::array<double, 2>{2.9e-6, 2.9e-6};
    zoom.lens = LensChoice::varifocal(8e-3, 32e-3);
    CameraModel wide = zoom;
    wide.id = "wide";
    wide.name = "IP 0.3 Мп, 2.8 мм";
    wide.width = 640;
    wide.height = 480;
    wide.pixelM = std::array<double, 2>{5.6e-6, 5.6e-6};
    wide.lens = LensChoice::fixed(2.8e-3);
    const std::vector<CameraModel> catalogue{wide, zoom};
    report.ranking = ReportContent::Ranking{rankCameras(report.input, report.checkSettings, catalogue), catalogue};
    ASSERT_EQ(report.ranking->ranks.size(), 2u);
    ASSERT_EQ(report.ranking->ranks[0].id, "zoom");

    const QString pdf = path(QStringLiteral("ranking.pdf"));
    QString error;
    ASSERT_TRUE(writeReportPdf(report, pdf, &error)) << error.toStdString();
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
    const QString part = text.section(QStringLiteral("Подбор камеры"), 1);
    ASSERT_FALSE(part.isEmpty()) << text.toStdString();
    EXPECT_TRUE(part.contains(QStringLiteral("Камера Ответ Кадров Участок Причина F, мм")));
    EXPECT_LT(part.indexOf(QStringLiteral("IP 4 Мп, 8–32 мм читаются")), part.indexOf(QStringLiteral("IP 0.3 Мп, 2.8 мм не читаются")));
    // Its strokes are under a pixel: no spot is that narrow.
    EXPECT_TRUE(part.contains(QStringLiteral("IP 0.3 Мп, 2.8 мм не читаются 0 — номер нерезкий 2.8"))) << part.left(400).toStdString();
    report.ranking.reset();
    ASSERT_TRUE(writeReportPdf(report, pdf, &error));
    EXPECT_FALSE(runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("Подбор камеры")));
}


}  // namespace
}  // namespace kadrion::test
