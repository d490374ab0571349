/*
 * Turns a MailMessage into the text that goes over the wire: it checks the addresses, writes the
 * header lines, then adds the text alone or a multipart body with the attachments. Text and
 * attachments travel as base64, so their content cannot clash with line rules or part boundaries.
 * Addresses are written without escaping and rely on isAcceptableAddress() for that. A failure
 * returns an error and no data.
 */
#include "platform/net/MimeMessage.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QUuid>

namespace zudu::net {

namespace {

// The longest line MIME allows for base64 text.
constexpr qsizetype kBase64LineLength = 76;
// 45 bytes give 60 base64 characters; with the 12 of "=?UTF-8?B?" and "?=" a word has 72.
constexpr qsizetype kEncodedWordBytes = 45; // keeps each encoded word under 75 characters

// Control characters fail too, line breaks among them, so text that passes cannot begin a new
// header line. Empty text passes.
bool isPrintableAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

QByteArray wrappedBase64(const QByteArray& data) {
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    // Room for the text plus two bytes for each line end. 100 bytes of data encode to 136
    // characters, written as lines of 76 and 60. Empty data gives no line.
    lines.reserve(encoded.size() + encoded.size() / kBase64LineLength * 2 + 2);
    for (qsizetype at = 0; at < encoded.size(); at += kBase64LineLength)
        lines += encoded.mid(at, kBase64LineLength) + "\r\n";
    return lines;
}

// RFC 2047 "B" words, never splitting a UTF-8 sequence.
QByteArray encodedWords(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QList<QByteArray> words;
    qsizetype start = 0;
    while (start < utf8.size()) {
        qsizetype end = qMin(start + kEncodedWordBytes, utf8.size());
        // A byte of the form 10xxxxxx continues a character, so the cut moves back to where that
        // character starts. With 44 ASCII letters followed by "ã", position 45 is the second byte
        // of "ã": the word ends at 44 and the next one begins with the whole character.
        while (end < utf8.size() && (uchar(utf8[end]) & 0xc0) == 0x80)
            --end;
        words << "=?UTF-8?B?" + utf8.mid(start, end - start).toBase64() + "?=";
        start = end;
    }
    // The blank after each line break marks a continuation of the same header; readers drop the
    // space between neighbouring encoded words, so the text joins up again.
    return words.join("\r\n ");
}

QByteArray unstructuredHeaderText(const QString& text) {
    return isPrintableAscii(text) ? text.toLatin1() : encodedWords(text);
}

QByteArray displayName(const QString& name) {
    if (!isPrintableAscii(name))
        return encodedWords(name);
    QString quoted = name;
    // Backslashes are doubled first; the other way round, those added before the quotes would be
    // doubled as well. The name A "B" becomes "A \"B\"".
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + quoted.toLatin1() + '"';
}

QByteArray mailbox(const QString& address, const QString& name) {
    if (name.isEmpty())
        return address.toLatin1();
    return displayName(name) + " <" + address.toLatin1() + '>';
}

QByteArray addressList(const QStringList& addresses) {
    QList<QByteArray> items;
    for (const QString& address : addresses)
        items << address.toLatin1();
    // Folds the header after each comma, so a long list does not become one overlong line.
    return items.join(",\r\n ");
}

QByteArray newBoundary() {
    // Neither "-" nor "_" belongs to the base64 alphabet, so a delimiter line cannot turn up
    // inside an encoded part.
    return "=_part_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
}

QByteArray messageId(const QString& senderAddress) {
    const QString domain = senderAddress.section('@', 1);
    return '<' + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' +
           (domain.isEmpty() ? QByteArray("localhost") : domain.toLatin1()) + '>';
}

// key="name", or RFC 2231 key*=UTF-8''... when the name is not plain ASCII.
QByteArray nameParameter(const QByteArray& key, const QString& fileName) {
    // Quotes and backslashes would need escaping inside the quoted form, so such names take the
    // percent-encoded one as well: "ação.pdf" becomes a%C3%A7%C3%A3o.pdf.
    if (isPrintableAscii(fileName) && !fileName.contains('"') && !fileName.contains('\\'))
        return key + "=\"" + fileName.toLatin1() + '"';
    return key + "*=UTF-8''" + fileName.toUtf8().toPercentEncoding();
}

QByteArray textPart(const MailMessage& message) {
    const QByteArray subtype = message.htmlBody ? "html" : "plain";
    QString body = message.body;
    // Existing CR LF pairs are reduced to LF first; otherwise "\r\n" would end up as "\r\r\n".
    body.replace("\r\n", "\n").replace('\n', "\r\n");
    return "Content-Type: text/" + subtype +
           "; charset=UTF-8\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\n" +
           wrappedBase64(body.toUtf8());
}

struct AttachmentPart {
    QByteArray part;
    QString error;
};

AttachmentPart attachmentPart(const MailAttachment& attachment) {
    QByteArray content = attachment.content;
    // Given content wins over the file, which is then not opened; its path can still supply the
    // name.
    if (content.isEmpty() && !attachment.filePath.isEmpty()) {
        QFile file(attachment.filePath);
        if (!file.open(QIODevice::ReadOnly))
            return {
                {},
                QStringLiteral("Não foi possível ler o anexo \"%1\".").arg(attachment.filePath)};
        content = file.readAll();
    }
    const QString fileName = attachment.fileName.isEmpty()
                                 ? QFileInfo(attachment.filePath).fileName()
                                 : attachment.fileName;
    QString mimeType = attachment.mimeType;
    // Goes by the extension of the visible name alone, so it also works for content that has no
    // file.
    if (mimeType.isEmpty())
        mimeType = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).name();
    return {"Content-Type: " + mimeType.toLatin1() + "; " + nameParameter("name", fileName) +
                "\r\n"
                "Content-Transfer-Encoding: base64\r\n"
                "Content-Disposition: attachment; " +
                nameParameter("filename", fileName) + "\r\n\r\n" + wrappedBase64(content),
            {}};
}

QString firstUnacceptableAddress(const MailMessage& message) {
    for (const QStringList* list : {&message.to, &message.cc, &message.bcc, &message.replyTo})
        for (const QString& address : *list)
            if (!isAcceptableAddress(address))
                return address;
    return {};
}

} // namespace

