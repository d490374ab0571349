/*
 * Sends a mail on a thread of its own, so the caller goes on at once. The thread runs the blocking
 * sendMail() and turns its progress and result into signals, which call the caller's functions in
 * the thread of the context object.
 */
#include "platform/net/SmtpClient.h"

#include <QThread>

namespace zudu::net {

namespace {

// Lives in the caller's thread; its signals reach the context through queued connections,
// which Qt drops when the context is destroyed first.
class MailThread : public QThread {
    Q_OBJECT
public:
    explicit MailThread(const Mail& mail) : mail_(mail) {}

signals:
    void stageReached(int stage, const QString& text);
    void finishedSending(const zudu::net::MailResult& result);

protected:
    void run() override {
        const MailResult result = sendMail(mail_, [this](MailStage stage, const QString& text) {
            // The stage travels as a plain int, a type Qt can queue without registration; the
            // connection casts it back.
            emit stageReached(int(stage), text);
        });
        emit finishedSending(result);
    }

private:
    // The thread's own copy, so the caller may change or destroy its mail after the call.
    const Mail mail_;
};

} // namespace

void sendMailInBackground(const Mail& mail, QObject* context, MailProgress progress,
                          std::function<void(const MailResult&)> done) {
    // A queued connection stores a copy of the result, for which Qt must know the type by the name
    // used in the signal.
    qRegisterMetaType<zudu::net::MailResult>("zudu::net::MailResult");
    auto* thread = new MailThread(mail);
    if (progress)
        QObject::connect(
            thread, &MailThread::stageReached, context,
            [progress](int stage, const QString& text) { progress(MailStage(stage), text); });
    if (done)
        QObject::connect(thread, &MailThread::finishedSending, context, done);
    // The thread object frees itself after run() ends. All connections are made before start(), so
    // no early signal is lost.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

} // namespace zudu::net

#include "MailInBackground.moc"
