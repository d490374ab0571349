#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zudu {

// Asks, twice, for the first password of a user that has none (the administrator of a new
// database).
class TfrmNovaSenha : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNovaSenha(const QString& nomeUsuario, QWidget* parent = nullptr);

    QLineEdit* edtNovaSenha;
    QLineEdit* edtConfirmaSenha;
    QPushButton* btbtnOK;
    QPushButton* btbtnCancelar;

    QString Senha() const;
    void btbtnOKClick();
};

} // namespace zudu
