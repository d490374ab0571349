#pragma once

#include <QLineEdit>

namespace zudu::ui {

// The edit of a stored secret (a password, a service key). It never holds the stored value:
// it shows a placeholder when one is stored, and what the user types replaces it. Left empty,
// the stored secret stays unchanged.
class SecretEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit SecretEdit(QWidget* parent = nullptr);

    // Whether a secret is stored, shown as the placeholder; clears what was typed.
    void setStored(bool stored);
    bool hasNewValue() const { return !text().isEmpty(); }
};

} // namespace zudu::ui
