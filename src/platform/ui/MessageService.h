#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

// Every message and question the program shows goes through here, so that a test can answer
// them in place of a user and read what was asked (see MessageScript.h).
namespace zudu::ui {

// The kinds of the message dialog, in the order the program numbers them.
enum class MessageKind { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Custom = 4 };

struct MessageRequest {
    QString title;
    QString text;
    // The dialog's kind; the Yes/No question box has none.
    std::optional<MessageKind> kind;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
    QPointer<QWidget> owner;
};

// Gives the button the user pressed (escapeButton when the dialog was closed).
using MessageAnswerer = std::function<QMessageBox::StandardButton(const MessageRequest&)>;

// Puts the answerer in place and gives back the one it replaced; an empty answerer restores
// the modal dialog.
MessageAnswerer setMessageAnswerer(MessageAnswerer answerer);

// The modal dialog itself, with Portuguese button texts ("Sim", "Não", "Cancelar", "OK").
QMessageBox::StandardButton showMessageBox(const MessageRequest& request);

// The message dialog: title by kind ("Atenção", "Erro", "Informação", "Confirmação"; the
// application's name for Custom), OK (else Yes) as default, Cancel (else No, else OK) on Esc.
QMessageBox::StandardButton showMessage(const QString& text, MessageKind kind,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QWidget* owner = nullptr);

// The Yes/No question box: caption "VykSoftware", question icon, No as default unless
// yesIsDefault. True when the answer is Yes.
bool askYesNo(const QString& question, bool yesIsDefault = false, QWidget* owner = nullptr);

// The system's own boxes: an error box with the caption "VykSoftware" and OK, and the plain
// notice (the application's name as caption, no icon, OK).
void showErrorBox(const QString& text, QWidget* owner = nullptr);
void showNotice(const QString& text, QWidget* owner = nullptr);

inline const QString kQuestionCaption = QStringLiteral("VykSoftware");

} // namespace zudu::ui
