#include "FrameTest.h"
#include "SmtpTestServer.h"
#include "frame/untMenuPrincipal.h"
#include "frame/untParametroSistema.h"
#include "platform/ui/MessageScript.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zudu;

namespace {

class ParametroSistemaTest : public test::DadosTest {
protected:
    std::unique_ptr<TfrmParametroSistema> abre() {
        auto janela = std::make_unique<TfrmParametroSistema>();
        janela->show();
        return janela;
    }
    template <typename T = QWidget> T* controle(QWidget* janela, const char* nome) {
        T* achado = janela->findChild<T*>(nome);
        EXPECT_NE(achado, nullptr) << nome;
        return achado;
    }
    QString texto(QWidget* janela, const char* nome) {
        return controle<QLineEdit>(janela, nome)->text();
    }
    void pagina(QWidget* janela, int indice) {
        QTabBar* abas = controle<QTabWidget>(janela, "pgcParametros")->tabBar();
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(indice).center());
    }
    void digita(QWidget* janela, const char* nome, const QString& valor) {
        auto* edit = controle<QLineEdit>(janela, nome);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, valor);
    }
    void clica(QWidget* janela, const char* nome) {
        QTest::mouseClick(controle<QWidget>(janela, nome), Qt::LeftButton);
    }
    void marca(QWidget* janela, const char* nome) {
        auto* caixa = controle<QCheckBox>(janela, nome);
        caixa->setFocus();
        QTest::keyClick(caixa, Qt::Key_Space);
    }
    bool marcado(QWidget* janela, const char* nome) {
        return controle<QCheckBox>(janela, nome)->isChecked();
    }
    QString ini(const QString& secao, const QString& chave) {
        return LeIni(config(), secao, chave);
    }
};

