/*
 * Drives TfrmCadastroPessoaTeste through its Incluir, Alterar and Excluir modes against a test
 * database. Each test calls setStatus first, which sets the mode and loads the record, then shows
 * the window and acts by key presses or by calling the save handler. A ui::MessageScript created
 * beforehand supplies the answers and records the messages. The outcome is read from the table
 * with nomes(), from the window's state and from its logs.
 */
#include "JanelasTeste.h"

#include <QPushButton>
#include <gtest/gtest.h>

using namespace zudu;
using namespace zudu::test;

namespace {

// Adds nothing to the fixture; it gives these tests their suite name.
class Cadastro : public JanelaTeste {};

// A new window serves each mode, so no caption or field carries over from the case before. Incluir
// takes an empty code and starts with empty fields.
TEST_F(Cadastro, ModesSetCaptionAndSaveButton) {
    const int codigo = inserePessoa("ANA", "SANTOS");
    struct Caso {
        QString modo, codigo, titulo, botao;
    };
    const Caso casos[] = {
        {"Incluir", "", "Cadastro de Pessoa [Incluir]", "Incluir (F4)"},
        {"Alterar", QString::number(codigo), "Cadastro de Pessoa [Alterar]", "Alterar (F4)"},
        {"Excluir", QString::number(codigo), "Cadastro de Pessoa [Excluir]", "Excluir (F4)"}};
    for (const Caso& c : casos) {
        TfrmCadastroPessoaTeste janela;
        ASSERT_TRUE(janela.setStatus(c.modo, c.codigo));
        EXPECT_EQ(janela.windowTitle(), c.titulo);
        EXPECT_EQ(janela.btbtnGravar->text(), c.botao);
        EXPECT_EQ(janela.Operacao(), c.modo);
        EXPECT_EQ(janela.edtNome->text(), c.modo == "Incluir" ? "" : "ANA");
    }
}

TEST_F(Cadastro, IncluirByKeysEnterMovesAndF4Saves) {
    ui::MessageScript mensagens;
    TfrmCadastroPessoaTeste janela;
    ASSERT_TRUE(janela.setStatus("Incluir", ""));
    mostra(janela);
    janela.edtNome->setFocus();
    QTest::keyClick(janela.edtNome, Qt::Key_F4);
    EXPECT_EQ(foco(), janela.edtNome) << "required and empty: focus, nothing else";
    EXPECT_TRUE(janela.isVisible());

    QTest::keyClicks(janela.edtNome, "MARIA");
    QTest::keyClick(janela.edtNome, Qt::Key_Return);
    EXPECT_EQ(foco(), janela.edtCidade);
    QTest::keyClicks(janela.edtCidade, "CAMPINAS");
    QTest::keyClick(janela.edtCidade, Qt::Key_Return);
    EXPECT_EQ(foco(), janela.btbtnGravar) << "the buttons come after the window's fields";
    // keyClick delivers to the widget it is given, so F4 reaches the city field although the focus
    // is on the button.
    QTest::keyClick(janela.edtCidade, Qt::Key_F4);

    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(nomes(), QStringList({"MARIA"}));
    EXPECT_GT(janela.CodigoGravado().toInt(), 0);
    EXPECT_EQ(janela.logs, QStringList({"Incluir"}));
    // Neither the refused F4 on the empty name nor the successful save may show a message.
    EXPECT_TRUE(mensagens.asked().isEmpty());
}

// After a refused write the same window must still be able to save. The table is checked as empty
// in between, and the single name at the end shows that the first attempt left no row behind.
TEST_F(Cadastro, FailedSaveKeepsWhatWasTypedAndTheNextSaveWritesOneRow) {
    ui::MessageScript mensagens;
    TfrmCadastroPessoaTeste janela;
    ASSERT_TRUE(janela.setStatus("Incluir", ""));
    mostra(janela);
    janela.edtNome->setText(QString(41, 'X')); // wider than the column
    janela.btbtnGravarClick();
    ASSERT_EQ(mensagens.askedTexts(),
              QStringList({"Falha na gravação! Verifique se todos os dados estão corretos."}));
    EXPECT_EQ(mensagens.asked().first().kind, ui::MessageKind::Error);
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(janela.edtNome->text(), QString(41, 'X'));
    EXPECT_TRUE(nomes().isEmpty());

    janela.edtNome->setText("JOSÉ");
    janela.btbtnGravarClick();
    EXPECT_EQ(nomes(), QStringList({"JOSÉ"}));
    EXPECT_FALSE(janela.isVisible());
}

TEST_F(Cadastro, AlterarWritesTheRecord) {
    const int codigo = inserePessoa("ANA", "SANTOS");
    TfrmCadastroPessoaTeste janela;
    ASSERT_TRUE(janela.setStatus("Alterar", QString::number(codigo)));
    mostra(janela);
    janela.edtNome->setText("ANA PAULA");
    QTest::keyClick(janela.edtNome, Qt::Key_F4);
    // A single name in the result shows that the row was changed in place, not added again.
    EXPECT_EQ(nomes(), QStringList({"ANA PAULA"}));
    EXPECT_EQ(janela.logs, QStringList({"Alterar"}));
}

// The row goes before setStatus reads it, so the load finds nothing. setStatus still returns true
// after its message, and the window can be shown; F4 must then neither insert a new row nor raise
// a second message.
TEST_F(Cadastro, RecordDeletedByAnotherConnectionIsReportedAndNothingSaved) {
    const int codigo = inserePessoa("ANA", "SANTOS");
    auto outra = banco.outraConexao();
    db::Query exclui(*outra);
    exclui.SetSQL("delete from TESTE_PESSOA where CODIGO = :P0");
    exclui.SetParam("P0", codigo);
    exclui.ExecSQL();

    ui::MessageScript mensagens;
    TfrmCadastroPessoaTeste janela;
    EXPECT_TRUE(janela.setStatus("Alterar", QString::number(codigo)));
    ASSERT_EQ(mensagens.asked().size(), 1);
    const ui::MessageRequest& r = mensagens.asked().first();
    EXPECT_EQ(r.text, "Registro foi excluído por outro usuário");
    EXPECT_EQ(r.title, "VykSoftware");
    EXPECT_EQ(r.icon, QMessageBox::Critical);
    EXPECT_EQ(r.buttons, QMessageBox::Ok);
    mostra(janela);
    janela.edtNome->setText("OUTRA");
    QTest::keyClick(janela.edtNome, Qt::Key_F4);
    EXPECT_TRUE(nomes().isEmpty());
    EXPECT_EQ(mensagens.asked().size(), 1);
}

TEST_F(Cadastro, ExcluirAsksFirstAndReportsARecordInUse) {
    const int livre = inserePessoa("ANA", "SANTOS");
    const int usado = inserePessoa("BRUNO", "SANTOS");
    // This row holds BRUNO's code, which is what makes deleting him fail; ANA is referred to by
    // nothing.
    conexao.ExecuteDirect(QString("insert into TESTE_USO values (1, %1)").arg(usado));
    {
        // The block ends the first script and window before the second pair is created.
        ui::MessageScript mensagens;
        mensagens.answerNo();
        TfrmCadastroPessoaTeste janela;
        janela.setStatus("Excluir", QString::number(livre));
        mostra(janela);
        QTest::keyClick(janela.edtNome, Qt::Key_F4);
        ASSERT_EQ(mensagens.asked().size(), 1);
        EXPECT_EQ(mensagens.asked().first().text, "Confirma a exclusão?");
        EXPECT_EQ(mensagens.asked().first().defaultButton, QMessageBox::No);
        // Answering No leaves both rows and keeps the window open, so the next F4 can ask again.
        EXPECT_EQ(nomes().size(), 2);
        mensagens.answerYes();
        QTest::keyClick(janela.edtNome, Qt::Key_F4);
        EXPECT_EQ(nomes(), QStringList({"BRUNO"}));
        EXPECT_FALSE(janela.isVisible());
        EXPECT_EQ(janela.logs, QStringList({"Excluir"}));
    }
    ui::MessageScript mensagens;
    mensagens.answerYes();
    TfrmCadastroPessoaTeste janela;
    janela.setStatus("Excluir", QString::number(usado));
    mostra(janela);
    janela.btbtnGravarClick();
    EXPECT_EQ(mensagens.askedTexts(),
              QStringList({"Confirma a exclusão?", "Falha na exclusão! Registro já utilizado."}));
    EXPECT_EQ(nomes(), QStringList({"BRUNO"}));
    // The log gets an entry only when the deletion succeeds.
    EXPECT_TRUE(janela.logs.isEmpty());
}

// Unsaved text is dropped without a question, and the dialog ends as Rejected.
TEST_F(Cadastro, EscClosesWithoutSaving) {
    TfrmCadastroPessoaTeste janela;
    janela.setStatus("Incluir", "");
    mostra(janela);
    QTest::keyClicks(janela.edtNome, "MARIA");
    QTest::keyClick(janela.edtNome, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.result(), QDialog::Rejected);
    EXPECT_TRUE(nomes().isEmpty());
}

TEST_F(Cadastro, FocusColourMovesWithTheFocus) {
    TfrmCadastroPessoaTeste janela;
    janela.setStatus("Incluir", "");
    mostra(janela);
    janela.edtNome->setFocus();
    const QColor cor(0xA6, 0xCA, 0xF0);
    EXPECT_EQ(janela.edtNome->palette().color(QPalette::Base), cor);
    QTest::keyClick(janela.edtNome, Qt::Key_Return);
    EXPECT_EQ(janela.edtCidade->palette().color(QPalette::Base), cor);
    // The field that loses the focus goes back to the application's base colour, not to a fixed
    // white.
    EXPECT_EQ(janela.edtNome->palette().color(QPalette::Base),
              QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(janela.ComponentePro(), janela.edtCidade);
}

} // namespace
