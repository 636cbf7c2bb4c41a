// SPDX-License-Identifier: GPL-3.0-or-later
// kadrion-calc's bash completion, sourced into a plain bash (no bash-completion package) and
// asked as bash asks it: the options from the tool's own help, file names after a file option,
// folders after a folder's, the ids the tool lists after --profile, --plate and --vehicle.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct CompletionCase {
    const char* name;
    QStringList words;      // after the program's name; the last is the word being completed
    QStringList offered;    // COMPREPLY, sorted
};

void PrintTo(const CompletionCase& c, std::ostream* os) { *os << c.name; }

class Completion : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(Completion, OffersWhatFitsTheWord)
{
    const CompletionCase& c = GetParam();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    for (const char* name : {"a.csv", "north.kadrion"}) {
        QFile f(QDir(work.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("reports")));
    QProcess bash;
    bash.setWorkingDirectory(work.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    bash.setProcessEnvironment(env);
    bash.start(QStringLiteral("bash"),
               QStringList{QStringLiteral("-c"),
                           QStringLiteral("source \"$0\"; COMP_WORDS=(\"$@\"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
                                          "_kadrion_calc; printf '%s\\n' \"${COMPREPLY[@]}\" | sort"),
                           QStringLiteral(KADRION_COMPLETION), QStringLiteral(KADRION_CALC_PATH)}
                   + c.words);
    ASSERT_TRUE(bash.waitForFinished(30000));
    EXPECT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();
    const QStringList offered = QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(offered, c.offered) << offered.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    KadrionCalc, Completion,
    ::testing::Values(
        CompletionCase{"an_option", {"--pro"}, {"--profile"}},
        CompletionCase{"options_after_a_switch", {"--ip", "--json"}, {"--json"}},
        CompletionCase{"the_options_that_begin_so", {"--render-"}, {"--render-camera", "--render-scheme", "--render-table",
                                                                          "--render-view"}},
        CompletionCase{"files_after_a_file_option", {"--site", ""}, {"a.csv", "north.kadrion", "reports"}},
        CompletionCase{"files_after_an_equals_sign", {"--report", "=", "n"}, {"north.kadrion"}},
        CompletionCase{"folders_after_a_folder_option", {"--batch", "a.csv", "--report-dir", ""}, {"reports"}},
        CompletionCase{"profile_ids", {"--profile", "l"}, {"lenient"}},
        CompletionCase{"profile_ids_of_a_standard", {"--profile", "iec2025-1"}, {"iec2025-125", "iec2025-1500"}},
        CompletionCase{"plate_ids", {"--plate", ""}, {"eu", "ru"}},
        CompletionCase{"vehicle_ids", {"--vehicle", "t"}, {"truck"}},
        CompletionCase{"languages", {"--lang", ""}, {"en", "ru"}},
        CompletionCase{"nothing_for_a_number", {"--H", ""}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