TEST_F(ParametroSistemaTest, SavesAndReloadsConfigAndCompanyRow) {
    GravaIni(config(), "IMAGENS", "splash", "/img/logo.png");
    GravaIni(config(), "IMPRESSORA", "caminho_relatorio", "/srv/relatorios");
    GravaIni(config(), "CONFIGURACAO", "pesquisa_cep", "N");
    gravaEmpresa("JURO_EMPRESA", db::Currency::fromRaw(15000));         // 1,5
    gravaEmpresa("COMISSAO_DIGITADOR", db::Currency::fromRaw(1501234)); // 150,1234
    gravaEmpresa("BUSCA_CEP", "S");
    gravaEmpresa("MOCELO_BUSCA_CEP", "2");
    gravaEmpresa("EMAIL_SENHA", TDados::CifraSegredo("antiga"));
    dados.pPequisaCEP = true;

    auto janela = abre();
    EXPECT_EQ(texto(janela.get(), "edtImagemAbertura"), "/img/logo.png");
    EXPECT_EQ(texto(janela.get(), "edtCaminhoRelatorio"), "/srv/relatorios");
    EXPECT_EQ(texto(janela.get(), "edtJuros"), "% 1,50");
    EXPECT_EQ(texto(janela.get(), "edtTaxaDigitacao"), "R$  150,12");
    EXPECT_TRUE(marcado(janela.get(), "chkPesquisaCep")); // the company row decides
    EXPECT_TRUE(controle(janela.get(), "grpWebService")->isVisible());
    EXPECT_EQ(controle<QComboBox>(janela.get(), "cmbbxServicoCep")->currentText(), "BrasilAPI");
    EXPECT_EQ(texto(janela.get(), "edtSenha"), "");

    controle(janela.get(), "edtImagemAbertura")->setFocus();
    QTest::keyClick(controle(janela.get(), "edtImagemAbertura"), Qt::Key_Return);
    EXPECT_EQ(janela->focusWidget(), controle(janela.get(), "edtPapelParede"));
    digita(janela.get(), "edtCaminhoRelatorio", "/srv/novos");
    QTest::keyClick(controle(janela.get(), "cmbbxServicoCep"), Qt::Key_Down);
    marca(janela.get(), "chkPesquisaCep");
    EXPECT_FALSE(controle(janela.get(), "grpWebService")->isVisible());
    pagina(janela.get(), 1);
    digita(janela.get(), "edtJuros", "2");
    marca(janela.get(), "chkReajusteAutomatico");
    pagina(janela.get(), 2);
    digita(janela.get(), "edtServidorSmtp", "smtp.imobiliaria.com.br");
    digita(janela.get(), "edtPorta", "587");
    digita(janela.get(), "edtSenha", "nova senha");
    marca(janela.get(), "chkConexaoSegura");
    EXPECT_EQ(dados.pPequisaCEP, true); // nothing changes before the save
    clica(janela.get(), "btbtnSalvar");

    EXPECT_EQ(janela->result(), QDialog::Accepted);
    EXPECT_FALSE(dados.pPequisaCEP);
    EXPECT_EQ(ini("IMPRESSORA", "caminho_relatorio"), "/srv/novos");
    EXPECT_EQ(ini("IMAGENS", "splash"), "/img/logo.png");
    EXPECT_EQ(ini("CONFIGURACAO", "pesquisa_cep"), "N");
    EXPECT_EQ(empresa("JURO_EMPRESA").toCurrency(), db::Currency::fromRaw(20000));
    EXPECT_EQ(empresa("COMISSAO_DIGITADOR").toCurrency(), db::Currency::fromRaw(1501234));
    EXPECT_EQ(empresa("BUSCA_CEP").toString(), "N");
    EXPECT_EQ(empresa("MOCELO_BUSCA_CEP").toString(), "3");
    EXPECT_EQ(empresa("REAJUSTE_AUTOMATICO").toString(), "S");
    EXPECT_EQ(empresa("EMAIL_SERVIDORSMTP").toString(), "smtp.imobiliaria.com.br");
    EXPECT_EQ(empresa("EMAIL_PORTA").toString(), "587");
    EXPECT_EQ(empresa("EMAIL_TLS").toInt(), 1);
    const QString senhaGravada = empresa("EMAIL_SENHA").toString();
    EXPECT_FALSE(senhaGravada.contains("nova"));
    EXPECT_EQ(TDados::DecifraSegredo(senhaGravada), "nova senha");

    // Reopened: what was saved, the secret not shown, and kept by a save that leaves it empty.
    auto outra = abre();
    EXPECT_EQ(texto(outra.get(), "edtCaminhoRelatorio"), "/srv/novos");
    EXPECT_EQ(texto(outra.get(), "edtJuros"), "% 2,00");
    EXPECT_FALSE(marcado(outra.get(), "chkPesquisaCep"));
    EXPECT_FALSE(controle(outra.get(), "grpWebService")->isVisible());
    EXPECT_EQ(controle<QComboBox>(outra.get(), "cmbbxServicoCep")->currentIndex(), 3);
    EXPECT_TRUE(marcado(outra.get(), "chkReajusteAutomatico"));
    EXPECT_TRUE(marcado(outra.get(), "chkConexaoSegura"));
    EXPECT_EQ(texto(outra.get(), "edtSenha"), "");
    clica(outra.get(), "btbtnSalvar");
    EXPECT_EQ(empresa("EMAIL_SENHA").toString(), senhaGravada);
    EXPECT_EQ(empresa("COMISSAO_DIGITADOR").toCurrency(), db::Currency::fromRaw(1501234));
}

TEST_F(ParametroSistemaTest, AFailedSaveWritesNoCompanyColumnAndKeepsTheWindowOpen) {
    struct Caso {
        const char* multa;
        bool configBloqueado; // a folder where the file should be
        QString mensagem;
    };
    for (const Caso& c : {Caso{"2,5,0", false, "Valor inválido: \"2,5,0\"."},
                          Caso{"3", true, "Não foi possível ler"}}) {
        SCOPED_TRACE(c.multa);
        if (c.configBloqueado) {
            ASSERT_TRUE(QDir(pasta.path()).mkdir(kArquivoConfiguracao));
        }
        auto janela = abre();
        pagina(janela.get(), 1);
        digita(janela.get(), "edtMulta", c.multa);
        ui::MessageScript roteiro;
        clica(janela.get(), "btbtnSalvar");

        ASSERT_EQ(roteiro.asked().size(), 1);
        EXPECT_TRUE(roteiro.asked()[0].text.startsWith(c.mensagem))
            << roteiro.asked()[0].text.toStdString();
        EXPECT_TRUE(janela->isVisible());
        EXPECT_EQ(texto(janela.get(), "edtMulta"), c.multa);
        EXPECT_EQ(QFileInfo(config()).isFile(), false);
        EXPECT_EQ(empresa("MULTA_EMPRESA").toCurrency(), db::Currency());
    }
}

