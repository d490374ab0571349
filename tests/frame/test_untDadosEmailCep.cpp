#include "FrameTest.h"
#include "LoopbackServer.h"
#include "SmtpTestServer.h"
#include "platform/ui/MessageScript.h"

#include <QEvent>
#include <QMap>
#include <gtest/gtest.h>

using namespace zudu;

namespace {

// The bottom lines the status window painted, in order.
class PassosPintados : public QObject {
public:
    explicit PassosPintados(QLabel* linha) : linha_(linha) { linha->installEventFilter(this); }
    QStringList passos;

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::Paint &&
            (passos.isEmpty() || passos.last() != linha_->text()))
            passos << linha_->text();
        return false;
    }

private:
    QLabel* linha_;
};

class DadosEmailTest : public test::DadosTest {
protected:
    void SetUp() override {
        DadosTest::SetUp();
        gravaEmpresa("FANTASIA", "IMOBILIÁRIA SÃO JOÃO");
        gravaEmpresa("EMAIL_REMETENTE", " Cobranca@Imobiliaria.com.br ");
    }
    void preparaMensagem() {
        dados.Mail1.message.to = QStringList{"comprador@exemplo.com.br"};
        dados.Mail1.message.subject = "Boleto";
        dados.Mail1.message.body = "Segue o boleto.";
    }
};

TEST_F(DadosEmailTest, ConfiguresFromTheCompanyRowWithTheSenderCopiedOnce) {
    struct Caso {
        const char* armazenamento;
        QString senha;
    };
    for (const Caso& c :
         {Caso{"cifrada", TDados::CifraSegredo("s3nha")}, Caso{"em claro", "s3nha"}}) {
        SCOPED_TRACE(c.armazenamento);
        servidorEmail(2525, "s3nha");
        gravaEmpresa("EMAIL_SENHA", c.senha);
        gravaEmpresa("EMAIL_TLS", 1);
        gravaEmpresa("EMAIL_AUTENTICACAO", 0);

        dados.ConfiguraComponenteEmail();
        dados.ConfiguraComponenteEmail();

        const net::Mail& mail = dados.Mail1;
        EXPECT_EQ(mail.smtp.host, "127.0.0.1");
        EXPECT_EQ(mail.smtp.port, "2525");
        EXPECT_EQ(mail.smtp.user, "financeiro");
        EXPECT_EQ(mail.smtp.password, "s3nha");
        EXPECT_TRUE(mail.smtp.startTls);
        EXPECT_FALSE(mail.smtp.implicitTls);
        EXPECT_FALSE(mail.smtp.allowPlainTextLogin);
        EXPECT_EQ(mail.message.senderAddress, "Cobranca@Imobiliaria.com.br");
        EXPECT_EQ(mail.message.senderName, "IMOBILIÁRIA SÃO JOÃO");
        EXPECT_EQ(mail.message.bcc, QStringList{"cobranca@imobiliaria.com.br"});
        EXPECT_TRUE(mail.message.readReceipt);
    }
    // The stored secret is not the password in clear.
    EXPECT_FALSE(TDados::CifraSegredo("s3nha").contains("s3nha"));

    gravaEmpresa("EMAIL_REMETENTE", "  ");
    permiteLoginSemTLS();
    dados.ConfiguraComponenteEmail();
    EXPECT_TRUE(dados.Mail1.message.bcc.isEmpty());
    EXPECT_TRUE(dados.Mail1.smtp.allowPlainTextLogin);
}

TEST_F(DadosEmailTest, SendsWithTheStepsInTheStatusWindowAndHidesIt) {
    SmtpTestServer servidor;
    servidorEmail(servidor.port(), "s3nha");
    permiteLoginSemTLS();
    PassosPintados pintados(status.findChild<QLabel*>("lblStatus"));
    dados.ConfiguraComponenteEmail();
    preparaMensagem();

    const net::MailResult resultado = dados.EnviaEmail();

    ASSERT_TRUE(resultado.sent) << resultado.error.toStdString();
    ASSERT_EQ(servidor.mails().size(), 1);
    const ReceivedMail recebido = servidor.mails()[0];
    EXPECT_EQ(recebido.recipients,
              (QList<QByteArray>{"<comprador@exemplo.com.br>", "<cobranca@imobiliaria.com.br>"}));
    // Every step that has a text, in the order of the send.
    QStringList esperados;
    for (int passo = int(net::MailStage::Start); passo <= int(net::MailStage::Done); ++passo)
        if (!net::mailStageText(net::MailStage(passo)).isEmpty())
            esperados << net::mailStageText(net::MailStage(passo));
    EXPECT_EQ(esperados.size(), 11);
    EXPECT_EQ(pintados.passos, esperados);
    EXPECT_EQ(linhaStatus("lbl1"), TfrmStatus::LinhaEnvioEmail());
    EXPECT_FALSE(status.isVisible());
}

