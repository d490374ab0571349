/*
 * Drives the log-on windows as a user would, with keys and clicks, and checks the session they
 * leave in dados. LogonWindows covers the splash at start-up and the window for changing user,
 * AuthorisationDialog the dialog that returns an authorising user, and FirstStart a database whose
 * administrator has no password yet. Modal windows block the caller, so what happens inside them
 * is registered with QuandoAbrir before the click that opens them.
 */
#include "UsuariosTeste.h"
#include "frame/untAcesso.h"
#include "frame/untAcessoSenha.h"
#include "frame/untNovaSenha.h"
#include "frame/untPrincipal.h"
#include "frame/untSplash.h"
#include "platform/ui/MessageScript.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace zudu;

namespace {

const QString kFalhaLogon = QStringLiteral("Senha ou nome de usuário incorreto");

class LogonWindows : public test::UsuariosTest {
protected:
    // The administrator gets a password first, so the splash starts in its ordinary state and not
    // in the first-access one. PEDRO is inactive and serves the refusals.
    void SetUp() override {
        UsuariosTest::SetUp();
        senhaAoAdministrador("ADM");
        maria = criaUsuario("MARIA", "SOL", true);
        jose = criaUsuario("JOSE", "LUA");
        criaUsuario("PEDRO", "MAR", false, false);
    }
    // Chooses the user by typing his name into the list, as the keyboard does.
    static void digita(TfrmLogon& janela, const QString& nome, const QString& senha) {
        QTest::keyClicks(janela.cmbbxNomeUsuario, nome);
        // Typed keys are added to what the field already holds, so the last password has to be
        // cleared first.
        janela.edtSenha->clear();
        QTest::keyClicks(janela.edtSenha, senha);
    }
    std::unique_ptr<TfrmSplash> abreSplash(TfrmPrincipal* principal = nullptr) {
        auto splash = std::make_unique<TfrmSplash>(principal);
        // Takes out the pause between the steps of the progress bar, so a successful log-on
        // finishes at once. Without a main window given, only the session in dados can be checked.
        splash->PausaPassos = 0;
        splash->show();
        return splash;
    }
    int linhasLog() { return contaLinhas("select count(*) from LOG_SISTEMA"); }

