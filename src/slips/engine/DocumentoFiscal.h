#pragma once

#include <QString>

// CPF (11 digits) and CNPJ (14 digits): check digits and the printed forms.
namespace zudu::slips {

bool cpfValido(QStringView digitos);
bool cnpjValido(QStringView digitos);
// 999.999.999-99 and 99.999.999/9999-99 from the digits, zero-filled on the left first.
QString formatarCpf(QStringView digitos);
QString formatarCnpj(QStringView digitos);

} // namespace zudu::slips
