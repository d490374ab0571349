/*
 * Checks yes/no questions and messages by kind in two ways. With a MessageScript alive, the calls
 * take queued answers and the script records the requests for inspection. Without one, a real
 * modal QMessageBox opens and blocks the caller, so a key press must be scheduled before the call
 * and runs inside the dialog's own event loop.
 */
#include "platform/ui/MessageScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zudu::ui;

TEST(MessageService, AScriptAnswersTheQuestionAndKeepsWhatWasAsked) {
    MessageScript script;
    script.answerYes();
    // The default button of this question is No, as checked below, so true can only come from the
    // queued answer.
    EXPECT_TRUE(askYesNo(QStringLiteral("Confirma a exclusão?")));
    EXPECT_TRUE(askYesNo(QStringLiteral("Deseja imprimir Recibo?"), true)); // no answer left
    // Queued after both questions were asked, this answer is used by neither and stays as the one
    // pending.
    script.answer(QMessageBox::Yes);

    ASSERT_EQ(script.asked().size(), 2);
    const MessageRequest& first = script.asked()[0];
    EXPECT_EQ(first.text, QStringLiteral("Confirma a exclusão?"));
    EXPECT_EQ(first.title, QStringLiteral("VykSoftware"));
    EXPECT_EQ(first.icon, QMessageBox::Question);
    EXPECT_EQ(first.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(first.defaultButton, QMessageBox::No);
    EXPECT_FALSE(first.kind.has_value());
    // Unanswered, the second question got its default, which the caller asked to be Yes.
    EXPECT_EQ(script.asked()[1].defaultButton, QMessageBox::Yes);
    EXPECT_EQ(script.pending(), 1);
}

TEST(MessageService, DialogTitlesIconsAndDefaultsByKind) {
    MessageScript script;
    const struct {
        MessageKind kind;
        const char16_t* title;
        QMessageBox::Icon icon;
    } kinds[] = {
        {MessageKind::Warning, u"Atenção", QMessageBox::Warning},
        {MessageKind::Error, u"Erro", QMessageBox::Critical},
        {MessageKind::Information, u"Informação", QMessageBox::Information},
        {MessageKind::Confirmation, u"Confirmação", QMessageBox::Question},
        {MessageKind::Custom, u"Teste", QMessageBox::NoIcon},
    };
    // The display name is process-wide. It supplies the title for Custom, while the other four
    // kinds have fixed titles.
    QApplication::setApplicationDisplayName(QStringLiteral("Teste"));
    for (const auto& k : kinds) {
        script.answer(QMessageBox::Ok);
        EXPECT_EQ(showMessage(QStringLiteral("Falha"), k.kind), QMessageBox::Ok);
        const MessageRequest& r = script.asked().last();
        EXPECT_EQ(r.title, QString::fromUtf16(k.title));
        EXPECT_EQ(r.icon, k.icon);
        EXPECT_EQ(r.kind, k.kind);
        EXPECT_EQ(r.buttons, QMessageBox::Ok);
    }
    script.answer(QMessageBox::Cancel);
    EXPECT_EQ(showMessage(QStringLiteral("Salvar?"), MessageKind::Confirmation,
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel),
              QMessageBox::Cancel);
    // With no default named by the caller, Yes becomes the default and Cancel the button for
    // Escape.
    EXPECT_EQ(script.asked().last().defaultButton, QMessageBox::Yes);
    EXPECT_EQ(script.asked().last().escapeButton, QMessageBox::Cancel);
}

TEST(MessageService, TheRealDialogSpeaksPortugueseAndHonoursDefaults) {
    auto texts = std::make_shared<QStringList>();
    // A zero-delay timer waits for an event loop. showMessage() below starts one when it blocks,
    // and by then the box is the active modal widget.
    QTimer::singleShot(0, [texts] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons())
            texts->append(b->text());
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Confirmação"));
        QTest::keyClick(box, Qt::Key_Return);
    });
    // Return presses the default button, so this result shows that OK comes before Yes when both
    // are offered.
    EXPECT_EQ(
        showMessage(QStringLiteral("Gravar?"), MessageKind::Confirmation,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok),
        QMessageBox::Ok);
    // Sorting makes the comparison independent of the order in which the box lists its buttons.
    texts->sort();
    EXPECT_EQ(*texts, QStringList({QStringLiteral("Cancelar"), QStringLiteral("Não"),
                                   QStringLiteral("OK"), QStringLiteral("Sim")}));

    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("VykSoftware"));
        QTest::keyClick(box, Qt::Key_Return);
    });
    // Return picks No here, because askYesNo() was not told to default to Yes. The next call
    // passes true and the same key gives Yes.
    EXPECT_FALSE(askYesNo(QStringLiteral("Deseja realmente sair do sistema?")));

    QTimer::singleShot(0,
                       [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return); });
    EXPECT_TRUE(askYesNo(QStringLiteral("Deseja imprimir Recibo?"), true));

    QTimer::singleShot(0,
                       [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    // No Cancel button is offered, so Escape falls to No.
    EXPECT_EQ(showMessage(QStringLiteral("Continuar?"), MessageKind::Warning,
                          QMessageBox::Yes | QMessageBox::No),
              QMessageBox::No);
}
