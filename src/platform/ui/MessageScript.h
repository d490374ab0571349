#pragma once

#include "platform/ui/MessageService.h"

#include <QList>
#include <QStringList>
#include <deque>

namespace zudu::ui {

// Answers the program's messages and questions in place of a user while it lives, and keeps
// what was asked. Answers are given in the order queued; once they run out, each further
// message gets its default button, as if the user pressed Enter. Restores the previous
// answerer when destroyed.
class MessageScript {
public:
    MessageScript();
    ~MessageScript();
    MessageScript(const MessageScript&) = delete;
    MessageScript& operator=(const MessageScript&) = delete;

    MessageScript& answer(QMessageBox::StandardButton button);
    MessageScript& answerYes() { return answer(QMessageBox::Yes); }
    MessageScript& answerNo() { return answer(QMessageBox::No); }

    const QList<MessageRequest>& asked() const { return asked_; }
    QStringList askedTexts() const;
    // The answers queued but not used yet.
    qsizetype pending() const { return static_cast<qsizetype>(answers_.size()); }

private:
    QMessageBox::StandardButton reply(const MessageRequest& request);

    std::deque<QMessageBox::StandardButton> answers_;
    QList<MessageRequest> asked_;
    MessageAnswerer previous_;
};

} // namespace zudu::ui
