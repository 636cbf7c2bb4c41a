// SPDX-License-Identifier: GPL-3.0-or-later
// The site-file type as a desktop sees it: a private MIME database is built from our entry
// (dist/ru.orbelin.Kadrion.mime.xml) with update-mime-database, beside the system's, and Qt's
// MIME database is asked what files of each shape are: by the name, and by the content where the
// name says nothing.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct Case {
    const char* name;       // the file's name
    const char* content;
    const char* expected;   // the MIME type it must be
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// What our writer puts first, as examples/north.kadrion starts.
constexpr const char* written = "{\n    \"format\": \"kadrion-site\",\n    \"version\": 1,\n    \"name\": \"x\"\n}\n";

const Case cases[] = {
    {"north.kadrion", written, "application/x-kadrion"},
    // By content: a site saved or mailed without its name.
    {"north", written, "application/x-kadrion"},
    {"compact", "{\"format\":\"kadrion-site\",\"version\":1}", "application/x-kadrion"},
    {"with-bom", "\xef\xbb\xbf{\r\n\t\"format\": \"kadrion-site\"\r\n}", "application/x-kadrion"},
    // Other JSON, and a text that names the format only far down, stay what they are.
    {"profiles.json", "{\n    \"format\": \"kadrion-profiles\",\n    \"version\": 1\n}\n", "application/json"},
    {"profiles", "{\n    \"format\": \"kadrion-profiles\",\n    \"version\": 1\n}\n", "text/plain"},
    {"notes", "A note on the site files of the planning program. Each of them starts with its format member, "
              "and ours is written \"format\": \"kadrion-site\".\n",
     "text/plain"},
};

class SiteFileType : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite()
    {
        database_ = new QTemporaryDir;
        ASSERT_TRUE(database_->isValid());
        const QString packages = database_->filePath(QStringLiteral("share/mime/packages"));
        ASSERT_TRUE(QDir().mkpath(packages));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KADRION_MIME_ENTRY), packages + QStringLiteral("/ru.orbelin.Kadrion.xml")));
        QProcess update;
        update.start(QStringLiteral("update-mime-database"), {database_->filePath(QStringLiteral("share/mime"))});
        ASSERT_TRUE(update.waitForFinished(60000)) << "update-mime-database (shared-mime-info) did not run";
        ASSERT_EQ(update.exitCode(), 0) << update.readAllStandardError().toStdString();
        // Before Qt's database is first asked: ours beside the system's, and no user's own.
        qputenv("XDG_DATA_DIRS", (database_->filePath(QStringLiteral("share")) + QStringLiteral(":/usr/share")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", database_->filePath(QStringLiteral("home")).toLocal8Bit());
    }
    static void TearDownTestSuite()
    {
        delete database_;
        database_ = nullptr;
    }
    static QTemporaryDir* database_;
};

QTemporaryDir* SiteFileType::database_ = nullptr;

TEST_P(SiteFileType, IsKnownByItsNameOrItsContent)
{
    const Case& c = GetParam();
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    QFile file(files.filePath(QString::fromUtf8(c.name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(QByteArray(c.content)), qint64(qstrlen(c.content)));
    file.close();
    EXPECT_EQ(QMimeDatabase().mimeTypeForFile(file.fileName()).name().toStdString(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Files, SiteFileType, ::testing::ValuesIn(cases));

// The type's own facts, as the file manager shows them.
TEST_F(SiteFileType, IsAJsonDocumentWithItsIconAndComment)
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(QStringLiteral("application/x-kadrion"));
    ASSERT_TRUE(type.isValid());
    EXPECT_TRUE(type.inherits(QStringLiteral("application/json")));
    EXPECT_EQ(type.iconName().toStdString(), "ru.orbelin.Kadrion");
    EXPECT_EQ(type.suffixes(), QStringList{QStringLiteral("kadrion")});
}

}  // namespace
