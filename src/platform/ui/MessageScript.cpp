/*
 * Takes over the global message answerer while it lives, recording each request and replying from
 * a queue. The installed function holds this object's address, and nested scripts must be
 * destroyed in reverse order so each restores its predecessor.
 */
#include "platform/ui/MessageScript.h"

namespace zudu::ui {

MessageScript::MessageScript()
    : previous_(setMessageAnswerer([this](const MessageRequest& r) { return reply(r); })) {}

MessageScript::~MessageScript() {
    setMessageAnswerer(std::move(previous_));
}

MessageScript& MessageScript::answer(QMessageBox::StandardButton button) {
    answers_.push_back(button);
    return *this;
}

QStringList MessageScript::askedTexts() const {
    QStringList texts;
    for (const MessageRequest& r : asked_)
        texts.append(r.text);
    return texts;
}

QMessageBox::StandardButton MessageScript::reply(const MessageRequest& request) {
    asked_.append(request);
    if (answers_.empty())
        return request.defaultButton;
    const auto button = answers_.front();
    answers_.pop_front();
    return button;
}

} // namespace zudu::ui
