// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the language: the codes the options and the settings take, the system's language
// (followed only when asked), and switching the program's and the core's texts at run time,
// with no application object (as kadrion-calc does it before it makes one).
#include <gtest/gtest.h>

#include <QByteArray>

#include <map>
#include <optional>

#include "language.h"
#include "text.h"

namespace {

using kadrion::i18n::Language;
using kadrion::i18n::LanguageChoice;

TEST(Language, CodesAndChoices)
{
    struct Case {
        const char* code;
        std::optional<Language> language;
        std::optional<LanguageChoice> choice;
    };
    const Case cases[] = {
        {"ru", Language::russian, LanguageChoice::russian},
        {"EN", Language::english, LanguageChoice::english},
        {" english ", Language::english, LanguageChoice::english},
        {"Русский", Language::russian, LanguageChoice::russian},
        {"system", std::nullopt, LanguageChoice::system},
        {"de", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(kadrion::i18n::languageFromCode(QString::fromUtf8(c.code)), c.language);
        EXPECT_EQ(kadrion::i18n::choiceFromCode(QString::fromUtf8(c.code)), c.choice);
    }
    for (LanguageChoice choice : {LanguageChoice::russian, LanguageChoice::english, LanguageChoice::system})
        EXPECT_EQ(kadrion::i18n::choiceFromCode(kadrion::i18n::choiceCode(choice)), choice);
    EXPECT_EQ(kadrion::i18n::resolveChoice(LanguageChoice::english), Language::english);
    EXPECT_EQ(kadrion::i18n::resolveChoice(LanguageChoice::russian), Language::russian);
}

// The environment as the C library reads it for messages, then put back.
class Environment : public ::testing::Test {
protected:
    static constexpr const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    void SetUp() override
    {
        for (const char* name : names)
            if (qEnvironmentVariableIsSet(name))
                saved_[name] = qgetenv(name);
    }
    void TearDown() override
    {
        for (const char* name : names) {
            const auto it = saved_.find(name);
            if (it == saved_.end())
                qunsetenv(name);
            else
                qputenv(name, it->second);
        }
    }
    void set(const char* language, const char* all, const char* messages, const char* lang)
    {
        const char* values[] = {language, all, messages, lang};
        for (int i = 0; i < 4; ++i) {
            if (values[i])
                qputenv(names[i], values[i]);
            else
                qunsetenv(names[i]);
        }
    }

private:
    std::map<const char*, QByteArray> saved_;
};

TEST_F(Environment, SystemLanguageFollowsTheFirstVariableSet)
{
    struct Case {
        const char *language, *all, *messages, *lang;
        Language expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, Language::russian},            // nothing set
        {nullptr, nullptr, nullptr, "C.UTF-8", Language::russian},          // no language named
        {nullptr, nullptr, nullptr, "en_GB.UTF-8", Language::english},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", Language::english},      // English is the translation there is
        {nullptr, nullptr, nullptr, "ru_RU.UTF-8", Language::russian},
        {"ru:en", nullptr, nullptr, "en_US.UTF-8", Language::russian},      // LANGUAGE's first entry wins
        {"en_US:ru", nullptr, nullptr, "ru_RU.UTF-8", Language::english},
        {nullptr, "ru_RU.UTF-8", "en_US.UTF-8", "en_US.UTF-8", Language::russian},  // LC_ALL over the rest
        {nullptr, nullptr, "en_US.UTF-8", "ru_RU.UTF-8", Language::english},        // LC_MESSAGES over LANG
        {"", "", nullptr, "en_US.UTF-8", Language::english},                // empty counts as unset
    };
    for (const Case& c : cases) {
        set(c.language, c.all, c.messages, c.lang);
        EXPECT_EQ(kadrion::i18n::systemLanguage(), c.expected)
            << (c.language ? c.language : "-") << " " << (c.all ? c.all : "-") << " "
            << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");
        // Only the choice "system" looks at the environment.
        EXPECT_EQ(kadrion::i18n::resolveChoice(LanguageChoice::russian), Language::russian);
    }
}

TEST(Language, SwitchesTheProgramsAndTheCoresTextsWithoutAnApplication)
{
    ASSERT_EQ(kadrion::i18n::setLanguage(Language::english).toStdString(), "");
    EXPECT_EQ(kadrion::i18n::currentLanguage(), Language::english);
    EXPECT_EQ(kadrion::i18n::translate("Validation", "Пожалуйста, введите все параметры.").toStdString(),
              "Please enter all the parameters.");
    EXPECT_EQ(kadrion::text::translate("Validation", "Пожалуйста, введите все параметры."),
              "Please enter all the parameters.");
    // A text with no translation stays as written.
    EXPECT_EQ(kadrion::i18n::translate("Validation", "нет такого текста").toStdString(), "нет такого текста");

    ASSERT_EQ(kadrion::i18n::setLanguage(Language::russian).toStdString(), "");
    EXPECT_EQ(kadrion::i18n::currentLanguage(), Language::russian);
    EXPECT_EQ(kadrion::i18n::translate("Validation", "Пожалуйста, введите все параметры.").toStdString(),
              "Пожалуйста, введите все параметры.");
    EXPECT_EQ(kadrion::text::translate("Validation", "Пожалуйста, введите все параметры."),
              "Пожалуйста, введите все параметры.");
}

}  // namespace
