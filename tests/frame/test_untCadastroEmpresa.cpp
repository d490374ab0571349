/*
 * Tests the company window, which switches between a list and an edit form over DADOSEMPRESA. The
 * fixture's database starts with one row, whose trade name is "EMPRESA", and the row counts build
 * on that. Novo and Alterar open the form; F4 or Cancelar leads back to the list. Results are read
 * straight from the table by trade name, so a check does not depend on what the window shows. The
 * last test also covers the enciphered columns and the dataset used for reports.
 */
#include "JanelasTeste.h"
#include "frame/untCadastroEmpresa.h"

#include <gtest/gtest.h>

using namespace zudu;
using namespace zudu::test;

namespace {

class Empresa : public JanelaTeste {
protected:
    // Returns the column of the first row with that trade name, or "<nenhuma>", which tells a
    // missing row from an empty value. The column name is joined into the SQL because only values
    // can be bound as parameters. The base class call is qualified since this declaration hides
    // it.
    QString coluna(const QString& nome, const QString& fantasia = "EMPRESA") {
        const QList<db::Value> valores = JanelaTeste::coluna(
            "select " + nome + " from DADOSEMPRESA where FANTASIA = :P0", {{"P0", fantasia}});
        return valores.isEmpty() ? QStringLiteral("<nenhuma>") : valores.front().toString();
    }
    int linhas() { return test::contaLinhas(conexao, "DADOSEMPRESA"); }
    // Sends real key presses, so each field's own input handling runs; setText would skip key
    // handling.
    void digita(QWidget* w, const QString& texto) {
        w->setFocus();
        QTest::keyClicks(w, texto);
    }
    // Checks isHidden, not isVisible: the latter is also false for a button that is merely inside
    // a window not yet shown.
    bool emLista(TfrmCadastroEmpresa& j) {
        return !j.btbtnNovo->isHidden() && j.btbtnGravar->isHidden() && j.dbgrdEmpresa->isEnabled();
    }
};

TEST_F(Empresa, TradeAndLegalNamesAreRequiredWithoutAMessage) {
    ui::MessageScript mensagens;
    TfrmCadastroEmpresa janela;
    mostra(janela);
    EXPECT_TRUE(emLista(janela));
    EXPECT_EQ(foco(), janela.dbgrdEmpresa);
    QTest::mouseClick(janela.btbtnNovo, Qt::LeftButton);
    EXPECT_EQ(janela.windowTitle(), "Cadastro de Empresa [Incluir]");
    EXPECT_EQ(janela.btbtnGravar->text(), "Incluir (F4)");
    EXPECT_EQ(foco(), janela.edtFantasia);
    EXPECT_FALSE(janela.dbgrdEmpresa->isEnabled());

    QTest::keyClick(janela.edtFantasia, Qt::Key_F4);
    EXPECT_EQ(foco(), janela.edtFantasia) << "both empty: the trade name";
    // With only the legal name filled in, the focus goes to the trade name; the reverse case
    // follows. This shows that each field is checked by itself.
    digita(janela.edtRazao, "RAZAO SOCIAL LTDA");
    QTest::keyClick(janela.edtRazao, Qt::Key_F4);
    EXPECT_EQ(foco(), janela.edtFantasia);
    janela.edtRazao->clear();
    digita(janela.edtFantasia, "FANTASIA");
    QTest::keyClick(janela.edtFantasia, Qt::Key_F4);
    EXPECT_EQ(foco(), janela.edtRazao);
    EXPECT_EQ(linhas(), 1);
    EXPECT_TRUE(mensagens.asked().isEmpty());
}

// Saves a new company, checks each stored column, then changes it through Alterar. The postcode is
// typed without its hyphen and stored as "90010-120"; the names keep the case they were typed in.
TEST_F(Empresa, SavesAsTypedAndReloadsForAlterar) {
    ui::MessageScript mensagens;
    TfrmCadastroEmpresa janela;
    mostra(janela);
    QTest::mouseClick(janela.btbtnNovo, Qt::LeftButton);
    digita(janela.edtFantasia, "VYK IMOVEIS");
    QTest::keyClick(janela.edtFantasia, Qt::Key_Return);
    EXPECT_EQ(foco(), janela.edtRazao);
    QTest::keyClicks(janela.edtRazao, "Vyk Empreendimentos Ltda");
    digita(janela.edtCep, "90010120");
    digita(janela.edtCidade, "Porto Alegre");
    janela.cmbbxUF->setCurrentIndex(int(TfrmCadastroEmpresa::Estados().indexOf("RS")));
    digita(janela.edtTelefone1, "(51)3333-44r");
    digita(janela.edtCNPJ, "11.222.333/0001-81");
    digita(janela.mmMensagemRecibo, "Obrigado");
    // In the message box Enter starts a new line instead of moving on, and the stored text keeps
    // that break.
    QTest::keyClick(janela.mmMensagemRecibo, Qt::Key_Return);
    QTest::keyClicks(janela.mmMensagemRecibo, "Volte sempre");
    QTest::keyClick(janela.mmMensagemRecibo, Qt::Key_F4);
    // Lets queued events run before the results are checked.
    QApplication::processEvents();

    EXPECT_TRUE(mensagens.asked().isEmpty()) << mensagens.askedTexts().join("|").toStdString();
    EXPECT_EQ(linhas(), 2);
    const QString f = "VYK IMOVEIS";
    EXPECT_EQ(coluna("RAZAO", f), "Vyk Empreendimentos Ltda");
    EXPECT_EQ(coluna("CEP", f), "90010-120");
    EXPECT_EQ(coluna("ESTADO", f), "RS");
    EXPECT_EQ(coluna("TELEFONE1", f), "(51)3333-44R") << "telephones in upper case";
    EXPECT_EQ(coluna("CNPJ", f), "11.222.333/0001-81") << "stored with its mask";
    EXPECT_EQ(coluna("MENSAGEM_RECIBO", f), "Obrigado\nVolte sempre");
    EXPECT_NE(coluna("CODEMP", f), "0");
    EXPECT_TRUE(emLista(janela));
    EXPECT_EQ(janela.windowTitle(), "Cadastro de Empresa");
    EXPECT_EQ(janela.edtFantasia->text(), "");
    ASSERT_EQ(janela.sqldtstLista->rowCount(), 2);
    EXPECT_EQ(janela.sqldtstLista->value(1, "FANTASIA").toString(), "VYK IMOVEIS");

    // Sets a column behind the window's back. If saving wrote more than the form's own fields,
    // this value would be lost. It reads back as "2.5000" because the column keeps four decimals.
    conexao.ExecuteDirect("update DADOSEMPRESA set JURO_EMPRESA = 2.5");
    janela.dbgrdEmpresa->setCurrentRowIndex(1);
    QTest::mouseClick(janela.btbtnAlterar, Qt::LeftButton);
    EXPECT_EQ(janela.windowTitle(), "Cadastro de Empresa [Alterar]");
    EXPECT_EQ(janela.btbtnGravar->text(), "Alterar (F4)");
    EXPECT_EQ(janela.edtRazao->text(), "Vyk Empreendimentos Ltda");
    EXPECT_EQ(janela.cmbbxUF->currentText(), "RS");
    EXPECT_EQ(janela.edtCep->text(), "90010-120");
    janela.edtCidade->setText("Canoas");
    QTest::keyClick(janela.edtCidade, Qt::Key_F4);
    EXPECT_EQ(coluna("CIDADE", f), "Canoas");
    EXPECT_EQ(coluna("JURO_EMPRESA", f), "2.5000") << "settings columns are left alone";
    EXPECT_EQ(linhas(), 2);
}

// The two refused numbers differ from accepted ones only in the last digit. "ABC" must give the
// Cpf message and not let an exception out, although ValidaCPF throws on letters. A field holding
// only blanks may be left.
TEST_F(Empresa, CnpjEditChecksCpfOrCnpjOnLeaving) {
    struct Caso {
        const char* texto;
        const char* mensagem; // empty: accepted
    };
    const Caso casos[] = {{"11.222.333/0001-81", ""},
                          {"11.222.333/0001-80", "Cnpj inválido, verifique! Tecle <ENTER>."},
                          {"529.982.247-25", ""},
                          {"529.982.247-24", "Cpf inválido, verifique! Tecle <ENTER>."},
                          {"ABC", "Cpf inválido, verifique! Tecle <ENTER>."},
                          {"  ", ""}};
    TfrmCadastroEmpresa janela;
    mostra(janela);
    QTest::mouseClick(janela.btbtnNovo, Qt::LeftButton);
    for (const Caso& c : casos) {
        // A new script for each case keeps one case's messages out of the next.
        ui::MessageScript mensagens;
        janela.edtCNPJ->setFocus();
        janela.edtCNPJ->setText(c.texto);
        QTest::keyClick(janela.edtCNPJ, Qt::Key_Return);
        // Focus changes may still be queued after the key press, so they are run before the focus
        // is checked.
        QApplication::processEvents();
        if (*c.mensagem) {
            EXPECT_EQ(mensagens.askedTexts(), QStringList({c.mensagem})) << c.texto;
            EXPECT_EQ(mensagens.asked().value(0).icon, QMessageBox::NoIcon);
            EXPECT_EQ(foco(), janela.edtCNPJ) << c.texto;
        } else {
            EXPECT_TRUE(mensagens.asked().isEmpty()) << c.texto;
            EXPECT_EQ(foco(), janela.edtInscEstadual) << c.texto;
        }
    }
}

// The row is deleted after the list was loaded, so the grid still offers it. Alterar has to find
// out by reading the row again, report it, stay in the list and reload it with one row fewer.
TEST_F(Empresa, RowDeletedByAnotherConnectionGoesBackToTheList) {
    conexao.ExecuteDirect("insert into DADOSEMPRESA (CODEMP, FANTASIA) values (0, 'SEGUNDA')");
    ui::MessageScript mensagens;
    TfrmCadastroEmpresa janela;
    mostra(janela);
    ASSERT_EQ(janela.sqldtstLista->rowCount(), 2);
    janela.dbgrdEmpresa->setCurrentRowIndex(1); // ordered by trade name: SEGUNDA
    auto outra = banco.outraConexao();
    outra->ExecuteDirect("delete from DADOSEMPRESA where FANTASIA = 'SEGUNDA'");

    QTest::mouseClick(janela.btbtnAlterar, Qt::LeftButton);
    EXPECT_EQ(mensagens.askedTexts(), QStringList({"Registro foi excluído por outro usuário"}));
    EXPECT_EQ(mensagens.asked().value(0).title, "VykSoftware");
    EXPECT_TRUE(emLista(janela));
    EXPECT_EQ(janela.sqldtstLista->rowCount(), 1);
}

TEST_F(Empresa, ExcluirAsksAndRemovesTheRow) {
    conexao.ExecuteDirect("insert into DADOSEMPRESA (CODEMP, FANTASIA) values (0, 'SEGUNDA')");
    ui::MessageScript mensagens;
    // The first click is answered No and the second Yes, so the same question must appear twice
    // and only the second may delete.
    mensagens.answerNo().answerYes();
    TfrmCadastroEmpresa janela;
    mostra(janela);
    janela.dbgrdEmpresa->setCurrentRowIndex(1);
    QTest::mouseClick(janela.btbtnExcluir, Qt::LeftButton);
    EXPECT_EQ(linhas(), 2);
    // The row is selected again so that the second click does not depend on the selection
    // outliving the refusal.
    janela.dbgrdEmpresa->setCurrentRowIndex(1);
    QTest::mouseClick(janela.btbtnExcluir, Qt::LeftButton);
    EXPECT_EQ(mensagens.askedTexts(),
              QStringList({"Confirma a exclusão?", "Confirma a exclusão?"}));
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(coluna("FANTASIA", "SEGUNDA"), "<nenhuma>");
    EXPECT_EQ(janela.sqldtstLista->rowCount(), 1);
}

// Here Esc steps back to the previous field, from address to legal name, and the window stays
// open; Voltar closes it from the list.
TEST_F(Empresa, EscGoesBackOneControlAndCancelarReturnsToTheList) {
    TfrmCadastroEmpresa janela;
    mostra(janela);
    janela.dbgrdEmpresa->setCurrentRowIndex(0);
    QTest::mouseClick(janela.btbtnAlterar, Qt::LeftButton);
    EXPECT_EQ(janela.edtFantasia->text(), "EMPRESA");
    janela.edtEndereco->setFocus();
    QTest::keyClick(janela.edtEndereco, Qt::Key_Escape);
    EXPECT_EQ(foco(), janela.edtRazao);
    EXPECT_TRUE(janela.isVisible());
    janela.edtFantasia->setText("NAO GRAVAR");
    QTest::mouseClick(janela.btbtnCancelar, Qt::LeftButton);
    EXPECT_TRUE(emLista(janela));
    // The changed trade name was only in the form, so after Cancelar the row is still found under
    // "EMPRESA".
    EXPECT_EQ(coluna("FANTASIA"), "EMPRESA");
    QTest::mouseClick(janela.btbtnVoltar, Qt::LeftButton);
    EXPECT_FALSE(janela.isVisible());
}

// One column gets an enciphered value and the other plain text. DecifraSegredo must turn the first
// back into the original and return the second as it stands, so values stored before enciphering
// stay readable.
TEST_F(Empresa, SecretsStayEncipheredAndOutOfTheReportDataset) {
    const QString cifrada = TDados::CifraSegredo("s3nh@SMTP");
    db::Query q(conexao);
    q.SetSQL("update DADOSEMPRESA set EMAIL_SENHA = :P0, CHAVE_BUSCA_CEP = :P1, RAZAO = 'R'");
    q.SetParam("P0", cifrada);
    q.SetParam("P1", "chave-antiga-em-claro");
    q.ExecSQL();
    EXPECT_FALSE(cifrada.contains("s3nh@SMTP"));
    EXPECT_EQ(TDados::DecifraSegredo(coluna("EMAIL_SENHA")), "s3nh@SMTP");
    EXPECT_EQ(TDados::DecifraSegredo(coluna("CHAVE_BUSCA_CEP")), "chave-antiga-em-claro");

    TfrmCadastroEmpresa janela;
    mostra(janela);
    QTest::mouseClick(janela.btbtnAlterar, Qt::LeftButton);
    // Goes through every line edit in the window, so a field added later that shows either value
    // fails here too.
    for (QLineEdit* e : janela.findChildren<QLineEdit*>())
        EXPECT_FALSE(e->text().contains("s3nh@SMTP") || e->text().contains("chave-antiga"));
    janela.edtCidade->setText("Pelotas");
    QTest::keyClick(janela.edtCidade, Qt::Key_F4);
    EXPECT_EQ(coluna("EMAIL_SENHA"), cifrada) << "the company window leaves secrets alone";

    const auto dataset = frxDBEmpresa(conexao);
    ASSERT_EQ(dataset->rowCount(), 1);
    // An index of -1 means the dataset has no such column at all, not just an empty value. The
    // checks after it make sure that ordinary columns, including a settings one, are still there.
    EXPECT_EQ(dataset->columnIndex("EMAIL_SENHA"), -1);
    EXPECT_EQ(dataset->columnIndex("CHAVE_BUSCA_CEP"), -1);
    EXPECT_EQ(dataset->value(0, dataset->columnIndex("CIDADE")).toText(), "Pelotas");
    EXPECT_EQ(dataset->value(0, dataset->columnIndex("FANTASIA")).toText(), "EMPRESA");
    EXPECT_GE(dataset->columnIndex("REAJUSTE_AUTOMATICO"), 0);
}

} // namespace