    int maria = 0;
    int jose = 0;
};

TEST_F(LogonWindows, ListsActiveUsersByNameAndStartsWithNoneChosen) {
    auto splash = abreSplash();
    QStringList nomes;
    for (int i = 0; i < splash->cmbbxNomeUsuario->count(); ++i)
        nomes << splash->cmbbxNomeUsuario->itemText(i);
    // MARIA is created before JOSE, so this order comes from sorting by name. PEDRO is missing
    // because he is inactive.
    EXPECT_EQ(nomes, QStringList({"ADMINISTRADOR", "JOSE", "MARIA"}));
    EXPECT_EQ(splash->cmbbxNomeUsuario->currentIndex(), -1);
    EXPECT_EQ(splash->edtMensagem->text(), "Mensagem...");
    EXPECT_EQ(splash->prgrssbrSplash->maximum(), TfrmSplash::kPassos);
    // Twelve letters are typed and ten stay, in capitals. This is why the tests may type a
    // password in lower case and still match one stored in capitals.
    QTest::keyClicks(splash->edtSenha, "abcdefghijkl");
    EXPECT_EQ(splash->edtSenha->text(), "ABCDEFGHIJ");
    EXPECT_EQ(splash->edtSenha->echoMode(), QLineEdit::Password);
}

TEST_F(LogonWindows, SplashLogsOnLoadsTheCompanyAndWritesNoLogRow) {
    // The row is changed before the log-on, since that is when the company data is copied into the
    // main window.
    conexao.ExecuteDirect("update DADOSEMPRESA set RAZAO = 'LOTEADORA SOL', ESTADO = 'MG'");
    TfrmPrincipal principal;
    auto splash = abreSplash(&principal);
    digita(*splash, "JOSE", "lua");
    // Keyboard focus needs an active window; without this the focus check after Enter would not be
    // reliable.
    QApplication::setActiveWindow(splash.get());
    splash->cmbbxNomeUsuario->setFocus();
    QTest::keyClick(splash->cmbbxNomeUsuario, Qt::Key_Return); // Enter moves on
    EXPECT_EQ(splash->focusWidget(), splash->edtSenha);
    QTest::mouseClick(splash->btbtnEntrar, Qt::LeftButton);
    EXPECT_EQ(splash->result(), QDialog::Accepted);
    EXPECT_FALSE(splash->isVisible());
    EXPECT_EQ(splash->prgrssbrSplash->value(), TfrmSplash::kPassos);
    EXPECT_EQ(dados.CodigoUsuario, jose);
    EXPECT_EQ(dados.NomeUsuario, "JOSE");
    EXPECT_FALSE(dados.Administrador);
    EXPECT_EQ(principal.RazaoEmpresa, "LOTEADORA SOL");
    EXPECT_EQ(principal.UFEmpresa, "MG");
    // The log-on at start-up leaves no row. Changing user later does, as the log-off test shows.
    EXPECT_EQ(linhasLog(), 0);
}

// One text for all cases means that the window does not tell an unknown name from a wrong
// password. With five failures in a row the next try is made to wait, so a sixth case added here
// could meet that message instead.
TEST_F(LogonWindows, EveryFailureGivesTheSameMessageAndKeepsTheWindowOpen) {
    auto splash = abreSplash();
    struct Caso {
        QString nome, senha;
    };
    for (const Caso& c : {Caso{"MARIA", "SO"},  // short
                          Caso{"JOSE", "SOL"},  // another user's password
                          Caso{"MARIA", "LUZ"}, // wrong password
                          Caso{"PEDRO", "MAR"}, // inactive: not in the list, nothing chosen
                          Caso{"", "SOL"}}) {
        // Clears the choice of the last pass. PEDRO is not in the list, and typing his name would
        // otherwise leave MARIA chosen.
        splash->cmbbxNomeUsuario->setCurrentIndex(-1);
        digita(*splash, c.nome, c.senha);
        QTest::mouseClick(splash->btbtnEntrar, Qt::LeftButton);
        EXPECT_EQ(splash->edtMensagem->text(), kFalhaLogon) << c.nome.toStdString();
        EXPECT_TRUE(splash->edtSenha->text().isEmpty());
        EXPECT_TRUE(splash->isVisible());
        EXPECT_EQ(dados.CodigoUsuario, 0);
    }
    EXPECT_FALSE(splash->close()); // Alt+F4 or a close request: refused
    EXPECT_TRUE(splash->isVisible());
}

TEST_F(LogonWindows, DatabaseOutOfReachIsReportedAsSuchAndTheWindowsStayOpen) {
    auto splash = abreSplash();
    TfrmAcessoSenha autorizacao;
    autorizacao.show();
    // The connection is closed after both windows are up, so they already have their lists of
    // users and the failure comes at the check of the password.
    dados.Conexao.Close();
    ui::MessageScript roteiro;
    digita(*splash, "MARIA", "SOL");
    QTest::mouseClick(splash->btbtnEntrar, Qt::LeftButton);
    QTest::keyClicks(autorizacao.cmbbxNomeUsuario, "MARIA");
    QTest::keyClicks(autorizacao.edtSenha, "SOL");
    QTest::mouseClick(autorizacao.btbtnOk, Qt::LeftButton);
    // One message from each window. The splash must not fall back on the wrong-password text,
    // which would hide the real cause.
    ASSERT_EQ(roteiro.asked().size(), 2);
    for (const ui::MessageRequest& pedido : roteiro.asked())
        EXPECT_EQ(pedido.kind, ui::MessageKind::Error);
    EXPECT_NE(splash->edtMensagem->text(), kFalhaLogon);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(autorizacao.isVisible());
    EXPECT_EQ(TentativasSenha().EsperaRestante(), 0);
}

// Esc is the way to give up, and ends as Rejected. A plain close request is refused, as the test
// of the failures checks.
TEST_F(LogonWindows, SplashCancelOrEscEndsTheLogOnRefused) {
    auto splash = abreSplash();
    QTest::keyClick(splash.get(), Qt::Key_Escape);
    EXPECT_FALSE(splash->isVisible());
    EXPECT_EQ(splash->result(), QDialog::Rejected);
    EXPECT_FALSE(splash->Logado());
}

TEST_F(LogonWindows, AfterFiveFailuresTheNextTryWaits) {
    auto splash = abreSplash();
    for (int i = 0; i < ControleTentativas::kLimite; ++i) {
        digita(*splash, "MARIA", "XXX");
        QTest::mouseClick(splash->btbtnEntrar, Qt::LeftButton);
    }
    // The password is right this time, yet the try is refused because the wait is not over.
    digita(*splash, "MARIA", "SOL");
    QTest::mouseClick(splash->btbtnEntrar, Qt::LeftButton);
    EXPECT_TRUE(splash->edtMensagem->text().startsWith("Muitas tentativas incorretas. Aguarde 5"));
    EXPECT_TRUE(splash->isVisible());
    // Moves the fixture's clock forward by the whole wait instead of sleeping. The click after it
    // succeeds without typing again, so a try refused for waiting leaves the name and password in
    // place.
    relogio += ControleTentativas::kEspera.count();
    QTest::mouseClick(splash->btbtnEntrar, Qt::LeftButton);
    EXPECT_EQ(dados.CodigoUsuario, maria);
    EXPECT_EQ(TentativasSenha().EsperaRestante(), 0);
}

TEST_F(LogonWindows, LogOffAndLogOnAsAnotherUserWritesTheLogRow) {
    // Signs JOSE in directly as the user to be replaced. This writes no log row, or the count of 1
    // at the end would not hold.
    RegistraLogon(dados, {jose, "JOSE", false});
    dados.NomeComputador = "CAIXA2";
    TfrmPrincipal principal;
    // Stands in for the program's own handler. exec() returns when the window closes, so the click
    // on the toolbar button lasts for the whole change of user.
    principal.Logoff = [](TfrmPrincipal* janela) {
        TfrmAcesso acesso(janela);
        acesso.exec();
    };
    principal.AtualizaEntradaLog();
    auto* log = principal.findChild<QAction*>("mniLogSistema");
    EXPECT_FALSE(log->isVisible());

    // Runs when the window appears, and must end with a successful log-on: the window refuses
    // close(), so without one the click below would not return.
    test::QuandoAbrir<TfrmAcesso>([](TfrmAcesso* acesso) {
        EXPECT_EQ(acesso->windowTitle(), "Informações de Acesso ");
        EXPECT_EQ(acesso->stsbrMensagem->currentMessage(), "Mensagem...");
        digita(*acesso, "MARIA", "LUA");
        QTest::mouseClick(acesso->btbtnOK, Qt::LeftButton);
        EXPECT_EQ(acesso->stsbrMensagem->currentMessage(), kFalhaLogon);
        EXPECT_FALSE(acesso->close());
        digita(*acesso, "MARIA", "SOL");
        QApplication::setActiveWindow(acesso);
        acesso->edtSenha->setFocus();
        QTest::keyClick(acesso->edtSenha, Qt::Key_Return);
        EXPECT_EQ(acesso->focusWidget(), acesso->btbtnOK);
        QTest::mouseClick(acesso->btbtnOK, Qt::LeftButton);
    });
    principal.findChild<QAbstractButton*>("tlbttnAlteraUsuario")->click();
    EXPECT_EQ(dados.CodigoUsuario, maria);
    EXPECT_TRUE(dados.Administrador);
    EXPECT_TRUE(log->isVisible());

    db::Query q(conexao);
    q.SetSQL("select * from LOG_SISTEMA");
    q.Open();
    // The failed try inside the window adds no row; the one row belongs to MARIA, the user who
    // came in.
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("TABELA").AsString(), "USUARIO");
    EXPECT_EQ(q.FieldByName("REGISTRO").AsString(), "0");
    EXPECT_EQ(q.FieldByName("OPERACAO").AsString(), "I");
    EXPECT_EQ(q.FieldByName("USUARIO").AsInteger(), maria);
    EXPECT_EQ(q.FieldByName("LOG").AsString(), "Entrou no sistmea  -> MARIA");
    EXPECT_EQ(q.FieldByName("ESTACAO").AsString(), "CAIXA2");
}

