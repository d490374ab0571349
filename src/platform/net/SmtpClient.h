#pragma once

#include "platform/net/MimeMessage.h"

#include <QObject>
#include <QString>
#include <functional>

namespace zudu::net {

struct SmtpSettings {
    QString host;
    QString port; // as typed; empty: 25, or 465 with implicit TLS
    QString user; // empty: no login
    QString password;
    bool startTls = false;            // "TLS": the plain connection must be upgraded by STARTTLS
    bool implicitTls = false;         // "SSL": TLS from the first byte
    bool allowPlainTextLogin = false; // log in over a connection without TLS
    QString caCertificatesFile;       // empty: the system's store
    int attempts = 3;
    int retryDelayMs = 1000;
    int timeoutMs = 60000; // per attempt
};

// What the data module's mail client holds: the server and the message being prepared.
struct Mail {
    SmtpSettings smtp;
    MailMessage message;
};

// The e-mail columns of the company row, as read.
struct CompanyMailSettings {
    QString smtpServer;     // EMAIL_SERVIDORSMTP
    QString port;           // EMAIL_PORTA
    QString user;           // EMAIL_USUARIO
    QString password;       // EMAIL_SENHA, deciphered
    QString senderAddress;  // EMAIL_REMETENTE
    QString senderName;     // FANTASIA
    int tls = 0;            // EMAIL_TLS: 1 asks for STARTTLS
    int authentication = 0; // EMAIL_AUTENTICACAO: 1 asks for implicit TLS
    bool allowPlainTextLogin = false;
};

// Loads the company's server and sender (trimmed) into the mail. The blind-copy list is rebuilt
// each time: it holds only the sender in lower case (nothing when the sender is empty).
// A read receipt is asked for. Recipients, subject, body and attachments are left as they are.
void configureCompanyMail(Mail& mail, const CompanyMailSettings& company);

// Steps of a send, in the order they happen.
enum class MailStage {
    Start,
    Headers,
    AddingParts,
    LoggingIn,
    SendingStarted,
    Recipients,
    Copies,
    BlindCopies,
    ReplyTo,
    Data,
    LoggingOut,
    Error, // a failure, reported just before Done
    Done,  // always the last step, after a failure too
};

// The status line of a step; empty for the steps that only repaint.
QString mailStageText(MailStage stage);

using MailProgress = std::function<void(MailStage stage, const QString& text)>;

struct MailResult {
    bool sent = false;
    QString error; // the server's reason when it gave one
    int attempts = 0;
};

// Sends in the calling thread. A permanent refusal (login, recipient, certificate) ends at once;
// a lost connection or a temporary refusal is tried again up to smtp.attempts times.
[[nodiscard]] MailResult sendMail(const Mail& mail, const MailProgress& progress = {});

// Sends on a thread of its own. progress and done run in the thread of context, while context
// lives; the mail is copied, so the caller may change or drop it at once.
void sendMailInBackground(const Mail& mail, QObject* context, MailProgress progress,
                          std::function<void(const MailResult&)> done);

} // namespace zudu::net
