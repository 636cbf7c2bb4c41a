// SPDX-License-Identifier: GPL-3.0-or-later
// Where the data files are found: in the build folder, in an installed tree and through the
// override, for the programs' folders as they are laid out.
#include "resource_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kadrion {
namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each case runs without the override unless it sets one, and leaves the environment as it was.
class DataPaths : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = qgetenv("KADRION_DATA_DIR");
        hadOverride_ = qEnvironmentVariableIsSet("KADRION_DATA_DIR");
        qunsetenv("KADRION_DATA_DIR");
    }
    void TearDown() override
    {
        if (hadOverride_)
            qputenv("KADRION_DATA_DIR", saved_);
        else
            qunsetenv("KADRION_DATA_DIR");
    }
    QByteArray saved_;
    bool hadOverride_ = false;
};

TEST_F(DataPaths, BuildFolderHoldsTheHelpPageBesideThePrograms)
{
    // build/app/kadrion and build/cli/kadrion-calc both see build/share/kadrion.
    for (const char* programDir : {KADRION_TEST_BUILD_DIR "/app", KADRION_TEST_BUILD_DIR "/cli"}) {
        const QString found = res::findDataFile(QStringLiteral("help.html"), QString::fromLatin1(programDir));
        ASSERT_FALSE(found.isEmpty()) << programDir;
        EXPECT_EQ(QFileInfo(found).absolutePath(), QDir(QStringLiteral(KADRION_TEST_BUILD_DATA_DIR)).absolutePath());
        // The same page the window shows from its resources.
        EXPECT_EQ(readFile(found), readFile(QString::fromLatin1(res::kHelpHtml)));
    }
}

TEST_F(DataPaths, InstalledTreeIsFoundFromItsBinFolder)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    ASSERT_TRUE(writeFile(prefix.path() + QStringLiteral("/share/kadrion/checks/profiles.json"), "{}"));
    QDir().mkpath(prefix.path() + QStringLiteral("/bin"));
    EXPECT_EQ(res::findDataFile(QStringLiteral("checks/profiles.json"), prefix.path() + QStringLiteral("/bin")),
              prefix.path() + QStringLiteral("/share/kadrion/checks/profiles.json"));
    // A folder of that name is not a data file.
    EXPECT_TRUE(res::findDataFile(QStringLiteral("checks"), prefix.path() + QStringLiteral("/bin")).isEmpty());
}

TEST_F(DataPaths, OverrideComesFirstAndMissingFilesGiveNothing)
{
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    ASSERT_TRUE(writeFile(own.path() + QStringLiteral("/help.html"), "own"));
    qputenv("KADRION_DATA_DIR", QFile::encodeName(own.path()));
    const QString programDir = QStringLiteral(KADRION_TEST_BUILD_DIR "/app");
    EXPECT_EQ(res::dataDirectories(programDir).value(0), QDir::cleanPath(own.path()));
    EXPECT_EQ(res::findDataFile(QStringLiteral("help.html"), programDir), own.path() + QStringLiteral("/help.html"));
    // Not in the override: the build folder's copy still serves.
    qputenv("KADRION_DATA_DIR", QFile::encodeName(own.path() + QStringLiteral("/absent")));
    EXPECT_FALSE(res::findDataFile(QStringLiteral("help.html"), programDir).isEmpty());
    EXPECT_TRUE(res::findDataFile(QStringLiteral("no-such-file.json"), programDir).isEmpty());
}

}  // namespace
}  // namespace kadrion
