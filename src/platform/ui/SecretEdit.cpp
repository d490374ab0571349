/*
 * Masks typed text and lets the placeholder tell whether a secret is stored, without showing it.
 */
#include "platform/ui/SecretEdit.h"

namespace zudu::ui {

SecretEdit::SecretEdit(QWidget* parent) : QLineEdit(parent) {
    setEchoMode(QLineEdit::Password);
}

void SecretEdit::setStored(bool stored) {
    clear();
    setPlaceholderText(stored ? QStringLiteral("•••••• (gravada; em branco mantém)") : QString());
}

} // namespace zudu::ui