// Cancelling leaves the session as it was: JOSE stays signed in and nothing is logged.
TEST_F(LogonWindows, LogOffCancelledKeepsThePreviousUser) {
    RegistraLogon(dados, {jose, "JOSE", false});
    TfrmAcesso acesso;
    acesso.show();
    QTest::mouseClick(acesso.btbtnCancelar, Qt::LeftButton);
    EXPECT_FALSE(acesso.isVisible());
    EXPECT_EQ(dados.CodigoUsuario, jose);
    EXPECT_EQ(linhasLog(), 0);
}

// Uses the users of LogonWindows. The dialog does not sign anybody in here; its answer is the user
// code in vUsuario, empty when nobody authorised.
class AuthorisationDialog : public LogonWindows {
protected:
    std::unique_ptr<TfrmAcessoSenha> abre(int tipo) {
        auto dialogo = std::make_unique<TfrmAcessoSenha>();
        // Set before the dialog is shown. With 0 any active user may authorise, with 1 only an
        // administrator.
        dialogo->TipoAcesso = tipo;
        dialogo->show();
        return dialogo;
    }
    // Hides the function of the same name in the base class, which takes a TfrmLogon and would not
    // accept this dialog.
    static void digita(TfrmAcessoSenha& d, const QString& nome, const QString& senha) {
        QTest::keyClicks(d.cmbbxNomeUsuario, nome);
        d.edtSenha->clear();
        QTest::keyClicks(d.edtSenha, senha);
    }
};

