#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace zudu::net {

struct MailAttachment {
    QString filePath;   // read when the message is composed, unless content is given
    QString fileName;   // name the recipient sees; empty: the file's own name
    QByteArray content; // in place of the file
    QString mimeType;   // empty: guessed from the name
};

struct MailMessage {
    QString senderAddress;
    QString senderName;
    QStringList to;
    QStringList cc;
    QStringList bcc; // envelope only, never in a header
    QStringList replyTo;
    QString subject;
    QString body;
    bool htmlBody = false;
    QList<MailAttachment> attachments;
    bool readReceipt = false; // asks the recipient's program to confirm the reading
};

struct ComposedMessage {
    QByteArray data; // headers and body, CR LF lines
    QString error;   // set when the message cannot be composed
};

// Plain addresses only ("name@domain"): no blanks, controls or angle brackets.
bool isAcceptableAddress(const QString& address);

ComposedMessage composeMessage(const MailMessage& message, const QDateTime& date);

} // namespace zudu::net
