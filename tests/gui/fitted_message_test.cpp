// Messages fit a message box: short ones keep every character, very long ones keep their
// start and end around a "…" without splitting a character, and long runs may break.
#include "gui/shell/error_report.h"
#include "gui/text/fitted_message.h"
#include "gui/text/wrappable_text.h"
#include "modal_answers.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace {

QString WithoutBreakPoints(QString text) {
    return text.remove(QChar(0x200B));
}

TEST(FittedMessage, KeepsShortMessagesAndShortensLongOnesInTheMiddle) {
    const QString longest =
        QStringLiteral("Cannot open file /") + QString(kLongestMessage - 18, u'a');
    ASSERT_EQ(longest.size(), kLongestMessage);
    EXPECT_EQ(WithoutBreakPoints(FittedMessage(longest)), longest);

    const QString tooLong =
        QStringLiteral("Cannot open file /") + QString(5000, u'b') + QStringLiteral("/name.txt.");
    const QString shown = WithoutBreakPoints(FittedMessage(tooLong));
    EXPECT_LE(shown.size(), kLongestMessage + 1);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Cannot open file /bbb")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("bbb/name.txt.")));
    EXPECT_EQ(shown.count(QChar(0x2026)), 1);
}

TEST(FittedMessage, CutsNoCharacterOfTwoHalves) {
    // Characters beyond the first 65,536 are two halves in a QString; a character more or
    // less before and after them moves each cut into one of them or between two.
    const QString smiles = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(2000);
    for (const qsizetype before : {0, 1})
        for (const qsizetype after : {0, 1}) {
            const QString message = QString(before, u'x') + smiles + QString(after, u'y');
            const QString shown = WithoutBreakPoints(FittedMessage(message));
            EXPECT_TRUE(shown.isValidUtf16()) << before << after;
            EXPECT_EQ(shown.count(QChar(0x2026)), 1) << before << after;
        }
}

TEST(FittedMessage, LetsLongRunsBreakAnywhereAndWordsNowhere) {
    const QString words = QStringLiteral("Cannot open file /home/user/permissions.txt.");
    EXPECT_EQ(FittedMessage(words), words);
    const QString run(kLongestUnbrokenRun + 1, u'd');
    EXPECT_EQ(FittedMessage(run).count(QChar(0x200B)), run.size() - 1);
}

// Every text a screen reader may read out of an accessible object and those inside it.
void CollectSpokenTexts(QAccessibleInterface* object, QStringList& texts) {
    if (object == nullptr)
        return;
    for (QAccessible::Text kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
        texts << object->text(kind);
    for (int k = 0; k < object->childCount(); ++k)
        CollectSpokenTexts(object->child(k), texts);
}

// The real error box for a long path: a screen reader gets the message whole, without
// the zero-width spaces that let the path wrap on the screen.
TEST(FittedMessage, TheErrorBoxSpeaksWithoutBreakPoints) {
    const std::string path = "/" + std::string(900, 'c') + "/name.txt";
    QStringList spoken;
    {
        const TModalAnswers answers({[&](QDialog* box) {
            CollectSpokenTexts(QAccessible::queryAccessibleInterface(box), spoken);
            box->accept();
        }});
        ShowErrorReport("Cannot open file " + path);
    }
    EXPECT_TRUE(spoken.contains(QString::fromStdString("Cannot open file " + path + ".")))
        << spoken.join(QLatin1Char('|')).toStdString();
    for (const QString& text : spoken)
        EXPECT_FALSE(text.contains(QChar(0x200B))) << text.size();
}

} // namespace
