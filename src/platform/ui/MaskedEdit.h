#pragma once

#include <QLineEdit>
#include <QValidator>

namespace zudu::ui {

// An edit that lays typed digits into a mask, the mask's literal characters kept in the text:
// CPF "999.999.999-99", CNPJ "99.999.999/9999-99", CEP "99999-999", phone "(99)9999-9999" or,
// with eleven digits, "(99)99999-9999". Anything but digits is ignored; a partly typed value
// keeps the literals up to its last digit ("123.45").
class MaskedEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class Kind { Cpf, Cnpj, Cep, Phone };

    explicit MaskedEdit(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    // The digits alone.
    QString digits() const;
    // Every digit position filled.
    bool isComplete() const;
    // The digits laid into the mask of `kind`.
    static QString format(Kind kind, const QString& digits);
    static int maxDigits(Kind kind);

private:
    class MaskValidator : public QValidator {
    public:
        MaskValidator(Kind kind, QObject* parent) : QValidator(parent), kind_(kind) {}
        State validate(QString& input, int& pos) const override;

    private:
        Kind kind_;
    };

    Kind kind_;
};

} // namespace zudu::ui