// Requires exactly one "@" with something on both sides: "a@b" passes, while "@b", "a@" and
// "a@b@c" fail. The forbidden comma and semicolon also refuse two addresses typed into one entry.
bool isAcceptableAddress(const QString& address) {
    static const QString forbidden = QStringLiteral("<>()[]\\,;:\"");
    if (!isPrintableAscii(address) || address.contains(' '))
        return false;
    for (QChar c : forbidden)
        if (address.contains(c))
            return false;
    const qsizetype at = address.indexOf('@');
    return at > 0 && at == address.lastIndexOf('@') && at < address.size() - 1;
}

ComposedMessage composeMessage(const MailMessage& message, const QDateTime& date) {
    if (!isAcceptableAddress(message.senderAddress))
        return {
            {},
            QStringLiteral("Endereço do remetente inválido: \"%1\".").arg(message.senderAddress)};
    // Blind copies alone are enough; the message then has neither a To nor a Cc line.
    if (message.to.isEmpty() && message.cc.isEmpty() && message.bcc.isEmpty())
        return {{}, QStringLiteral("O e-mail não tem destinatário.")};
    if (const QString wrong = firstUnacceptableAddress(message); !wrong.isEmpty())
        return {{}, QStringLiteral("Endereço de e-mail inválido: \"%1\".").arg(wrong)};

    QByteArray headers = "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + "\r\n" +
                         "From: " + mailbox(message.senderAddress, message.senderName) + "\r\n";
    if (!message.to.isEmpty())
        headers += "To: " + addressList(message.to) + "\r\n";
    if (!message.cc.isEmpty())
        headers += "Cc: " + addressList(message.cc) + "\r\n";
    if (!message.replyTo.isEmpty())
        headers += "Reply-To: " + addressList(message.replyTo) + "\r\n";
    headers += "Subject: " + unstructuredHeaderText(message.subject) + "\r\n" +
               "Message-ID: " + messageId(message.senderAddress) + "\r\n";
    if (message.readReceipt)
        headers += "Disposition-Notification-To: " + message.senderAddress.toLatin1() + "\r\n";
    headers += "MIME-Version: 1.0\r\n";

    // textPart() begins with its own Content-Type lines, which here simply continue the message
    // headers; the blank line inside it ends them.
    if (message.attachments.isEmpty())
        return {headers + textPart(message), {}};

    const QByteArray boundary = newBoundary();
    QByteArray body = "--" + boundary + "\r\n" + textPart(message);
    for (const MailAttachment& attachment : message.attachments) {
        const AttachmentPart part = attachmentPart(attachment);
        // One unreadable attachment gives up the whole message rather than sending it incomplete.
        if (!part.error.isEmpty())
            return {{}, part.error};
        body += "--" + boundary + "\r\n" + part.part;
    }
    // The two extra dashes mark the end of the last part.
    body += "--" + boundary + "--\r\n";
    return {headers + "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n" + body,
            {}};
}

} // namespace zudu::net
