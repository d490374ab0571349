/*
 * Turns messages and questions into MessageRequest values and sends them to one process-wide
 * answerer, or to a modal QMessageBox when that is empty. The helpers fill in title, buttons,
 * default and Esc button before ask() chooses the route, so an answerer receives the same request
 * the box would.
 */
#include "platform/ui/MessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <utility>

namespace zudu::ui {
namespace {

// The function-local static is created on first use, so it is ready even for calls made during
// static initialisation.
MessageAnswerer& answerer() {
    static MessageAnswerer current;
    return current;
}

QMessageBox::StandardButton ask(const MessageRequest& request) {
    const MessageAnswerer& a = answerer();
    return a ? a(request) : showMessageBox(request);
}

QString titleFor(MessageKind kind) {
    switch (kind) {
    case MessageKind::Warning:
        return QStringLiteral("Atenção");
    case MessageKind::Error:
        return QStringLiteral("Erro");
    case MessageKind::Information:
        return QStringLiteral("Informação");
    case MessageKind::Confirmation:
        return QStringLiteral("Confirmação");
    case MessageKind::Custom:
        break;
    }
    return QApplication::applicationDisplayName();
}

QMessageBox::Icon iconFor(MessageKind kind) {
    switch (kind) {
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    case MessageKind::Custom:
        break;
    }
    return QMessageBox::NoIcon;
}

// The order sets the priority: Yes|No searched with {Ok, Yes} gives Yes. NoButton means none of
// them is present.
QMessageBox::StandardButton firstPresent(QMessageBox::StandardButtons buttons,
                                         std::initializer_list<QMessageBox::StandardButton> order) {
    for (auto b : order)
        if (buttons.testFlag(b))
            return b;
    return QMessageBox::NoButton;
}

QWidget* ownerOrActive(QWidget* owner) {
    // The result may still be null when no window of the application is active; the box then has
    // no parent.
    return owner ? owner : QApplication::activeWindow();
}

} // namespace

MessageAnswerer setMessageAnswerer(MessageAnswerer replacement) {
    // The old answerer is moved out to the caller, who must keep it to be able to put it back.
    return std::exchange(answerer(), std::move(replacement));
}

QMessageBox::StandardButton showMessageBox(const MessageRequest& request) {
    QMessageBox box(request.icon, request.title, request.text, request.buttons, request.owner);
    const std::pair<QMessageBox::StandardButton, const char16_t*> names[] = {
        {QMessageBox::Yes, u"Sim"},
        {QMessageBox::No, u"Não"},
        {QMessageBox::Cancel, u"Cancelar"},
        {QMessageBox::Ok, u"OK"}};
    // button() gives null for a button the request did not include, so only those present are
    // renamed; kinds outside this list keep Qt's text.
    for (const auto& [button, name] : names)
        if (QAbstractButton* b = box.button(button))
            b->setText(QString::fromUtf16(name));
    // NoButton leaves the choice of default to Qt, and likewise for the Esc button below.
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    if (request.escapeButton != QMessageBox::NoButton)
        box.setEscapeButton(request.escapeButton);
    box.setWindowModality(Qt::ApplicationModal);
    const int result = box.exec();
    // clickedButton() identifies the button chosen; without one, the code from exec() stands in.
    return box.clickedButton() ? box.standardButton(box.clickedButton())
                               : static_cast<QMessageBox::StandardButton>(result);
}

QMessageBox::StandardButton showMessage(const QString& text, MessageKind kind,
                                        QMessageBox::StandardButtons buttons, QWidget* owner) {
    MessageRequest r;
    r.title = titleFor(kind);
    r.text = text;
    r.kind = kind;
    r.icon = iconFor(kind);
    r.buttons = buttons;
    r.defaultButton = firstPresent(buttons, {QMessageBox::Ok, QMessageBox::Yes});
    // Esc prefers the refusing answer: Yes|No|Cancel gets Yes as default but Cancel here, while a
    // lone OK serves as both.
    r.escapeButton = firstPresent(buttons, {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok});
    r.owner = ownerOrActive(owner);
    return ask(r);
}

bool askYesNo(const QString& question, bool yesIsDefault, QWidget* owner) {
    MessageRequest r;
    r.title = kQuestionCaption;
    r.text = question;
    r.icon = QMessageBox::Question;
    r.buttons = QMessageBox::Yes | QMessageBox::No;
    r.defaultButton = yesIsDefault ? QMessageBox::Yes : QMessageBox::No;
    r.escapeButton = QMessageBox::No;
    r.owner = ownerOrActive(owner);
    // Any answer other than Yes counts as a no, including closing the box, which Esc maps to No.
    return ask(r) == QMessageBox::Yes;
}

void showErrorBox(const QString& text, QWidget* owner) {
    MessageRequest r;
    r.title = kQuestionCaption;
    r.text = text;
    r.icon = QMessageBox::Critical;
    // The request's buttons stay at their default of OK alone, so Enter and Esc lead to the same
    // button.
    r.defaultButton = r.escapeButton = QMessageBox::Ok;
    r.owner = ownerOrActive(owner);
    ask(r);
}

void showNotice(const QString& text, QWidget* owner) {
    MessageRequest r;
    r.title = QApplication::applicationDisplayName();
    r.text = text;
    r.defaultButton = r.escapeButton = QMessageBox::Ok;
    r.owner = ownerOrActive(owner);
    ask(r);
}

} // namespace zudu::ui