TEST_F(AuthorisationDialog, ByAccessKindAndUser) {
    struct Caso {
        int tipo;
        QString nome, senha;
        bool autoriza;
        QString mensagem;
    };
    const QString incorreta = "Senha incorreta, digite novamente.";
    const QString apenasAdm = "Acesso permitido apenas para admistradores.";
    // JOSE with kind 1 gives his right password, so he gets the message about administrators and
    // not the one about the password. "SOL" for JOSE is MARIA's password, and PEDRO is inactive.
    for (const Caso& c :
         {Caso{0, "MARIA", "SOL", true, ""}, Caso{0, "JOSE", "LUA", true, ""},
          Caso{1, "MARIA", "SOL", true, ""}, Caso{1, "JOSE", "LUA", false, apenasAdm},
          Caso{0, "JOSE", "SOL", false, incorreta}, Caso{1, "MARIA", "SO", false, incorreta},
          Caso{0, "PEDRO", "MAR", false, incorreta}}) {
        auto dialogo = abre(c.tipo);
        EXPECT_EQ(dialogo->windowTitle(), "Acesso de Usuário");
        digita(*dialogo, c.nome, c.senha);
        QTest::mouseClick(dialogo->btbtnOk, Qt::LeftButton);
        const std::string caso = std::to_string(c.tipo) + " " + c.nome.toStdString();
        if (c.autoriza) {
            EXPECT_FALSE(dialogo->isVisible()) << caso;
            // The answer is the user's code as text, not the name.
            EXPECT_EQ(dialogo->vUsuario, QString::number(c.nome == "MARIA" ? maria : jose)) << caso;
        } else {
            EXPECT_TRUE(dialogo->isVisible()) << caso;
            EXPECT_TRUE(dialogo->vUsuario.isEmpty()) << caso;
            EXPECT_EQ(dialogo->stsbrMensagem->currentMessage(), c.mensagem) << caso;
            EXPECT_TRUE(dialogo->edtSenha->text().isEmpty()) << caso;
        }
    }
}

TEST_F(AuthorisationDialog, EscOrCancelGiveAnEmptyUserAndCloseRequestsAreRefused) {
    auto dialogo = abre(0);
    // Name and password are both valid, so the empty vUsuario after Esc shows that filling in the
    // fields authorises nobody without the OK button.
    digita(*dialogo, "MARIA", "SOL");
    EXPECT_FALSE(dialogo->close());
    EXPECT_TRUE(dialogo->isVisible());
    QTest::keyClick(dialogo->edtSenha, Qt::Key_Escape);
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_TRUE(dialogo->vUsuario.isEmpty());
    EXPECT_EQ(dialogo->result(), QDialog::Rejected);

    auto outro = abre(0);
    QTest::mouseClick(outro->btbtnCancelar, Qt::LeftButton);
    EXPECT_FALSE(outro->isVisible());
    EXPECT_TRUE(outro->vUsuario.isEmpty());
}

TEST_F(AuthorisationDialog, OldEncipheredPasswordAuthorisesAndBecomesAHash) {
    // The row holds the old enciphered form, and kind 1 needs an administrator, hence the last
    // argument.
    const int ana = criaUsuarioArmazenado("ANA", CriptografaTexto("C", "RIO"), true);
    auto dialogo = abre(1);
    digita(*dialogo, "ANA", "rio");
    QTest::mouseClick(dialogo->btbtnOk, Qt::LeftButton);
    EXPECT_EQ(dialogo->vUsuario, QString::number(ana));
    // Certa, and not CertaFormaAntiga, shows that the dialog rewrote the row as a hash, just as
    // the log-on does. The letters were typed small and are stored as capitals.
    EXPECT_EQ(ConfereSenha("RIO", senhaGravada(ana)), ConferenciaSenha::Certa);
}

// A new database: the administrator has no password yet.
class FirstStart : public test::UsuariosTest {};

