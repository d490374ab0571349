#include "SmtpTestServer.h"
#include "platform/net/SmtpClient.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zudu::net;

namespace {

// The accents put encoded words into the From header, so tests compare it only after header() has
// decoded it.
const QString kSenderName = QStringLiteral("Imobiliária São João");

// The sender address has outer blanks and mixed case. Tests expect it trimmed in the From header
// and the envelope, and trimmed and lower-cased in the copy that goes to the sender.
CompanyMailSettings companyRow(quint16 port) {
    CompanyMailSettings row;
    row.smtpServer = QStringLiteral("127.0.0.1");
    row.port = QString::number(port);
    row.user = QStringLiteral("financeiro");
    row.password = QStringLiteral("s3nha");
    row.senderAddress = QStringLiteral(" Cobranca@Imobiliaria.com.br ");
    row.senderName = kSenderName;
    return row;
}

Mail configuredMail(const CompanyMailSettings& row) {
    Mail mail;
    configureCompanyMail(mail, row);
    // With no delay between attempts, the test that goes through three of them does not have to
    // wait.
    mail.smtp.retryDelayMs = 0;
    mail.smtp.timeoutMs = 20000;
    mail.message.to = QStringList{QStringLiteral("comprador@exemplo.com.br")};
    mail.message.subject = QStringLiteral("Teste");
    mail.message.body = QStringLiteral("Corpo");
    return mail;
}

// The permission is set on the row, not on the mail, so it also has to survive
// configureCompanyMail for the login to work.
Mail plainTextLoginMail(quint16 port) {
    CompanyMailSettings row = companyRow(port);
    row.allowPlainTextLogin = true;
    return configuredMail(row);
}

// Cuts at the first blank line, then joins folded lines: "Subject: a\r\n b" becomes "Subject: a
// b". Only folds that continue with a space are joined.
QByteArray headerSection(const QByteArray& data) {
    QByteArray headers = data.left(data.indexOf("\r\n\r\n"));
    return headers.replace("\r\n ", " ");
}

// The value of a header with its encoded words decoded.
QString header(const QByteArray& data, const QByteArray& name) {
    for (const QByteArray& line : headerSection(data).split('\n')) {
        if (!line.startsWith(name + ": "))
            continue;
        // Splitting at '\n' leaves the '\r' at the end of each line, and trimmed() removes it.
        QString value = QString::fromLatin1(line.mid(name.size() + 2).trimmed());
        // Blanks between two neighbouring encoded words are not part of the text. Without this
        // step a subject folded over several words would decode with extra spaces in it.
        value.replace(QRegularExpression(QStringLiteral("\\?=\\s+=\\?")), QStringLiteral("?==?"));
        static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([^?]*)\\?="));
        QString decoded;
        qsizetype at = 0;
        for (const auto& match : word.globalMatch(value)) {
            decoded += value.mid(at, match.capturedStart() - at);
            // Each word is converted from UTF-8 on its own, so a character whose bytes were split
            // over two words would come out damaged and fail the comparison.
            decoded += QString::fromUtf8(QByteArray::fromBase64(match.captured(1).toLatin1()));
            at = match.capturedEnd();
        }
        return decoded + value.mid(at);
    }
    return {};
}

// The decoded content of the MIME part whose headers hold the marker.
QByteArray partContent(const QByteArray& data, const QByteArray& marker) {
    // Takes the first occurrence of the marker, which must stand in the part's headers, because
    // the content is read from the next blank line onwards.
    const qsizetype headers = data.indexOf(marker);
    if (headers < 0)
        return {};
    const qsizetype start = data.indexOf("\r\n\r\n", headers) + 4;
    // The base64 alphabet has no '-', so the first line starting with "--" is the MIME boundary
    // and not content. The line breaks inside the block are skipped by fromBase64.
    const qsizetype end = data.indexOf("\r\n--", start);
    return QByteArray::fromBase64(data.mid(start, end - start));
}

// The result goes out through the reference parameter because the return value is taken by the
// progress texts, kept in the order in which sendMail reported them.
QStringList stageTexts(const Mail& mail, MailResult& result) {
    QStringList texts;
    result = sendMail(mail, [&](MailStage, const QString& text) { texts << text; });
    return texts;
}

} // namespace