TEST_F(DadosEmailTest, RefusedLoginIsShownWithTheServersReasonAndGivenBack) {
    SmtpTestServer servidor;
    servidorEmail(servidor.port(), "errada");
    permiteLoginSemTLS();
    dados.ConfiguraComponenteEmail();
    preparaMensagem();
    ui::MessageScript roteiro;

    const net::MailResult resultado = dados.EnviaEmail();

    EXPECT_FALSE(resultado.sent);
    EXPECT_TRUE(servidor.mails().isEmpty());
    ASSERT_EQ(roteiro.asked().size(), 1);
    EXPECT_EQ(roteiro.asked()[0].kind, ui::MessageKind::Error);
    EXPECT_TRUE(roteiro.asked()[0].text.startsWith("Falha no envio do e-mail!\n"));
    EXPECT_TRUE(roteiro.asked()[0].text.contains("535 5.7.8 Usuario ou senha invalidos"))
        << roteiro.asked()[0].text.toStdString();
    EXPECT_FALSE(status.isVisible());
}

TEST_F(DadosEmailTest, CredentialsNeverGoOverPlainTextWithoutTheSetting) {
    SmtpTestServer servidor;
    servidorEmail(servidor.port(), "s3nha");
    dados.ConfiguraComponenteEmail();
    preparaMensagem();
    ui::MessageScript roteiro;

    EXPECT_FALSE(dados.EnviaEmail().sent);
    EXPECT_EQ(servidor.connectionCount(), 0);
    EXPECT_EQ(roteiro.asked().size(), 1);
}

// Answers recorded in CEP Aberto's format; it asks for its key in a header.
class CepAbertoTeste {
public:
    CepAbertoTeste() : servidor_([this](Connection& c) { atende(c); }) {}
    QString endereco() const {
        return QStringLiteral("http://127.0.0.1:%1/").arg(servidor_.port());
    }

private:
    void atende(Connection& conexao) {
        QByteArray cabecalho;
        if (!conexao.readUntil("\r\n\r\n", cabecalho))
            return;
        const QByteArray caminho = cabecalho.split(' ').value(1);
        const bool comChave =
            cabecalho.toLower().contains("authorization: token token=chave-de-teste");
        const QByteArray corpo = respostas_.value(caminho, "{}");
        conexao.write("HTTP/1.1 " + QByteArray(comChave ? "200 OK" : "401 Unauthorized") +
                      "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
                      QByteArray::number(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo);
    }

    const QMap<QByteArray, QByteArray> respostas_{
        {"/cep?cep=01001000",
         R"({"cep": "01001000", "logradouro": "Praça da Sé", "bairro": "Sé",
             "complemento": "lado ímpar", "cidade": {"ddd": 11, "ibge": "3550308",
             "nome": "São Paulo"}, "estado": {"sigla": "SP"}})"}};
    LoopbackServer servidor_;
};

class DadosCepTest : public test::DadosTest {
protected:
    void SetUp() override {
        DadosTest::SetUp();
        dados.CEP1.settings.baseUrl = servico.endereco();
        dados.CEP1.settings.timeoutMs = 3000;
        gravaEmpresa("MOCELO_BUSCA_CEP", "4");
        gravaEmpresa("CHAVE_BUSCA_CEP", TDados::CifraSegredo("chave-de-teste"));
    }
    QStringList campos() const {
        return {dados.pEnderecoCEP, dados.pBairroCEP, dados.pMunicipioCEP, dados.pIBGECEP,
                dados.pUFCEP};
    }
    CepAbertoTeste servico;
};

TEST_F(DadosCepTest, FillsTheAddressThenAnUnknownCodeLeavesNothingBehind) {
    PassosPintados pintados(status.findChild<QLabel*>("lblStatus"));
    ASSERT_TRUE(dados.PesquisaCEPOnline("01001-000"));
    EXPECT_EQ(campos(), (QStringList{"Praça da Sé", "Sé", "São Paulo", "3550308", "SP"}));
    EXPECT_EQ(pintados.passos, QStringList{"Aguarde..."});
    EXPECT_EQ(linhaStatus("lbl1"), TfrmStatus::LinhaPesquisaCep());
    EXPECT_FALSE(status.isVisible());

    EXPECT_FALSE(dados.PesquisaCEPOnline("99999-999"));
    EXPECT_EQ(campos(), QStringList(5));
    EXPECT_FALSE(status.isVisible());
}

TEST_F(DadosCepTest, ServiceAndKeyComeFromTheCompanyRow) {
    gravaEmpresa("CHAVE_BUSCA_CEP", "outra-chave"); // stored in clear, and refused
    EXPECT_FALSE(dados.PesquisaCEPOnline("01001-000"));
    EXPECT_EQ(dados.CEP1.settings.accessKey, "outra-chave");

    gravaEmpresa("MOCELO_BUSCA_CEP", "0");
    EXPECT_FALSE(dados.PesquisaCEPOnline("01001-000"));
    EXPECT_EQ(dados.CEP1.settings.service, 0);

    gravaEmpresa("MOCELO_BUSCA_CEP", db::Value());
    dados.CEP1.settings.service = 4;
    gravaEmpresa("CHAVE_BUSCA_CEP", TDados::CifraSegredo("chave-de-teste"));
    EXPECT_FALSE(dados.PesquisaCEPOnline("01001-000")); // the service stays; so does its key
    EXPECT_EQ(dados.CEP1.settings.accessKey, "outra-chave");
}

} // namespace