TEST_F(ParametroSistemaTest, TestEmailShowsTheOutcomeWithTheServersReason) {
    struct Caso {
        const char* senha;
        int autenticacao;
        bool enviado;
        QString mensagem;
    };
    for (const Caso& c : {Caso{"s3nha", 0, true, "E-mail de teste enviado com sucesso."},
                          Caso{"errada", 0, false, "535 5.7.8 Usuario ou senha invalidos"},
                          // "Exige Autenticação" asks for TLS from the first byte, as in every
                          // other send; this server does not speak it.
                          Caso{"s3nha", 1, false, "Falha no envio do e-mail!"}}) {
        SCOPED_TRACE(c.senha + std::to_string(c.autenticacao));
        SmtpTestServer servidor;
        permiteLoginSemTLS();
        auto janela = abre();
        pagina(janela.get(), 2);
        digita(janela.get(), "edtServidorSmtp", "127.0.0.1");
        digita(janela.get(), "edtPorta", QString::number(servidor.port()));
        digita(janela.get(), "edtUsuario", "financeiro");
        digita(janela.get(), "edtSenha", c.senha);
        digita(janela.get(), "edtEmailCopia", "Teste@Imobiliaria.com.br");
        controle<QComboBox>(janela.get(), "cmbbxAutenticacao")->setFocus();
        if (c.autenticacao == 1)
            QTest::keyClick(controle(janela.get(), "cmbbxAutenticacao"), Qt::Key_Down);
        ui::MessageScript roteiro;
        clica(janela.get(), "btbtnTesteEnvio");

        EXPECT_EQ(dados.Mail1.smtp.implicitTls, c.autenticacao == 1);
        EXPECT_FALSE(dados.Mail1.smtp.startTls);
        EXPECT_FALSE(controle(janela.get(), "btbtnTesteEnvio")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!roteiro.asked().isEmpty(), 15000);
        EXPECT_TRUE(roteiro.asked()[0].text.contains(c.mensagem))
            << roteiro.asked()[0].text.toStdString();
        EXPECT_EQ(roteiro.asked()[0].kind,
                  c.enviado ? ui::MessageKind::Information : ui::MessageKind::Error);
        EXPECT_TRUE(controle(janela.get(), "btbtnTesteEnvio")->isEnabled());
        EXPECT_FALSE(status.isVisible());
        ASSERT_EQ(servidor.mails().size(), c.enviado ? 1 : 0);
        if (c.enviado) {
            const ReceivedMail recebido = servidor.mails()[0];
            EXPECT_EQ(recebido.recipients, QList<QByteArray>{"<Teste@Imobiliaria.com.br>"});
            EXPECT_TRUE(recebido.data.contains("Subject: TESTE DE E-MAIL\r\n"));
            EXPECT_TRUE(recebido.data.contains("From: \"TESTE\" <Teste@Imobiliaria.com.br>\r\n"));
        }
        EXPECT_TRUE(janela->isVisible());
    }
}

TEST_F(ParametroSistemaTest, MenuEntryOpensItOverTheOwnerAndEscClosesWithoutSaving) {
    const auto& entradas = EntradasMenu();
    const auto entrada = std::find_if(entradas.begin(), entradas.end(), [](const EntradaMenu& e) {
        return e.nomeObjeto == "btnParametrosSistema";
    });
    ASSERT_NE(entrada, entradas.end());
    ASSERT_TRUE(entrada->abre);
    QWidget dono;
    QPointer<TfrmParametroSistema> aberta;
    bool modal = false;
    QTimer::singleShot(0, [&] {
        aberta = dono.findChild<TfrmParametroSistema*>();
        modal = aberta && aberta->isModal() && aberta->isVisible();
        if (aberta)
            QTest::keyClick(aberta, Qt::Key_Escape);
    });
    entrada->abre(&dono);

    EXPECT_TRUE(modal);
    EXPECT_FALSE(QFile::exists(config()));
    EXPECT_TRUE(aberta.isNull()); // released when it closed
}

} // namespace