TEST(SmtpClient, DeliversNamedSenderCopyAttachmentReceiptAndUtf8Subject) {
    SmtpTestServer server;
    Mail mail;
    configureCompanyMail(mail, companyRow(server.port()));
    // Applying the same row twice must not add a second copy for the sender: the recipient list
    // below holds the lower-cased address once.
    configureCompanyMail(mail, companyRow(server.port()));
    mail.smtp.allowPlainTextLogin = true;
    mail.message.to = QStringList{QStringLiteral("comprador@exemplo.com.br")};
    mail.message.cc = QStringList{QStringLiteral("corretor@exemplo.com.br")};
    const QString subject = QStringLiteral("Boleto de março – parcela nº 3 do contrato 1234 "
                                           "do Loteamento Jardim das Acácias");
    mail.message.subject = subject;
    // The body has bare '\n' endings and a line that starts with a dot, which has a special
    // meaning in SMTP data. It must arrive with "\r\n" endings and the dot intact.
    mail.message.body = QStringLiteral("Segue o boleto.\n.linha que começa com ponto\n");
    // 3000 bytes run through all 256 values more than eleven times, so zero bytes, line breaks and
    // bytes above 127 must all survive the transfer.
    QByteArray pdf;
    for (int i = 0; i < 3000; ++i)
        pdf += char(i % 256);
    // The first and last members stay empty, yet the received part is expected to be labelled
    // application/pdf.
    mail.message.attachments = {{{}, QStringLiteral("boleto março.pdf"), pdf, {}}};

    const MailResult result = sendMail(mail);

    ASSERT_TRUE(result.sent) << result.error.toStdString();
    const QList<ReceivedMail> mails = server.mails();
    ASSERT_EQ(mails.size(), 1);
    const ReceivedMail& received = mails[0];
    EXPECT_EQ(received.from, "<Cobranca@Imobiliaria.com.br>");
    // The envelope lists the To address, the Cc address and then the sender's own copy.
    EXPECT_EQ(received.recipients,
              (QList<QByteArray>{"<comprador@exemplo.com.br>", "<corretor@exemplo.com.br>",
                                 "<cobranca@imobiliaria.com.br>"}));
    const QByteArray& data = received.data;
    EXPECT_EQ(header(data, "From"), kSenderName + " <Cobranca@Imobiliaria.com.br>");
    EXPECT_EQ(header(data, "Subject"), subject);
    EXPECT_EQ(header(data, "Cc"), "corretor@exemplo.com.br");
    EXPECT_EQ(header(data, "Disposition-Notification-To"), "Cobranca@Imobiliaria.com.br");
    // The sender's copy may show in the envelope only. Lower-casing the headers makes the search
    // find any spelling of Bcc.
    EXPECT_FALSE(headerSection(data).toLower().contains("bcc"));
    EXPECT_EQ(partContent(data, "text/plain"),
              QStringLiteral("Segue o boleto.\r\n.linha que começa com ponto\r\n").toUtf8());
    // The file name is percent-encoded UTF-8: the space is %20 and ç is the two bytes C3 A7.
    EXPECT_EQ(partContent(data, "filename*=UTF-8''boleto%20mar%C3%A7o.pdf"), pdf);
    EXPECT_TRUE(data.contains("Content-Type: application/pdf"));
}

TEST(SmtpClient, ReportsEveryStageInOrder) {
    SmtpTestServer server;
    MailResult result;
    const QStringList texts = stageTexts(plainTextLoginMail(server.port()), result);

    ASSERT_TRUE(result.sent) << result.error.toStdString();
    // Comparing the whole list fails on a missing, extra or swapped stage. The third stage has an
    // empty text, and the CC stage is reported although the test adds no Cc address.
    EXPECT_EQ(
        texts,
        (QStringList{"E-mail : Iniciando processo de envio...",
                     "E-mail : Configurando o cabeçalho do e-mail...", "",
                     "E-mail : Logando no servidor de e-mail...", "E-mail : Iniciando os envios...",
                     "E-mail : Processando lista de destinatários...",
                     "E-mail : Processando lista CC...", "E-mail : Processando lista BCC...",
                     "E-mail : Processando lista ReplyTo...", "E-mail : Enviando dados...",
                     "E-mail : Fazendo Logout no servidor de e-mail...",
                     "E-mail : Terminando e limpando..."}));
}

TEST(SmtpClient, RefusedLoginIsAnErrorWithTheServersTextAndIsNotRetried) {
    SmtpTestServer server;
    Mail mail = plainTextLoginMail(server.port());
    // Set after the mail is configured, so this wrong password replaces the one from the row.
    mail.smtp.password = QStringLiteral("errada");
    MailResult result;
    const QStringList texts = stageTexts(mail, result);

    EXPECT_FALSE(result.sent);
    EXPECT_TRUE(result.error.contains("535 5.7.8 Usuario ou senha invalidos"))
        << result.error.toStdString();
    // A 5xx reply is permanent, so one attempt and one connection are expected, unlike the 421
    // reply that is tried again.
    EXPECT_EQ(result.attempts, 1);
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_TRUE(server.mails().isEmpty());
    // The closing stage is still reported after a failure.
    EXPECT_EQ(texts.mid(texts.size() - 2), (QStringList{"", "E-mail : Terminando e limpando..."}));
}