TEST_F(FirstStart, SplashExplainsAndAsksTheAdministratorsFirstPasswordTwice) {
    ui::MessageScript roteiro;
    TfrmSplash splash(nullptr);
    splash.PausaPassos = 0;
    splash.show();
    EXPECT_EQ(splash.edtMensagem->text(),
              "Primeiro acesso: escolha ADMINISTRADOR, deixe a senha em branco e confirme.");
    QTest::keyClicks(splash.cmbbxNomeUsuario, "ADMINISTRADOR");

    // Three rounds in one window. "ab" is too short, "abc" and "abd" differ, and both refusals
    // keep the window open with empty fields, or the next keys would be added to the old ones. In
    // the last round "abcdefg" is cut to five letters and so equals "abcde".
    test::QuandoAbrir<TfrmNovaSenha>([&roteiro](TfrmNovaSenha* nova) {
        QTest::keyClicks(nova->edtNovaSenha, "ab");
        QTest::keyClicks(nova->edtConfirmaSenha, "ab");
        QTest::mouseClick(nova->btbtnOK, Qt::LeftButton);
        QTest::keyClicks(nova->edtNovaSenha, "abc");
        QTest::keyClicks(nova->edtConfirmaSenha, "abd");
        QTest::mouseClick(nova->btbtnOK, Qt::LeftButton);
        EXPECT_EQ(roteiro.askedTexts(),
                  QStringList({"A senha deve ter de 3 a 5 caracteres.",
                               "As duas senhas digitadas não são iguais. Digite novamente."}));
        EXPECT_TRUE(nova->isVisible());
        QTest::keyClicks(nova->edtNovaSenha, "abcdefg");
        QTest::keyClicks(nova->edtConfirmaSenha, "abcde");
        QTest::mouseClick(nova->btbtnOK, Qt::LeftButton);
    });
    // The password field is still empty, which for a user without a password opens the window for
    // a new one. The click returns after that window has closed.
    QTest::mouseClick(splash.btbtnEntrar, Qt::LeftButton);
    EXPECT_EQ(splash.result(), QDialog::Accepted);
    EXPECT_EQ(dados.NomeUsuario, "ADMINISTRADOR");
    EXPECT_TRUE(dados.Administrador);

    const QString gravada = senhaGravada(dados.CodigoUsuario);
    EXPECT_TRUE(SenhaEmHash(gravada));
    EXPECT_FALSE(gravada.contains("ABCDE"));
    EXPECT_EQ(ConfereSenha("ABCDE", gravada), ConferenciaSenha::Certa);

    // Next start: no explanation, and an empty password is an ordinary failure.
    TfrmSplash proximo(nullptr);
    // The user now has a password, so the explanation is gone and an empty field no longer opens
    // the window for a new one.
    proximo.show();
    EXPECT_EQ(proximo.edtMensagem->text(), "Mensagem...");
    QTest::keyClicks(proximo.cmbbxNomeUsuario, "ADMINISTRADOR");
    QTest::mouseClick(proximo.btbtnEntrar, Qt::LeftButton);
    EXPECT_EQ(proximo.edtMensagem->text(), kFalhaLogon);
}

TEST_F(FirstStart, CancellingTheFirstPasswordLeavesTheLogOnWaiting) {
    TfrmSplash splash(nullptr);
    splash.show();
    QTest::keyClicks(splash.cmbbxNomeUsuario, "ADMINISTRADOR");
    // Registered before the click, because the new-password window is modal and the click would
    // otherwise wait for an Escape that does not come.
    test::QuandoAbrir<TfrmNovaSenha>(
        [](TfrmNovaSenha* nova) { QTest::keyClick(nova, Qt::Key_Escape); });
    QTest::mouseClick(splash.btbtnEntrar, Qt::LeftButton);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.edtMensagem->text(), kFalhaLogon);
    // The administrator is still listed as having no password, so the first access can be tried
    // again.
    EXPECT_EQ(UsuariosSemSenha(conexao), QStringList{"ADMINISTRADOR"});
}

TEST_F(FirstStart, NoActiveUserExplainsThatNobodyCanSignIn) {
    // Done before the splash is built, since the message is already there after the constructor,
    // without the window being shown.
    conexao.ExecuteDirect("update USUARIO set ATIVO = 'N'");
    TfrmSplash splash(nullptr);
    EXPECT_TRUE(splash.edtMensagem->text().startsWith("Nenhum usuário ativo no banco de dados"));
}

} // namespace
