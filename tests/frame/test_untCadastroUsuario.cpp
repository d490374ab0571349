#include "UsuariosTeste.h"
#include "frame/untCadastroUsuario.h"
#include "frame/untPesquisaUsuario.h"
#include "frame/untPrincipal.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageScript.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace zudu;

namespace {

class UserWindows : public test::UsuariosTest {
protected:
    std::unique_ptr<TfrmCadastroUsuario> abre(const QString& modo, int codigo = 0) {
        auto janela = std::make_unique<TfrmCadastroUsuario>();
        EXPECT_TRUE(janela->setStatus(modo, codigo ? QString::number(codigo) : QString()));
        janela->show();
        return janela;
    }
    static void grava(TfrmCadastroUsuario& janela) {
        janela.edtNome->setFocus();
        QTest::keyClick(janela.edtNome, Qt::Key_F4);
    }
    QString coluna(int codigo, const QString& nome) {
        db::Query q(conexao);
        q.SetSQL("select " + nome + " from USUARIO where ID_USUARIO = :ID");
        q.SetParam("ID", codigo);
        q.Open();
        return q.IsEmpty() ? QStringLiteral("<sem linha>") : q.Fields(0).AsString();
    }
    int codigoDe(const QString& nome) {
        db::Query q(conexao);
        q.SetSQL("select ID_USUARIO from USUARIO where NOME = :N");
        q.SetParam("N", nome);
        q.Open();
        return q.IsEmpty() ? 0 : q.Fields(0).AsInteger();
    }
};

TEST_F(UserWindows, NewUserStartsActiveNotAdministratorAndKeepsOnlyAHash) {
    auto janela = abre("Incluir");
    EXPECT_EQ(janela->windowTitle(), "Cadastro de Funcionários [Incluir]");
    EXPECT_EQ(janela->btbtnIncluir->text(), "Incluir");
    EXPECT_EQ(janela->dtedtDataCadastro->date(), QDate::currentDate());
    EXPECT_TRUE(janela->dtedtDataCadastro->isReadOnly());
    EXPECT_TRUE(janela->mskedtCodigo->isReadOnly());
    EXPECT_TRUE(janela->chckbxAtivo->isChecked());
    EXPECT_FALSE(janela->chckbxAdministrador->isChecked());
    QTest::keyClicks(janela->edtNome, "jose da silva e souza!");
    QTest::keyClicks(janela->edtFuncao, "caixa");
    QTest::keyClicks(janela->edtSenha, "abc123");
    EXPECT_EQ(janela->edtNome->text(), "JOSE DA SILVA E SOUZ");
    EXPECT_EQ(janela->edtSenha->text(), "ABC12");
    QApplication::setActiveWindow(janela.get());
    janela->edtSenha->setFocus();
    QTest::keyClick(janela->edtSenha, Qt::Key_Return); // Enter moves to the next control
    EXPECT_EQ(janela->focusWidget(), janela->chckbxAdministrador);
    grava(*janela);
    EXPECT_FALSE(janela->isVisible());

    const int codigo = codigoDe("JOSE DA SILVA E SOUZ");
    ASSERT_GT(codigo, 0);
    EXPECT_EQ(coluna(codigo, "FUNCAO"), "CAIXA");
    EXPECT_EQ(coluna(codigo, "ATIVO"), "S");
    EXPECT_EQ(coluna(codigo, "ADMINISTRADOR"), "N");
    EXPECT_EQ(coluna(codigo, "DATA_CADASTRO"), QDate::currentDate().toString("dd/MM/yyyy"));
    const QString gravada = senhaGravada(codigo);
    EXPECT_TRUE(SenhaEmHash(gravada));
    EXPECT_FALSE(gravada.contains("ABC12"));
    EXPECT_THROW(CriptografaTexto("D", gravada), std::exception);
    EXPECT_TRUE(IdentificaUsuario(conexao, "JOSE DA SILVA E SOUZ", "ABC12"));
    EXPECT_EQ(contaLinhas("select count(*) from LOG_SISTEMA"), 0);
}

TEST_F(UserWindows, NameAndPasswordAreRequiredAndAShortPasswordIsRefused) {
    ui::MessageScript roteiro;
    auto janela = abre("Incluir");
    QTest::keyClicks(janela->edtSenha, "abc");
    grava(*janela);
    EXPECT_EQ(janela->focusWidget(), janela->edtNome);
    QTest::keyClicks(janela->edtNome, "ANA");
    janela->edtSenha->clear();
    grava(*janela);
    QTest::keyClicks(janela->edtSenha, "ab");
    grava(*janela);
    EXPECT_EQ(roteiro.askedTexts(), QStringList{"A senha deve ter de 3 a 5 caracteres."});
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(codigoDe("ANA"), 0);
}

TEST_F(UserWindows, AlteringWithAnEmptyPasswordKeepsTheStoredOne) {
    const int codigo = criaUsuario("MARIA", "SOL", true);
    const QString antes = senhaGravada(codigo);
    {
        auto janela = abre("Alterar", codigo);
        EXPECT_EQ(janela->windowTitle(), "Cadastro de Funcionários [Alterar]");
        EXPECT_EQ(janela->btbtnIncluir->text(), "Alterar");
        EXPECT_EQ(janela->mskedtCodigo->text(), QString::number(codigo));
        EXPECT_EQ(janela->edtNome->text(), "MARIA");
        EXPECT_TRUE(janela->edtSenha->text().isEmpty()); // never shown, not even as asterisks
        EXPECT_TRUE(janela->chckbxAdministrador->isChecked());
        janela->edtFuncao->clear();
        QTest::keyClicks(janela->edtFuncao, "GERENTE");
        grava(*janela);
        EXPECT_FALSE(janela->isVisible());
    }
    EXPECT_EQ(coluna(codigo, "FUNCAO"), "GERENTE");
    EXPECT_EQ(senhaGravada(codigo), antes);
    {
        auto janela = abre("Alterar", codigo);
        QTest::keyClicks(janela->edtSenha, "LUA");
        janela->chckbxAtivo->setChecked(false);
        grava(*janela);
    }
    EXPECT_FALSE(IdentificaUsuario(conexao, "MARIA", "SOL"));
    EXPECT_EQ(ConfereSenha("LUA", senhaGravada(codigo)), ConferenciaSenha::Certa);
    EXPECT_EQ(coluna(codigo, "ATIVO"), "N");
}

TEST_F(UserWindows, AnotherUsersPasswordMayBeChosenToo) {
    criaUsuario("MARIA", "SOL", true, false);
    auto janela = abre("Incluir");
    QTest::keyClicks(janela->edtNome, "JOSE");
    QTest::keyClicks(janela->edtSenha, "SOL");
    ui::MessageScript roteiro;
    grava(*janela);
    EXPECT_TRUE(roteiro.asked().isEmpty());
    EXPECT_TRUE(IdentificaUsuario(conexao, "JOSE", "SOL"));
}

TEST_F(UserWindows, VanishedUserIsReportedAndTheWindowCloses) {
    const int codigo = criaUsuario("MARIA", "SOL");
    conexao.ExecuteDirect("delete from USUARIO where NOME = 'MARIA'");
    ui::MessageScript roteiro;
    auto janela = abre("Alterar", codigo);
    QTest::qWait(20);
    EXPECT_EQ(roteiro.askedTexts(), QStringList{"Registro foi excluído por outro usuário"});
    EXPECT_FALSE(janela->isVisible());
}

TEST_F(UserWindows, DeletionAsksFirst) {
    const int codigo = criaUsuario("MARIA", "SOL");
    ui::MessageScript roteiro;
    roteiro.answerNo();
    auto janela = abre("Excluir", codigo);
    grava(*janela);
    EXPECT_EQ(coluna(codigo, "NOME"), "MARIA");
    roteiro.answerYes();
    grava(*janela);
    EXPECT_EQ(roteiro.askedTexts(), QStringList({"Confirma a exclusão?", "Confirma a exclusão?"}));
    EXPECT_EQ(coluna(codigo, "NOME"), "<sem linha>");
}

TEST_F(UserWindows, ListShowsEveryUserWithoutPasswordsAndFiltersByName) {
    criaUsuario("MARIA", "SOL", true);
    criaUsuario("MARIANA", "LUA", false, false);
    criaUsuario("JOSE", "MAR");
    TfrmPesquisausuario lista;
    lista.show();
    EXPECT_EQ(lista.windowTitle(), "Pesquisa de Usuários");
    QStringList titulos;
    for (int c = 0; c < lista.clntdtstDados->columnCount(); ++c)
        titulos << lista.clntdtstDados->title(c);
    EXPECT_EQ(titulos, QStringList({"ID", "Nome", "Função", "Data Cadastro", "Admin.", "Ativo"}));
    EXPECT_EQ(lista.TotalCarregado(), 4); // with the administrator of the new database
    EXPECT_EQ(lista.Consulta().FindField("SENHA"), -1);
    QTest::keyClicks(lista.edtNome, "aria");
    EXPECT_EQ(lista.TotalVisivel(), 2);
    EXPECT_EQ(lista.lbltotalRegistro->text(), "4");
}

TEST_F(UserWindows, MenuEntryOpensTheListForAUserAllowedIt) {
    TfrmPrincipal principal;
    auto* entrada = principal.findChild<QAction*>("mniCadastroUsuarios");
    ASSERT_TRUE(entrada->isEnabled());
    RegistraLogon(dados, {criaUsuario("JOSE", "SOL"), "JOSE", false});
    entrada->trigger(); // not allowed: nothing opens
    bool abriu = false;
    test::QuandoAbrir<TfrmPesquisausuario>([&abriu](TfrmPesquisausuario* lista) {
        abriu = true;
        EXPECT_EQ(lista->TotalCarregado(), 2);
        QTest::mouseClick(lista->btbtnVoltar, Qt::LeftButton);
    });
    senhaAoAdministrador("ADM");
    RegistraLogon(dados, *IdentificaUsuario(conexao, "ADMINISTRADOR", "ADM"));
    entrada->trigger();
    EXPECT_TRUE(abriu);
}

} // namespace