TEST(SmtpClient, SendsCredentialsWithoutTlsOnlyWhenAllowed) {
    struct Case {
        const char* user;
        bool allowed;
        bool sent;
        bool loggedIn;
    };
    // With a user and no permission, sending must fail before any connection is opened. Without a
    // user there is nothing to protect, so the mail goes out with no login and no permission.
    for (const Case& c : {Case{"financeiro", false, false, false},
                          Case{"financeiro", true, true, true}, Case{"", false, true, false}}) {
        SCOPED_TRACE(std::string(c.user) + (c.allowed ? " allowed" : " not allowed"));
        SmtpTestServer server;
        Mail mail = configuredMail(companyRow(server.port()));
        mail.smtp.user = QString::fromLatin1(c.user);
        mail.smtp.allowPlainTextLogin = c.allowed;

        const MailResult result = sendMail(mail);

        EXPECT_EQ(result.sent, c.sent) << result.error.toStdString();
        // value(0) gives a default session when the server saw no connection, so the refused case
        // can be checked here too.
        EXPECT_EQ(server.sessions().value(0).loggedIn, c.loggedIn);
        if (!c.sent) {
            EXPECT_TRUE(result.error.contains("não é segura")) << result.error.toStdString();
            EXPECT_EQ(server.connectionCount(), 0);
        }
    }
}

TEST(SmtpClient, TriesThreeTimesWhenTheServerIsTemporarilyUnavailable) {
    // With 2 failures the third attempt delivers one mail. With 3 the attempts are used up,
    // nothing is delivered and the error carries the server's 421 reply.
    for (int failures : {2, 3}) {
        SCOPED_TRACE(failures);
        SmtpScript script;
        script.temporaryFailures = failures;
        SmtpTestServer server(script);

        const MailResult result = sendMail(plainTextLoginMail(server.port()));

        EXPECT_EQ(result.attempts, 3);
        EXPECT_EQ(server.connectionCount(), 3);
        EXPECT_EQ(result.sent, failures < 3);
        EXPECT_EQ(server.mails().size(), failures < 3 ? 1 : 0);
        if (failures == 3) {
            EXPECT_TRUE(result.error.contains("421 4.3.2")) << result.error.toStdString();
        }
    }
}

// None of these mails sets allowPlainTextLogin, so a login can only come about through TLS.
TEST(SmtpClient, LogsInOnlyOverAVerifiedTlsConnection) {
    const TestCertificate certificate;
    struct Case {
        const char* name;
        bool serverStartTls;
        bool serverImplicitTls;
        bool clientImplicitTls;
        bool trusted;
        bool sent;
        const char* reason;
    };
    // The untrusted case differs from the first only in that the client is not given the
    // certificate file. In the last case the client asks for STARTTLS and the server does not
    // offer it.
    for (const Case& c :
         {Case{"STARTTLS", true, false, false, true, true, ""},
          Case{"implicit TLS", false, true, true, true, true, ""},
          Case{"untrusted certificate", true, false, false, false, false, "certificado"},
          Case{"server without STARTTLS", false, false, false, true, false, "STARTTLS"}}) {
        SCOPED_TRACE(c.name);
        SmtpScript script;
        script.startTls = c.serverStartTls ? certificate.serverContext() : nullptr;
        script.implicitTls = c.serverImplicitTls ? certificate.serverContext() : nullptr;
        SmtpTestServer server(script);
        Mail mail = configuredMail(companyRow(server.port()));
        mail.smtp.startTls = !c.clientImplicitTls;
        mail.smtp.implicitTls = c.clientImplicitTls;
        if (c.trusted)
            mail.smtp.caCertificatesFile = QString::fromLocal8Bit(certificate.pemFile());

        const MailResult result = sendMail(mail);

        EXPECT_EQ(result.sent, c.sent) << result.error.toStdString();
        EXPECT_TRUE(result.error.contains(c.reason)) << result.error.toStdString();
        const SmtpSession session = server.sessions().value(0);
        EXPECT_EQ(session.loggedIn, c.sent);
        EXPECT_EQ(session.loginOverTls, c.sent);
        // An AUTH command recorded without a TLS login means that credentials were offered in the
        // clear, even if the server turned them down.
        EXPECT_FALSE(session.commands.contains("AUTH") && !session.loginOverTls);
        // TLS failures are not retried.
        EXPECT_EQ(result.attempts, 1);
    }
}

