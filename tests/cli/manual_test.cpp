// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page of kadrion-calc against the tool itself: every option that --help lists has an
// entry in the manual's OPTIONS, every entry there is a real option, and the exit statuses agree.
// A new option without its manual entry fails here; the window program's page is held to its
// --help the same way.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

const QString calcPath = QStringLiteral(KADRION_CALC_PATH);
const QString manualPath = QStringLiteral(KADRION_CALC_MANUAL);
const QString windowPath = QStringLiteral(KADRION_WINDOW_PATH);
const QString windowManualPath = QStringLiteral(KADRION_WINDOW_MANUAL);

QString helpText(const QString& program = calcPath)
{
    QProcess process;
    process.start(program, {QStringLiteral("--help")});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        ADD_FAILURE() << "--help failed: " << program.toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString manualText(const QString& path = manualPath)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// Every "--name" the help mentions, wherever it stands (list, description or example).
QSet<QString> helpOptions(const QString& help)
{
    static const QRegularExpression option(QStringLiteral(R"((?<![\w-])--([A-Za-z][A-Za-z0-9-]*))"));
    QSet<QString> names;
    for (const QRegularExpressionMatch& m : option.globalMatch(help))
        names.insert(m.captured(1));
    return names;
}

// The lines of one ".SH" section of a troff page.
QStringList section(const QString& page, const QString& title)
{
    QStringList lines;
    bool inside = false;
    for (const QString& line : page.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String(".SH ")))
            inside = line.mid(4).trimmed() == title;
        else if (inside)
            lines << line;
    }
    return lines;
}

// The first word of each ".TP" entry's tag line in a section, troff escapes undone ("\-" is "-").
QStringList entryTags(const QStringList& lines)
{
    static const QRegularExpression tag(QStringLiteral(R"(^\.(?:B|BI|BR|I|IR)\s+(\S+))"));
    QStringList tags;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].trimmed() != QLatin1String(".TP"))
            continue;
        const QRegularExpressionMatch m = tag.match(lines[i + 1]);
        if (m.hasMatch())
            tags << m.captured(1).replace(QLatin1String("\\-"), QLatin1String("-"));
    }
    return tags;
}

QSet<QString> manualOptions(const QString& page)
{
    QSet<QString> names;
    for (const QString& tag : entryTags(section(page, QStringLiteral("OPTIONS"))))
        if (tag.startsWith(QLatin1String("--")))
            names.insert(tag.mid(2));
    return names;
}

std::string sorted(const QSet<QString>& names)
{
    QStringList list(names.begin(), names.end());
    list.sort();
    return list.join(QStringLiteral(", ")).toStdString();
}

class CalcManual : public ::testing::Test {
protected:
    void SetUp() override
    {
        help = helpText();
        page = manualText();
        ASSERT_FALSE(help.isEmpty());
        ASSERT_FALSE(page.isEmpty());
    }
    QString help;
    QString page;
};

TEST_F(CalcManual, EveryOptionOfTheHelpHasAnEntry)
{
    const QSet<QString> inHelp = helpOptions(help);
    const QSet<QString> inManual = manualOptions(page);
    // The options the tool has always had: an empty parse on either side cannot pass.
    for (const char* known : {"H", "fo", "sensor", "json", "render-scheme", "no-info", "help"}) {
        EXPECT_TRUE(inHelp.contains(QLatin1String(known))) << known;
        EXPECT_TRUE(inManual.contains(QLatin1String(known))) << known;
    }
    EXPECT_TRUE((inHelp - inManual).isEmpty())
        << "options of kadrion-calc --help without an entry in " << manualPath.toStdString() << ": "
        << sorted(inHelp - inManual);
}

TEST_F(CalcManual, EveryEntryIsAnOptionOfTheTool)
{
    const QSet<QString> stale = manualOptions(page) - helpOptions(help);
    EXPECT_TRUE(stale.isEmpty()) << "manual entries that kadrion-calc --help does not know: " << sorted(stale);
}

TEST_F(CalcManual, ExitStatusesAgreeWithTheHelp)
{
    // The help's last paragraph: "Код возврата: 0 - ..., 1 - ..., 2 - ..., 3 - ...".
    const qsizetype start = help.indexOf(QStringLiteral("Код возврата:"));
    ASSERT_GE(start, 0);
    static const QRegularExpression status(QStringLiteral(R"((?<![\w.])(\d+) - )"));
    QSet<QString> inHelp;
    for (const QRegularExpressionMatch& m : status.globalMatch(help.mid(start)))
        inHelp.insert(m.captured(1));
    const QStringList tags = entryTags(section(page, QStringLiteral("EXIT STATUS")));
    const QSet<QString> inManual(tags.begin(), tags.end());
    EXPECT_EQ(sorted(inManual), sorted(inHelp));
    EXPECT_TRUE(inHelp.contains(QStringLiteral("3")));
}

// Every option whose value is a file or a folder ("файл", "папка" in --help) is named in FILES, so
// the section says all that the tool reads and writes; the --render-* family is named as one.
TEST_F(CalcManual, FilesNamesEveryFileOption)
{
    static const QRegularExpression fileOption(QStringLiteral(R"(^\s+--([a-z][a-z-]*) (?:файл|папка)(?:\s|$))"),
                                               QRegularExpression::MultilineOption);
    const QString files = section(page, QStringLiteral("FILES")).join(QLatin1Char('\n')).replace(QLatin1String("\\-"),
                                                                                                QLatin1String("-"));
    QSet<QString> options, missing;
    for (const QRegularExpressionMatch& m : fileOption.globalMatch(help)) {
        const QString name = m.captured(1);
        options.insert(name);
        const QString named = name.startsWith(QLatin1String("render-")) ? QStringLiteral("--render-*") : QLatin1String("--") + name;
        if (!files.contains(named))
            missing.insert(name);
    }
    // A help that lists none of these cannot pass.
    for (const char* known : {"site", "save-site", "batch", "report-dir", "render-scheme"})
        EXPECT_TRUE(options.contains(QLatin1String(known))) << known;
    EXPECT_TRUE(missing.isEmpty()) << "file options that FILES does not name: " << sorted(missing);
    EXPECT_TRUE(files.contains(QLatin1String("~/.config/Orbelin/profiles/*.json")));
}

TEST_F(CalcManual, HasTheSectionsOfAManualPage)
{
    for (const char* title : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "ENVIRONMENT", "FILES",
                              "EXAMPLES", "SEE ALSO"})
        EXPECT_FALSE(section(page, QString::fromLatin1(title)).isEmpty()) << title;
}

// kadrion's own options (help, version and the language of one run; the rest are Qt's) each have
// their entry, and back.
TEST(WindowManual, OptionsOfTheHelpAndTheEntriesAgree)
{
    const QString help = helpText(windowPath);
    const QString page = manualText(windowManualPath);
    ASSERT_FALSE(help.isEmpty());
    ASSERT_FALSE(page.isEmpty());
    EXPECT_EQ(sorted(helpOptions(help)), "help, lang, version");
    EXPECT_EQ(sorted(manualOptions(page)), "help, lang, version");
}

}  // namespace
