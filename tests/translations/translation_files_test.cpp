// SPDX-License-Identifier: GPL-3.0-or-later
// The English translation's files as committed: every text translated, every placeholder of a
// source kept in its translation, every count given both English forms, each context in one file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <vector>

namespace {

struct Message {
    QString file;
    QString context;
    QString source;
    QString type;                 // "unfinished", "vanished", "obsolete" or empty
    bool numerus = false;
    QStringList translations;     // one text, or the numerus forms
};

struct TsFile {
    QString language;
    QString sourceLanguage;
    std::vector<Message> messages;
    QString error;
};

TsFile readTs(const QString& path)
{
    TsFile out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = file.errorString();
        return out;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        // A count's message ends with its translation element, after the forms.
        if (xml.isEndElement() && xml.name() == QLatin1String("translation") && message.numerus) {
            out.messages.push_back(message);
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("TS")) {
            out.language = xml.attributes().value(QLatin1String("language")).toString();
            out.sourceLanguage = xml.attributes().value(QLatin1String("sourcelanguage")).toString();
        } else if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            message = Message{QFileInfo(path).fileName(), context, {}, {},
                              xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes"), {}};
        } else if (name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            if (!message.numerus) {
                message.translations << xml.readElementText();
                out.messages.push_back(message);
            }
        } else if (name == QLatin1String("numerusform")) {
            message.translations << xml.readElementText();
        }
    }
    if (xml.hasError())
        out.error = xml.errorString();
    return out;
}

QStringList tsFiles()
{
    const QDir dir(QStringLiteral(KADRION_TRANSLATIONS_DIR));
    QStringList files;
    for (const QString& name : dir.entryList({QStringLiteral("*.ts")}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

std::vector<Message> allMessages()
{
    std::vector<Message> all;
    for (const QString& path : tsFiles()) {
        TsFile ts = readTs(path);
        EXPECT_TRUE(ts.error.isEmpty()) << path.toStdString() << ": " << ts.error.toStdString();
        all.insert(all.end(), ts.messages.begin(), ts.messages.end());
    }
    return all;
}

QString where(const Message& m)
{
    return m.file + QStringLiteral(" [") + m.context + QStringLiteral("] «") + m.source + QStringLiteral("»");
}

// "%1".."%99" and "%n" in a text, as a set.
QSet<QString> placeholders(const QString& text)
{
    static const QRegularExpression marker(QStringLiteral("%(\\d{1,2}|n)"));
    QSet<QString> found;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured(0));
    return found;
}

TEST(TranslationFiles, AreEnglishFromRussianOneFilePerArea)
{
    const QStringList files = tsFiles();
    EXPECT_EQ(files.size(), 3) << files.join(QLatin1Char(' ')).toStdString();
    for (const QString& path : files) {
        const TsFile ts = readTs(path);
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(ts.error.isEmpty()) << ts.error.toStdString();
        EXPECT_EQ(ts.language, QStringLiteral("en"));
        EXPECT_EQ(ts.sourceLanguage, QStringLiteral("ru_RU"));
        EXPECT_FALSE(ts.messages.empty());
    }
}

TEST(TranslationFiles, EveryTextIsTranslated)
{
    int unfinished = 0;
    for (const Message& m : allMessages()) {
        const bool empty = m.translations.isEmpty()
                           || std::any_of(m.translations.begin(), m.translations.end(),
                                          [](const QString& t) { return t.trimmed().isEmpty(); });
        if (!m.type.isEmpty() || empty) {
            if (++unfinished <= 20)
                ADD_FAILURE() << "not translated (" << m.type.toStdString() << "): " << where(m).toStdString();
        }
    }
    EXPECT_EQ(unfinished, 0);
}

TEST(TranslationFiles, TranslationsKeepTheSourcesPlaceholders)
{
    for (const Message& m : allMessages()) {
        const QSet<QString> wanted = placeholders(m.source);
        for (const QString& t : m.translations) {
            if (t.isEmpty())
                continue;  // reported by EveryTextIsTranslated
            EXPECT_EQ(placeholders(t), wanted) << where(m).toStdString() << " -> «" << t.toStdString() << "»";
        }
    }
}

TEST(TranslationFiles, CountsHaveBothEnglishForms)
{
    for (const Message& m : allMessages()) {
        if (!m.numerus)
            continue;
        EXPECT_TRUE(m.source.contains(QLatin1String("%n"))) << where(m).toStdString();
        EXPECT_EQ(m.translations.size(), 2) << where(m).toStdString();
    }
}

TEST(TranslationFiles, EachContextLivesInOneFile)
{
    QHash<QString, QString> fileOf;
    for (const Message& m : allMessages()) {
        const auto it = fileOf.constFind(m.context);
        if (it == fileOf.constEnd())
            fileOf.insert(m.context, m.file);
        else
            EXPECT_EQ(*it, m.file) << "context " << m.context.toStdString() << " is in two files";
    }
}

}  // namespace