TEST(SmtpClient, RefusesMalformedServerOrAddressesBeforeConnecting) {
    SmtpTestServer server;
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing and change only
        // the mail they are given.
        void (*spoil)(Mail&);
    };
    // Each case spoils one thing in a mail that is otherwise valid. The last one must clear bcc as
    // well as to, since configureCompanyMail has put the sender's copy there and that alone would
    // be a recipient.
    for (const Case& c :
         {Case{"host with a path", [](Mail& m) { m.smtp.host = QStringLiteral("evil.com/x?"); }},
          Case{"port not a number", [](Mail& m) { m.smtp.port = QStringLiteral("25x"); }},
          Case{"recipient with a header",
               [](Mail& m) { m.message.to = {QStringLiteral("a@b.com\r\nBcc: c@d.com")}; }},
          Case{"sender missing", [](Mail& m) { m.message.senderAddress.clear(); }},
          Case{"no recipient", [](Mail& m) { m.message.to.clear(), m.message.bcc.clear(); }}}) {
        SCOPED_TRACE(c.name);
        Mail mail = plainTextLoginMail(server.port());
        c.spoil(mail);

        const MailResult result = sendMail(mail);

        EXPECT_FALSE(result.sent);
        EXPECT_FALSE(result.error.isEmpty());
    }
    // All the cases share one server, so a single check after the loop covers them.
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST(SmtpClient, SendsInTheBackgroundAndDeliversProgressAndResultToTheCallersThread) {
    SmtpTestServer server;
    Mail mail = plainTextLoginMail(server.port());
    QObject context;
    QEventLoop loop;
    QStringList texts;
    bool progressInCallersThread = true;
    MailResult result;
    bool finished = false;

    sendMailInBackground(
        mail, &context,
        [&](MailStage, const QString& text) {
            texts << text;
            // The &= keeps the flag false once a single call has come from another thread.
            progressInCallersThread &= QThread::currentThread() == context.thread();
        },
        [&](const MailResult& r) {
            result = r;
            finished = true;
            loop.quit();
        });
    // Changing the mail after the call must not affect the sending: the last check still expects
    // the original recipient, so the background work needs its own copy.
    mail.message.to.clear();
    // If no result ever arrives, the loop ends after 10 seconds and ASSERT_TRUE(finished) fails
    // instead of the test hanging.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();

    ASSERT_TRUE(finished);
    EXPECT_TRUE(result.sent) << result.error.toStdString();
    EXPECT_TRUE(progressInCallersThread);
    EXPECT_EQ(texts.value(texts.size() - 1), "E-mail : Terminando e limpando...");
    ASSERT_EQ(server.mails().size(), 1);
    EXPECT_TRUE(server.mails()[0].recipients.contains("<comprador@exemplo.com.br>"));
}

TEST(SmtpClient, CompanyRowSwitchesAndSenderCopy) {
    struct Case {
        int tls;
        int authentication;
        const char* sender;
        bool startTls;
        bool implicitTls;
        QStringList bcc;
    };
    // The tls switch turns on STARTTLS, while the authentication switch turns on implicit TLS. A
    // sender made of blanks only counts as missing and gives no copy.
    for (const Case& c : {Case{1, 0, "Eu@Empresa.com", true, false, {"eu@empresa.com"}},
                          Case{0, 1, "eu@empresa.com", false, true, {"eu@empresa.com"}},
                          Case{0, 0, "  \t", false, false, {}}}) {
        SCOPED_TRACE(c.sender);
        Mail mail;
        // This old entry must be gone afterwards in every case: the bcc list is replaced, not
        // extended, and ends up empty when there is no sender.
        mail.message.bcc = QStringList{QStringLiteral("antigo@empresa.com")};
        CompanyMailSettings row = companyRow(25);
        row.tls = c.tls;
        row.authentication = c.authentication;
        row.senderAddress = QString::fromLatin1(c.sender);

        configureCompanyMail(mail, row);

        EXPECT_EQ(mail.smtp.startTls, c.startTls);
        EXPECT_EQ(mail.smtp.implicitTls, c.implicitTls);
        EXPECT_EQ(mail.message.bcc, c.bcc);
        EXPECT_TRUE(mail.message.readReceipt);
        EXPECT_EQ(mail.message.senderName, kSenderName);
    }
}
