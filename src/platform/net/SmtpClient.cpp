/*
 * Sends one e-mail over SMTP with libcurl, repeating the attempt after passing failures and
 * reporting each stage. sendMail() wraps sendWithAttempts(), which checks the settings, composes
 * the message once and calls attemptSend() with a new connection each time. During a transfer
 * libcurl calls back twice over: readUpload() supplies the message, and traceDialogue() feeds a
 * Dialogue that moves the StageTracker on and remembers refusals. Everything, the wait between
 * attempts included, blocks the calling thread.
 */
#include "platform/net/SmtpClient.h"

#include "platform/net/CurlHandle.h"

#include <QRegularExpression>
#include <QThread>
#include <vector>

namespace zudu::net {

namespace {

QString trimBlanksAndControls(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    // Counts every character up to the blank as removable, including NUL, which QString::trimmed()
    // would keep. Those inside the text stay, and isAcceptableAddress() refuses them later.
    while (start < end && text[start].unicode() <= 0x20)
        ++start;
    while (end > start && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(start, end - start);
}

// Emits every step once and in order, also those the dialogue skips (an empty CC list).
class StageTracker {
public:
    explicit StageTracker(const MailProgress& progress) : progress_(progress) {}

    void emitStage(MailStage stage) {
        // Does not move next_, so a stage can be reported outside the running order, as sendMail()
        // does at the end.
        if (progress_)
            progress_(stage, mailStageText(stage));
    }
    // Moves the position back so that a new attempt reports its stages again.
    void restartAt(MailStage stage) { next_ = int(stage); }
    void advanceTo(MailStage stage) {
        // Relies on stage values that rise in the order of the dialogue. With next_ at 3,
        // advancing to 5 reports 3, 4 and 5; a stage already passed reports nothing.
        while (next_ <= int(stage))
            emitStage(MailStage(next_++));
    }

private:
    const MailProgress& progress_;
    int next_ = 0;
};

// Follows the SMTP dialogue through libcurl's trace: commands move the steps on, and the
// server's last refusal is kept as the reason of a failure. Command arguments (credentials
// among them) are never kept.
class Dialogue {
public:
    // recipientStages holds one entry for each RCPT command, in the order in which they are sent.
    Dialogue(StageTracker& stages, std::vector<MailStage> recipientStages)
        : stages_(stages), recipientStages_(std::move(recipientStages)) {}

    void commandSent(const QByteArray& line) {
        // Only the four letters of the verb are looked at. A session without AUTH needs no case of
        // its own, as the advance at MAIL reports the stages in between.
        const QByteArray verb = line.left(4);
        if (verb == "AUTH") {
            stages_.advanceTo(MailStage::LoggingIn);
        } else if (verb == "MAIL") {
            stages_.advanceTo(MailStage::SendingStarted);
        } else if (verb == "RCPT" && recipientsSent_ < recipientStages_.size()) {
            // The bound keeps the index inside the list should more RCPT commands come than
            // expected.
            stages_.advanceTo(recipientStages_[recipientsSent_++]);
        } else if (verb == "DATA") {
            dataSent_ = true;
            stages_.advanceTo(MailStage::Data);
        } else if (verb == "QUIT" && dataSent_) {
            // A QUIT before DATA closes a failed session, which must not look like one that got as
            // far as logging out.
            stages_.advanceTo(MailStage::LoggingOut);
        }
    }

    void replyReceived(const QByteArray& data) {
        for (const QByteArray& rawLine : data.split('\n')) {
            const QByteArray line = rawLine.trimmed();
            if (line.size() < 3)
                continue;
            // Collects the lines of one reply; being a member, reply_ also joins a reply whose
            // lines come in several calls.
            reply_ += (reply_.isEmpty() ? "" : " ") + QString::fromUtf8(line);
            // A dash after the code announces more lines: "550-No such user" followed by "550
            // Check the address" is kept as one refusal.
            if (line.size() > 3 && line[3] == '-')
                continue;
            // Only codes beginning with 4 or 5 are refusals. Later positive replies leave refusal_
            // as it is.
            if (line[0] >= '4' && line[0] <= '5')
                refusal_ = reply_;
            reply_.clear();
        }
    }

    QString refusal() const { return refusal_; }
    // Codes from 400 to 499 mean that the same command may work later, so 451 is worth another
    // attempt and 550 is not.
    bool refusalIsTemporary() const { return refusal_.startsWith('4'); }

private:
    StageTracker& stages_;
    std::vector<MailStage> recipientStages_;
    size_t recipientsSent_ = 0;
    bool dataSent_ = false;
    QString reply_;
    QString refusal_;
};

int traceDialogue(CURL*, curl_infotype type, char* data, size_t size, void* userData) {
    auto* dialogue = static_cast<Dialogue*>(userData);
    // The data has no terminating NUL, so its size goes along. Other trace types, the message
    // itself among them, are ignored.
    if (type == CURLINFO_HEADER_OUT)
        dialogue->commandSent(QByteArray(data, qsizetype(size)));
    else if (type == CURLINFO_HEADER_IN)
        dialogue->replyReceived(QByteArray(data, qsizetype(size)));
    return 0;
}

// Refers to the composed message without copying it. Each attempt makes a new one, so a retry
// starts again at offset 0.
struct Upload {
    const QByteArray& data;
    qsizetype offset = 0;
};

size_t readUpload(char* buffer, size_t size, size_t count, void* userData) {
    auto* upload = static_cast<Upload*>(userData);
    // With a buffer of 16384 and a message of 20000 bytes the calls return 16384, 3616 and then 0,
    // which tells libcurl that the message has ended.
    const qsizetype bytes = qMin(qsizetype(size * count), upload->data.size() - upload->offset);
    memcpy(buffer, upload->data.constData() + upload->offset, size_t(bytes));
    upload->offset += bytes;
    return size_t(bytes);
}

// The host goes into the URL unescaped, so characters with a meaning there, such as "/" and "@",
// are refused. Colons are accepted only in a bracketed IPv6 address such as [::1]. An empty host
// fails.
bool isAcceptableHost(const QString& host) {
    static const QRegularExpression name(
        QStringLiteral("^[A-Za-z0-9._-]+$|^\\[[0-9A-Fa-f:.]+\\]$"));
    return name.match(host).hasMatch();
}

bool isAcceptablePort(const QString& port) {
    bool number = false;
    const int value = port.toInt(&number);
    // An empty port is fine: serverUrl() leaves it out and libcurl takes the default of the
    // scheme.
    return port.isEmpty() || (number && value > 0 && value < 65536);
}

QString settingsProblem(const SmtpSettings& smtp) {
    if (!isAcceptableHost(smtp.host))
        return QStringLiteral("Servidor SMTP inválido: \"%1\".").arg(smtp.host);
    if (!isAcceptablePort(smtp.port))
        return QStringLiteral("Porta SMTP inválida: \"%1\".").arg(smtp.port);
    // Without a user no login takes place, so there are no credentials to protect and a plain
    // connection is accepted.
    if (!smtp.user.isEmpty() && !smtp.startTls && !smtp.implicitTls && !smtp.allowPlainTextLogin)
        return QStringLiteral("A conexão com o servidor SMTP não é segura (sem TLS/SSL); "
                              "o usuário e a senha não serão enviados sem criptografia.");
    return {};
}

QByteArray serverUrl(const SmtpSettings& smtp) {
    QString url = (smtp.implicitTls ? "smtps://" : "smtp://") + smtp.host;
    // Passing through a number normalises the text, "0587" becoming "587".
    if (!smtp.port.isEmpty())
        url += ':' + QString::number(smtp.port.toInt());
    return url.toUtf8();
}

// Must follow the order of envelopeRecipients(), because Dialogue matches the two by position. Two
// To addresses and one blind copy give Recipients, Recipients, BlindCopies.
std::vector<MailStage> recipientStages(const MailMessage& message) {
    std::vector<MailStage> stages;
    stages.insert(stages.end(), message.to.size(), MailStage::Recipients);
    stages.insert(stages.end(), message.cc.size(), MailStage::Copies);
    stages.insert(stages.end(), message.bcc.size(), MailStage::BlindCopies);
    return stages;
}

// Failures of the connection that another attempt may overcome. A rejected certificate or missing
// TLS would fail the same way again, so they count as final.
bool isTransportFailure(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
        return true;
    default:
        return false;
    }
}

QString transportReason(CURLcode code, const CurlHandle& curl) {
    switch (code) {
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("o servidor não oferece conexão segura (STARTTLS)");
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("o certificado do servidor não foi aceito (%1)")
            .arg(curl.errorText(code));
    default:
        return curl.errorText(code);
    }
}

// What one connection achieved; reason is empty when the mail was sent, and worthRetrying tells
// sendWithAttempts() whether to go on.
struct Attempt {
    bool sent = false;
    bool worthRetrying = false;
    QString reason;
};

// The only place where blind copies enter the dialogue, since composeMessage() writes no header
// for them.
QList<QByteArray> envelopeRecipients(const MailMessage& message) {
    QList<QByteArray> recipients;
    for (const QStringList* list : {&message.to, &message.cc, &message.bcc})
        for (const QString& address : *list)
            recipients << '<' + address.toLatin1() + '>';
    return recipients;
}

void setMailOptions(CurlHandle& curl, const Mail& mail) {
    const SmtpSettings& smtp = mail.smtp;
    curl.setText(CURLOPT_URL, serverUrl(smtp));
    // CURLUSESSL_ALL makes the transfer fail when the server offers no STARTTLS, before any login;
    // a weaker level could go on unencrypted.
    curl_easy_setopt(curl.get(), CURLOPT_USE_SSL,
                     long(smtp.startTls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    curl.setText(CURLOPT_MAIL_FROM, '<' + mail.message.senderAddress.toLatin1() + '>');
    curl.setList(CURLOPT_MAIL_RCPT, envelopeRecipients(mail.message));
    if (!smtp.user.isEmpty()) {
        curl.setText(CURLOPT_USERNAME, smtp.user.toUtf8());
        curl.setText(CURLOPT_PASSWORD, smtp.password.toUtf8());
    }
    // With an SMTP address this makes libcurl send a mail, reading it through the read callback.
    curl_easy_setopt(curl.get(), CURLOPT_UPLOAD, 1L);
    // Closes the connection after the transfer instead of keeping it for another one.
    curl_easy_setopt(curl.get(), CURLOPT_FORBID_REUSE, 1L);
    curl.setTimeouts(smtp.timeoutMs, smtp.timeoutMs);
    curl.trustCertificates(smtp.caCertificatesFile);
}

Attempt attemptSend(const Mail& mail, const QByteArray& data, const std::vector<MailStage>& rcpt,
                    StageTracker& stages) {
    // Declared before the handle: closing the handle may still report the QUIT to it.
    Dialogue dialogue(stages, rcpt);
    Upload upload{data};
    CurlHandle curl("smtp,smtps");
    if (!curl.valid())
        return {false, false, QStringLiteral("falha ao iniciar a conexão")};
    setMailOptions(curl, mail);
    curl_easy_setopt(curl.get(), CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(curl.get(), CURLOPT_READDATA, &upload);
    // libcurl calls the debug function only in verbose mode; without it there would be no stages
    // and no refusal text.
    curl_easy_setopt(curl.get(), CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_DEBUGFUNCTION, traceDialogue);
    curl_easy_setopt(curl.get(), CURLOPT_DEBUGDATA, &dialogue);

    const CURLcode code = curl.perform();
    // Success is tested first, because a session can meet a refusal and still succeed, as when a
    // server rejects EHLO and libcurl falls back to HELO.
    if (code == CURLE_OK)
        return {true, false, {}};
    // The server's own words come before libcurl's code, and they also decide on the retry.
    if (!dialogue.refusal().isEmpty())
        return {false, dialogue.refusalIsTemporary(), dialogue.refusal()};
    return {false, isTransportFailure(code), transportReason(code, curl)};
}

MailResult sendWithAttempts(const Mail& mail, StageTracker& stages) {
    MailResult result;
    if (const QString problem = settingsProblem(mail.smtp); !problem.isEmpty()) {
        result.error = problem;
        return result;
    }
    stages.advanceTo(MailStage::Headers);
    // Composed outside the loop, so all attempts carry the same Date and Message-ID and
    // attachments are read once.
    const ComposedMessage composed = composeMessage(mail.message, QDateTime::currentDateTime());
    if (!composed.error.isEmpty()) {
        result.error = composed.error;
        return result;
    }
    const std::vector<MailStage> rcpt = recipientStages(mail.message);
    // Zero or a negative number still gives one attempt. With 3, temporary failures lead to three
    // connections and two waits.
    const int attempts = qMax(1, mail.smtp.attempts);
    while (result.attempts < attempts) {
        if (result.attempts > 0)
            QThread::msleep(ulong(qMax(0, mail.smtp.retryDelayMs)));
        ++result.attempts;
        // On a retry the stages from here on are reported again, while Start and Headers are not.
        stages.restartAt(MailStage::AddingParts);
        stages.advanceTo(MailStage::AddingParts);
        const Attempt attempt = attemptSend(mail, composed.data, rcpt, stages);
        if (attempt.sent) {
            // Reports what is still open up to the logout; nothing if the QUIT already did so.
            stages.advanceTo(MailStage::LoggingOut);
            result.sent = true;
            return result;
        }
        // Each failure replaces the one before, so the caller sees the reason of the last attempt.
        result.error = QStringLiteral("Falha no envio do e-mail: %1").arg(attempt.reason);
        if (!attempt.worthRetrying)
            break;
    }
    return result;
}

} // namespace

// Fills the server settings and the sender, and leaves recipients, subject, text and attachments
// alone. It replaces the blind copies with the sender's own address, so further ones must be added
// after this call.
void configureCompanyMail(Mail& mail, const CompanyMailSettings& company) {
    mail.smtp.host = company.smtpServer.trimmed();
    mail.smtp.port = company.port.trimmed();
    mail.smtp.user = company.user;
    mail.smtp.password = company.password;
    // The value 1 in tls selects STARTTLS, and 1 in authentication selects TLS from the first
    // byte; other values switch them off.
    mail.smtp.startTls = company.tls == 1;
    mail.smtp.implicitTls = company.authentication == 1;
    mail.smtp.allowPlainTextLogin = company.allowPlainTextLogin;
    const QString sender = trimBlanksAndControls(company.senderAddress);
    mail.message.senderAddress = sender;
    mail.message.senderName = company.senderName;
    mail.message.bcc.clear();
    if (!sender.isEmpty())
        mail.message.bcc << sender.toLower();
    mail.message.readReceipt = true;
}

QString mailStageText(MailStage stage) {
    switch (stage) {
    case MailStage::Start:
        return QStringLiteral("E-mail : Iniciando processo de envio...");
    case MailStage::Headers:
        return QStringLiteral("E-mail : Configurando o cabeçalho do e-mail...");
    case MailStage::LoggingIn:
        return QStringLiteral("E-mail : Logando no servidor de e-mail...");
    case MailStage::SendingStarted:
        return QStringLiteral("E-mail : Iniciando os envios...");
    case MailStage::Recipients:
        return QStringLiteral("E-mail : Processando lista de destinatários...");
    case MailStage::Copies:
        return QStringLiteral("E-mail : Processando lista CC...");
    case MailStage::BlindCopies:
        return QStringLiteral("E-mail : Processando lista BCC...");
    case MailStage::ReplyTo:
        return QStringLiteral("E-mail : Processando lista ReplyTo...");
    case MailStage::Data:
        return QStringLiteral("E-mail : Enviando dados...");
    case MailStage::LoggingOut:
        return QStringLiteral("E-mail : Fazendo Logout no servidor de e-mail...");
    case MailStage::Done:
        return QStringLiteral("E-mail : Terminando e limpando...");
    // These stages have no text, yet the progress function is still called for them, with an empty
    // string.
    case MailStage::AddingParts:
    case MailStage::Error:
        break;
    }
    return {};
}

MailResult sendMail(const Mail& mail, const MailProgress& progress) {
    StageTracker stages(progress);
    stages.advanceTo(MailStage::Start);
    MailResult result = sendWithAttempts(mail, stages);
    // emitStage() is used here because advanceTo() would also report the stages that a failed mail
    // did not reach. Done comes last in either case, so a caller can use it to finish its display.
    if (!result.sent)
        stages.emitStage(MailStage::Error);
    stages.emitStage(MailStage::Done);
    return result;
}

} // namespace zudu::net
